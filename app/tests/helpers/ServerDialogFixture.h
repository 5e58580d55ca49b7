// What the file dialogs over the real server's filters need: a folder of
// their own to choose in, the test's preferences with the last folder
// remembered, and the server's catalogue. The current folder, which the
// dialogs move, is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/com.h"
#include "platform/desktop.h"
#include "pluginhost/catalog/PluginCatalog.h"

class ServerDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1024, 768);
    char pattern[] = "/tmp/corv-dialogs-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root_ = pattern;
    char buffer[4096] = "";
    ASSERT_TRUE(getcwd(buffer, sizeof buffer));
    home_ = buffer;
    settings_.Load("CorvTest");
    settings_.DlgFile_RememberLastPath = 1;
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  }
  void TearDown() override {
    catalog_.Shutdown();
    CoUninitialize();
    ASSERT_EQ(chdir(home_.c_str()), 0);
    std::filesystem::remove_all(root_);
  }

  TestApplication app_;
  FrameSettings settings_;
  PluginCatalog catalog_;
  std::string root_;
  std::string home_;
};
