/*
 * Checks that StartBufferManager carries three preferences over into a BufferManager, read back
 * through the manager's own getters.
 */
#include "imaging/buffers/BufferManagerStart.h"

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "imaging/buffers/BufferManager.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

TEST(BufferManagerStartTest, TakesTheCachingShareTheGammaSwitchAndTheTemporaryFolder) {
  TemporaryRegistry registry;
  FrameSettings settings;
  settings.Load("CorvTest");
  // Set after Load, so that nothing it reads can replace these values, and before the start, which
  // takes them from the settings.
  settings.LayerMan_CachingPercentage = 65;
  settings.IgnoreGamma = 1;
  settings.TemporaryFolder = "/var/tmp/corv-swap/";

  BufferManager manager;
  StartBufferManager(manager, settings);

  EXPECT_EQ(manager.CachingPercentage(), 65);
  BOOL ignore = FALSE;
  ASSERT_EQ(manager.GetIgnoreGamma(&ignore), S_OK);
  EXPECT_TRUE(ignore);
  EXPECT_EQ(manager.SwapFolder(), "/var/tmp/corv-swap/");
}

}  // namespace
