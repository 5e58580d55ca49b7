// The record every plug-in instance receives through IPlugin::SetHostInfo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct HostInfo {
  static constexpr uint32_t kMajorVersion = 1;
  static constexpr uint32_t kMinorVersion = 5;
  static constexpr uint32_t kBuild = 536;

  uint32_t majorVersion = kMajorVersion;
  uint32_t minorVersion = kMinorVersion;
  uint32_t build = kBuild;
  HWND mainWindow;
  // Non-zero when the user discarded the stored preferences at start-up.
  uint32_t eraseFlag = 0;
  // The PluginCategory bit in which this instance serves.
  uint32_t category = 0;
  uint32_t reserved[2] = {0, 0};
};
static_assert(sizeof(HostInfo) == 32);
static_assert(offsetof(HostInfo, mainWindow) == 12);
static_assert(offsetof(HostInfo, eraseFlag) == 16);
static_assert(offsetof(HostInfo, category) == 20);
