#pragma once

// Runs the real skarrow program and collects what it printed, for the program tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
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

}  // namespace skarrow_test
