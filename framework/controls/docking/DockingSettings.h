// The docking system's own settings, HKEY_CURRENT_USER
// "Software\Harrowmere\<application>\Docking\Stations". Read when the frame
// builds its docking, and only "StatBar.OldStyle" is written back.
#pragma once

#include <cstdint>

#include "framework/core/settings/SettingsSection.h"
#include "platform/types.h"

struct DockingSettings : SettingsSection {
  // A "DockSt.*" value: the drop margin in pixels and a value left unused.
  struct StationMargin {
    int32_t margin = 15;
    int32_t unused = 15;
  };
  static constexpr int32_t kMaxMargin = 1000;

  int Load(const char* applicationKey) override;
  int Save(const char* applicationKey) override;

  StationMargin left, right, top, bottom;
  uint32_t statBarOldStyle = 1;
  float widthRatio = 0.7f;   // "DockFrm.flWidthRatio"
  float heightRatio = 0.4f;  // "DockFrm.flHeightRatio"
  uint32_t pageMenuSeparators = 0;
};

static_assert(sizeof(DockingSettings::StationMargin) == 8, "a station margin is stored as 2 x int32");
static_assert(sizeof(float) == 4, "the ratios are stored as float32");
