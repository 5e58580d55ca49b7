// How the framework's controls show things: digit grouping and inch marks of
// numbers, the transparency checkerboard, control delays and hit margins,
// and shortcut keys in tool tips.
#pragma once

#include <cstdint>

#include "framework/core/settings/SettingsSection.h"
#include "platform/types.h"

class DisplaySettings : public SettingsSection {
 public:
  int Load(const char* applicationKey) override;
  // Only the checkerboard colours are written back.
  int Save(const char* applicationKey) override;

  uint32_t editCommas = 0;
  uint32_t displayCommas = 1;
  uint32_t color16EditCommas = 0;
  uint32_t color16DisplayCommas = 0;
  uint32_t inchesEditQuotes = 1;
  uint32_t inchesDisplayQuotes = 1;
  uint32_t memoryEditCommas = 0;
  uint32_t memoryDisplayCommas = 1;
  uint32_t checkerBlockSize = 5;
  COLORREF checkerLightBlock = 0xf0f0f0;
  COLORREF checkerDarkBlock = 0xb4b4b4;
  uint32_t renameDelay = 1000;
  uint32_t gridAutoScrollDelay = 75;
  RECT rectSlop{-6, -6, 6, 6};
  RECT splitterSides{-2, -2, 2, 2};
  uint32_t showKeyInTooltip = 1;
};
