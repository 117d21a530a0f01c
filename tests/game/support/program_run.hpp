#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace program_test {

struct Run {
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

// Runs `command` through the shell with stdout and stderr kept apart (stderr goes through a
// file next to `scratch`), under kAddressSpaceCap.
inline Run Shell(const std::string& command, const std::filesystem::path& scratch) {
  const std::filesystem::path errFile = scratch / "stderr.txt";
  const std::string full = std::string(kAddressSpaceCap) + "{ " + command + "\n} 2>'" + errFile.string() + "'";
  Run run;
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

inline Run Skarrow(const std::string& args, const std::filesystem::path& scratch) {
  return Shell("'" + Binary() + "' " + args, scratch);
}

}  // namespace program_test
