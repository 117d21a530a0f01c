/*
 * Starts a program with posix_spawn, sends its output to files in a temporary folder and reads
 * those files back, so there is no pipe that could fill up and block the child. RunHelper waits
 * for the exit before it reads. HelperProcess leaves the child running and polls the output file
 * until the line with the port is there. Both remove their folder once the child has ended.
 * SKARROW_HELPER_BINARY has to be defined as the program's path.
 */
#pragma once

// Runs the real skarrow-helper program for a test: its verbs to completion, or `serve` in
// the background on a free loopback port with a fresh database in a temporary folder.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string and no error, which the polling in
// HelperProcess treats as no output yet.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The process id separates test programs running side by side, and the random number separates
// calls within one program.
inline std::filesystem::path MakeTempFolder(const std::string& stem) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Starts `binary args...` with stdout and stderr going to files; returns its pid or -1.
inline pid_t Spawn(const std::string& binary, const std::vector<std::string>& args,
                   const std::filesystem::path& out, const std::filesystem::path& err,
                   const std::vector<std::string>& extraEnv = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are redirected in the child only; the test's own output is untouched.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn takes arrays of char* that end in a null pointer. The pointers refer to the
  // strings in this vector, so it must be complete before they are collected: a later insertion
  // could move the strings.
  std::vector<std::string> all{binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  // The child gets only what envp lists, so the inherited environment has to be copied in.
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Blocks until the child ends. A child that exits with 3 gives 3; one ended by a signal gives -1,
// as does a failed wait.
inline int WaitExit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the helper to completion.
inline RunResult RunHelper(const std::vector<std::string>& args) {
  const auto dir = MakeTempFolder("skarrow-helper-run");
  RunResult r;
  const pid_t pid = Spawn(SKARROW_HELPER_BINARY, args, dir / "out", dir / "err");
  if (pid > 0) r.status = WaitExit(pid);
  r.out = ReadAll(dir / "out");
  r.err = ReadAll(dir / "err");
  std::filesystem::remove_all(dir);
  return r;
}

// `skarrow-helper serve` on a free loopback port with a fresh database.
class HelperProcess {
 public:
  // Waits up to ten seconds for the port. If the program does not start or announces none in time,
  // nothing is thrown: the port stays -1 and ok() is false.
  explicit HelperProcess(std::vector<std::string> extraArgs = {}, std::vector<std::string> extraEnv = {}) {
    m_Dir = MakeTempFolder("skarrow-helper");
    m_Db = (m_Dir / "helper.db").string();
    std::vector<std::string> args{"serve", "--db", m_Db, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    m_Pid = Spawn(SKARROW_HELPER_BINARY, args, m_Dir / "out", m_Dir / "err", extraEnv);
    const std::string marker = "listening on 127.0.0.1:";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_Pid > 0 && std::chrono::steady_clock::now() < end) {
      const std::string out = ReadAll(m_Dir / "out");
      const auto at = out.find(marker);
      // The file can be read while the line is half written: 54 might be the beginning of 54321.
      // The number is parsed only once its line has ended.
      if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
        m_Port = std::stoi(out.substr(at + marker.size()));
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~HelperProcess() {
    // The child is stopped and waited for before its folder goes, since its database is in there.
    // After an earlier Stop() this does nothing.
    Stop(SIGTERM);
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }
  // A copy would signal the same child and delete the same folder a second time.
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  bool ok() const { return m_Port > 0; }
  int port() const { return m_Port; }
  const std::string& db() const { return m_Db; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
  std::string Output() const { return ReadAll(m_Dir / "out"); }

  // Sends the signal and waits for the exit status (once).
  std::optional<int> Stop(int signal) {
    // After the first stop the pid is -1, and passing that to kill() would signal every process
    // the user may reach. Later calls return the stored status, which is empty if the program
    // never started.
    if (m_Pid <= 0) return m_Exit;
    ::kill(m_Pid, signal);
    m_Exit = WaitExit(m_Pid);
    m_Pid = -1;
    return m_Exit;
  }

 private:
  std::filesystem::path m_Dir;
  std::string m_Db;
  pid_t m_Pid = -1;
  int m_Port = -1;
  std::optional<int> m_Exit;
};

}  // namespace test_support
