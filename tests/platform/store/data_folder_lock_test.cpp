/*
 * Checks that one DataFolderLock at a time can hold a data folder, within a process and between
 * processes, and that the hold ends when the lock is reset or its process is killed. Acquire tells
 * two refusals apart: inUse is set for a held folder and clear for one that cannot be made. Forked
 * children play the rival and answer through their exit status or a pipe.
 */
#include "platform/store/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "store_test_files.hpp"

using engine::DataFolderLock;

namespace {

using store_test::StoreTest;

class DataFolderLockTest : public StoreTest {};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItGoes) {
  const auto folder = StorePath().parent_path() / "data";
  auto first = DataFolderLock::Acquire(folder);
  ASSERT_TRUE(first.lock) << first.message;
  EXPECT_TRUE(std::filesystem::exists(folder / DataFolderLock::kFileName));

  auto second = DataFolderLock::Acquire(folder);
  EXPECT_FALSE(second.lock);
  EXPECT_TRUE(second.inUse);
  EXPECT_EQ(second.message, "the data folder " + folder.string() + " is in use by another skarrow");

  first.lock.reset();
  auto third = DataFolderLock::Acquire(folder);
  EXPECT_TRUE(third.lock) << third.message;
}

TEST_F(DataFolderLockTest, AnotherProcessIsRefusedWhileTheLockIsHeldAndAKilledHolderFreesIt) {
  const auto folder = StorePath().parent_path() / "data";
  auto held = DataFolderLock::Acquire(folder);
  ASSERT_TRUE(held.lock);
  const pid_t child = fork();
  // _exit skips destructors and exit handlers, so the child does not tear down the fixture it
  // inherited.
  if (child == 0) _exit(DataFolderLock::Acquire(folder).inUse ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process saw the folder in use";
  held.lock.reset();

  // A holder that is killed leaves no lock behind.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    auto mine = DataFolderLock::Acquire(folder);
    (void)!write(ready[1], mine.lock ? "y" : "n", 1);
    // Holds the lock until the kill. The byte goes out first, so the parent tries the folder only
    // after this attempt.
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  EXPECT_TRUE(DataFolderLock::Acquire(folder).inUse);
  kill(holder, SIGKILL);
  // Waits until the holder has really ended, as kill only sends the signal.
  waitpid(holder, &status, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(folder).lock);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeIsNamed) {
  auto result = DataFolderLock::Acquire("/dev/null/skarrow");
  EXPECT_FALSE(result.lock);
  EXPECT_FALSE(result.inUse);
  EXPECT_NE(result.message.find("/dev/null/skarrow"), std::string::npos) << result.message;
}

}  // namespace
