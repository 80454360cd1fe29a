/*
 * Drives the folder watch against a real temporary folder, through the cycle of waiting, being
 * signalled, re-arming and waiting again. The fixture opens a fresh watch for each test and closes
 * it afterwards. A separate test covers a missing folder and null arguments.
 */
#include "platform/FolderWatch.h"

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

// The watcher polls with a zero wait; a change reaches the notification
// asynchronously, so the first wait after a change allows some time.
constexpr uint32_t kChangeArrivesMs = 3000;
// How long silence must last to count as no change. A passing quiet wait takes this whole time.
constexpr uint32_t kQuietMs = 300;

class FolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_folder.path().empty());
    m_watch = platform::OpenFolderWatch(m_folder.path().c_str());
    ASSERT_NE(m_watch, nullptr);
  }
  // gtest calls this even when SetUp failed, and then the watch may still be null.
  void TearDown() override { platform::CloseFolderWatch(m_watch); }
  wintest::TempFolder m_folder;
  platform::FolderWatch m_watch = nullptr;
};

TEST_F(FolderWatchTest, NewFileSignalsOnceAndTheRearmedWatchStaysQuiet) {
  EXPECT_EQ(platform::WaitFolderWatch(m_watch, 0), platform::kWaitTimedOut);

  ASSERT_TRUE(m_folder.createFile("a.flt"));
  EXPECT_EQ(platform::WaitFolderWatch(m_watch, kChangeArrivesMs), platform::kWaitSignalled);
  ASSERT_TRUE(platform::RearmFolderWatch(m_watch));
  EXPECT_EQ(platform::WaitFolderWatch(m_watch, kQuietMs), platform::kWaitTimedOut);
  EXPECT_EQ(platform::WaitFolderWatch(m_watch, 0), platform::kWaitTimedOut);
}

TEST_F(FolderWatchTest, RearmedWatchSignalsTheNextNameChange) {
  ASSERT_TRUE(m_folder.createFile("a.tmp"));
  ASSERT_EQ(platform::WaitFolderWatch(m_watch, kChangeArrivesMs), platform::kWaitSignalled);
  ASSERT_TRUE(platform::RearmFolderWatch(m_watch));
  // Creating the file must be fully used up first; otherwise the last signal could come from it
  // and not from the rename.
  ASSERT_EQ(platform::WaitFolderWatch(m_watch, kQuietMs), platform::kWaitTimedOut);

  // A flight file saved by writing beside it and renaming into place.
  ASSERT_TRUE(m_folder.renameFile("a.tmp", "b.flt"));
  EXPECT_EQ(platform::WaitFolderWatch(m_watch, kChangeArrivesMs), platform::kWaitSignalled);
}

TEST(FolderWatchFailureTest, MissingFolderOrNullWatchFails) {
  wintest::TempFolder folder;
  EXPECT_EQ(platform::OpenFolderWatch((folder.path() + "\\missing").c_str()), nullptr);
  EXPECT_EQ(platform::OpenFolderWatch(nullptr), nullptr);
  EXPECT_EQ(platform::WaitFolderWatch(nullptr, 0), platform::kWaitFailed);
  EXPECT_FALSE(platform::RearmFolderWatch(nullptr));
  platform::CloseFolderWatch(nullptr);  // must be harmless
}

}  // namespace
