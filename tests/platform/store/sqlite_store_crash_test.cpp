// A game killed at any moment, or a disk that refuses a write, must leave the store holding one
// whole save: the last one that completed, or the one in progress, never a mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "platform/log/log.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "store_test_files.hpp"

using engine::Log;
using engine::SqlitePreferenceStore;
using Status = engine::SqlitePreferenceStore::OpenStatus;
using Clock = std::chrono::steady_clock;

namespace {

using store_test::StoreTest;

constexpr int kKeys = 50;

std::string Key(int i) { return "ship " + std::to_string(i); }

// Different length and content for every counter, so a torn write cannot pass for a whole one.
std::string Payload(int counter) {
  return std::string(2000 + counter % 997, static_cast<char>('a' + counter % 26)) + "#" +
         std::to_string(counter);
}

std::string DescribeExit(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "stopped";
}

// The child: keeps saving a new counter into every key and reports each counter once Save returned.
[[noreturn]] void SaveForever(const std::filesystem::path& path, int reportFd) {
  Log::SetConsoleEcho(false);
  SqlitePreferenceStore store(path);
  if (store.status() != Status::Opened && store.status() != Status::Created) _exit(3);
  int counter = store.GetInt("counter", 0);
  for (;;) {
    ++counter;
    store.SetInt("counter", counter);
    for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), counter);
    store.SetString("payload", Payload(counter));
    store.SetFloat("half", static_cast<float>(counter) * 0.5f);
    if (!store.Save()) _exit(4);
    if (write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(5);
  }
}

// Reads the counters the child reports; writes of 4 bytes to a pipe are never split.
class Reports {
 public:
  explicit Reports(int fd) : m_Fd(fd) {}
  ~Reports() { close(m_Fd); }

  int last() const { return m_Last; }
  int count() const { return m_Count; }

  // Reads until `deadline`, the end of the pipe, or (when asked) the first report.
  void ReadUntil(Clock::time_point deadline, bool stopAtFirstReport) {
    for (;;) {
      if (stopAtFirstReport && m_Count > 0) return;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return;
      pollfd p{m_Fd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (!ReadSome()) return;
    }
  }
  void ReadToEnd() {
    while (ReadSome()) {
    }
  }

 private:
  bool ReadSome() {
    char buf[4096];
    const ssize_t n = read(m_Fd, buf, sizeof buf);
    if (n <= 0) return false;
    m_Pending.append(buf, static_cast<std::size_t>(n));
    std::size_t at = 0;
    for (; at + sizeof(int) <= m_Pending.size(); at += sizeof(int)) {
      std::memcpy(&m_Last, m_Pending.data() + at, sizeof(int));
      ++m_Count;
    }
    m_Pending.erase(0, at);
    return true;
  }

  int m_Fd;
  int m_Last = 0;
  int m_Count = 0;
  std::string m_Pending;
};

class CrashTest : public StoreTest {};

TEST_F(CrashTest, KillingTheGameWhileItSavesLeavesOneWholeSave) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(1, 30);

  int onDisk = 0;
  int commits = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveForever(StorePath(), fds[1]);
    }
    close(fds[1]);
    Reports reports(fds[0]);
    // Half the rounds wait for a first save so the kill lands in the save loop; the others may kill
    // the child while it opens and recovers the file the previous child left.
    if (round % 2 == 0) reports.ReadUntil(Clock::now() + std::chrono::seconds(20), true);
    reports.ReadUntil(Clock::now() + std::chrono::milliseconds(delayMs(rng)), false);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reports.ReadToEnd();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child " << DescribeExit(status);
    if (round % 2 == 0) {
      ASSERT_GT(reports.count(), 0) << "the child never saved";
    }
    commits += reports.count();
    const int reported = reports.count() > 0 ? reports.last() : onDisk;

    SqlitePreferenceStore store(StorePath());
    ASSERT_TRUE(store.status() == Status::Opened || store.status() == Status::Created) << store.message();
    const int counter = store.GetInt("counter", 0);
    // At most the one save between Save returning and the report can be missing from the reports.
    EXPECT_GE(counter, reported);
    EXPECT_LE(counter, reported + 1);
    if (counter == 0) {
      EXPECT_FALSE(store.HasKey(Key(0)));
      EXPECT_FALSE(store.HasKey("payload"));
    } else {
      int mixed = 0;
      for (int i = 0; i < kKeys; ++i) mixed += store.GetInt(Key(i), -1) != counter;
      EXPECT_EQ(mixed, 0) << "keys not holding counter " << counter;
      EXPECT_TRUE(store.GetString("payload") == Payload(counter)) << "payload of counter " << counter;
      EXPECT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);
    }
    if (::testing::Test::HasFailure()) return;
    onDisk = counter;
  }
  EXPECT_GE(commits, 10);
  for (const auto& name : store_test::FileNames(folder()))
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
}

TEST_F(CrashTest, AFailedWriteLeavesThePreviousSaveAndALaterSaveWorks) {
  {
    SqlitePreferenceStore store(StorePath());
    store.SetInt("a", 1);
    store.SetString("z", "small");
    ASSERT_TRUE(store.Save());
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // In a child, because the file size limit cannot be raised again once lowered.
    Log::SetConsoleEcho(false);
    SqlitePreferenceStore store(StorePath());
    if (!store.backedByFile()) _exit(3);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{256 * 1024, 256 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    // Keys are written in order: "a" goes in before "big" fails, and must not stay.
    store.SetInt("a", 2);
    store.SetString("big", std::string(4 << 20, 'b'));
    store.SetString("z", "changed");
    Log::ClearRecent();
    if (store.Save()) _exit(1);
    if (!Log::RecentContains(StorePath().string())) _exit(2);
    if (store.GetInt("a") != 2 || store.GetString("z") != "changed") _exit(4);
    {
      SqlitePreferenceStore onDisk(StorePath());
      if (onDisk.GetInt("a") != 1 || onDisk.HasKey("big") || onDisk.GetString("z") != "small") _exit(6);
    }
    // Once the large value is gone the rest fits, and the next save must go through.
    store.DeleteKey("big");
    if (!store.Save()) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << DescribeExit(status);
  // 1: the failing save claimed success, 2: nothing logged, 4: the pending values were lost,
  // 5: the store could not save again after the failure, 6: the failed save left part of itself.
  ASSERT_EQ(WEXITSTATUS(status), 0);

  SqlitePreferenceStore store(StorePath());
  EXPECT_EQ(store.status(), Status::Opened) << store.message();
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.HasKey("big"));
  EXPECT_EQ(store.GetString("z"), "changed");
}

}  // namespace
