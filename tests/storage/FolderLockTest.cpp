/*
 * Checks that a folder's lock has one holder at a time, within a process and across a fork, and
 * that a busy folder is told apart from one that cannot be locked.
 */
#include "engine/storage/FolderLock.h"
#include "tests/storage/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FolderLock, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    testutil::TempDataDir dir;
    {
        eng::FolderLock first(dir.path());
        ASSERT_TRUE(first.locked());
        // flock locks belong to the open file, so a second open in this process is refused too,
        // as another process would be.
        eng::FolderLock second(dir.path());
        EXPECT_EQ(second.status(), eng::FolderLock::Status::Busy);

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child answers by exit code, as a failed EXPECT in it would not reach the parent.
        // _exit runs no destructors of the copied locks.
        if (child == 0)
            ::_exit(eng::FolderLock(dir.path()).status() == eng::FolderLock::Status::Busy ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(eng::FolderLock(dir.path()).locked());
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFails) {
    testutil::TempDataDir dir;
    EXPECT_EQ(eng::FolderLock(dir.File("missing")).status(), eng::FolderLock::Status::Failed);
    ::mkfifo(dir.File(".lock").c_str(), 0600);
    // Nobody holds this lock, so the FIFO in its place gives Failed, not Busy.
    EXPECT_EQ(eng::FolderLock(dir.path()).status(), eng::FolderLock::Status::Failed);
}

} // namespace
