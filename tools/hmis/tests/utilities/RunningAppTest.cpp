// A program of another process is found by its window class while it runs.
#include <gtest/gtest.h>

#include "platform/tests/helpers/HandOverPeerProcess.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "tools/hmis/SetupExports.h"

namespace {

TEST(SetupProcesses, CheckIfAppIsRunningFindsAWindowOfAnotherProcess) {
  // Its own runtime folder, so no other test's windows answer.
  platform_test::PrivateRuntime runtime;
  TemporaryRegistry registry;
  char name[] = "HandOverPeer";
  char exe[] = "corv";
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 0);
  platform_test::Peer peer("Setup probe");
  // Blocks until the peer is up, or its output ends because it died.
  ASSERT_EQ(peer.Line(), "ready");
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 1);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(name, exe), 1);
  peer.Tell("exit");
  peer.Wait();
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 0);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(name, exe), 0);
}

}  // namespace
