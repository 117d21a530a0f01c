/*
 * Plays one game per seed in child processes of this same executable and reads the results back
 * from files. RunSweep keeps up to the wanted number of workers going, waits for one to end,
 * collects its output and fills the free place. Every worker's files are named after its seed, so
 * they do not collide, and results are stored by index, so they stay in seed order whichever
 * worker ends first.
 */
#include "sim/sweep.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "data/record_fields.hpp"

// Passed to posix_spawn so that the workers inherit this process's environment.
extern char** environ;

namespace skarrow::sim {

namespace {

// Serves as a folder and as a name prefix: seed 7 uses seed-7/data, seed-7.json, seed-7.err and
// seed-7.jsonl.
std::string Folder(const SweepOptions& o, std::uint32_t seed) {
  return o.workFolder + "/seed-" + std::to_string(seed);
}

// Starts one worker; its standard output goes to a file. Returns its process id, or -1.
pid_t Start(const SweepOptions& o, std::uint32_t seed) {
  const std::string folder = Folder(o, seed);
  std::vector<std::string> args = {
      "skarrow", "sim",    "--seed",     std::to_string(seed), "--levels",    std::to_string(o.levels),
      "--fresh", "--json", "--data-dir", folder + "/data",     "--per-level", folder + ".jsonl"};
  args.insert(args.end(), o.arguments.begin(), o.arguments.end());
  // Holds pointers into the strings of args, so args must not change from here until the spawn;
  // the null entry marks the end.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string out = folder + ".json";
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string err = folder + ".err";
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // On Linux this path is the running program itself. The call returns an error number, not -1, so
  // anything but 0 is a failure.
  const int failed = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : pid;
}

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool ParseSeedRange(const std::string& text, std::uint32_t& first, std::uint32_t& last) {
  const size_t dots = text.find("..");
  const std::string a = dots == std::string::npos ? text : text.substr(0, dots);
  const std::string b = dots == std::string::npos ? text : text.substr(dots + 2);
  // Parsed wider than a seed so that 4294967296 is seen as too large and does not wrap to 0. "5"
  // gives 5 to 5, "3..7" gives five seeds and "7..3" is refused; a range holds at most 100000
  // seeds. The outputs change only on success.
  auto from = Tarsk::field_text::Parse<long long>(a);
  auto to = Tarsk::field_text::Parse<long long>(b);
  if (!from || !to || *from < 0 || *to < *from || *to > 0xFFFFFFFFLL || *to - *from >= 100000) return false;
  first = static_cast<std::uint32_t>(*from);
  last = static_cast<std::uint32_t>(*to);
  return true;
}

std::vector<SweepGame> RunSweep(const SweepOptions& options) {
  std::vector<SweepGame> games;
  // The counter is 64 bits wide: with the largest 32-bit seed as the last, a 32-bit one would wrap
  // to 0 and never end.
  for (std::uint64_t s = options.firstSeed; s <= options.lastSeed; ++s) {
    SweepGame game;
    game.seed = static_cast<std::uint32_t>(s);
    games.push_back(std::move(game));
  }
  std::map<pid_t, size_t> running;
  size_t next = 0;
  int done = 0;
  const int jobs = std::max(1, options.jobs);
  while (next < games.size() || !running.empty()) {
    while (next < games.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t pid = Start(options, games[next].seed);
      if (pid < 0) {
        // A worker that did not start counts as done, and its game keeps the status -1.
        ++done;
      } else {
        running[pid] = next;
      }
      ++next;
    }
    // Nothing runs only when every remaining start failed, so the outer condition ends the loop.
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    if (it == running.end()) continue;
    SweepGame& game = games[it->second];
    running.erase(it);
    // A worker ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
    game.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string folder = Folder(options, game.seed);
    game.summary = Slurp(folder + ".json");
    while (!game.summary.empty() && game.summary.back() == '\n') game.summary.pop_back();
    if (game.status != 0) game.summary += Slurp(folder + ".err");
    game.rows = ReadPlayRecords(folder + ".jsonl");
    ++done;
    if (options.progress) options.progress(done, static_cast<int>(games.size()));
  }
  return games;
}

}  // namespace skarrow::sim
