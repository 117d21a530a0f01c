#pragma once

// Runs the real skarrow program and collects what it printed, for the program tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace skarrow_test {

struct ProgramRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs skarrow with `args` (already quoted) and collects what it printed.
inline ProgramRun Skarrow(const std::string& args) {
  const std::string command = std::string("'") + SKARROW_BINARY + "' " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The last line of the output that is a JSON object.
inline nlohmann::json LastJsonLine(const std::string& output) {
  nlohmann::json last;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (!line.empty() && line.front() == '{') last = nlohmann::json::parse(line, nullptr, false);
    start = end + 1;
  }
  return last;
}

// A run with stdout and stderr kept apart.
struct ShellRun {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The address space a run may take: enough for any game, so that one that would grow without
// bound is stopped instead of taking the machine with it. AddressSanitizer reserves far more
// address space up front (the build under test is built like this test), so no cap there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr const char* kAddressSpaceCap = "";
#else
inline constexpr const char* kAddressSpaceCap = "ulimit -v 4194304; ";
#endif

// Runs `command` through the shell under kAddressSpaceCap, stderr through a file in `scratch`.
inline ShellRun Shell(const std::string& command, const std::filesystem::path& scratch) {
  const std::filesystem::path errFile = scratch / "stderr.txt";
  const std::string full =
      std::string(kAddressSpaceCap) + "{ " + command + "\n} 2>'" + errFile.string() + "'";
  ShellRun run;
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.status = 128 + WTERMSIG(raw);
  run.err = ReadFile(errFile);
  std::filesystem::remove(errFile);
  return run;
}

// The skarrow under test; SKARROW_TEST_BINARY runs the same tests against another build.
inline std::string Binary() {
  if (const char* other = std::getenv("SKARROW_TEST_BINARY"); other && *other) return other;
  return SKARROW_BINARY;
}

}  // namespace skarrow_test
