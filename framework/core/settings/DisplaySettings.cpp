/*
 * Fills the display settings from the application's "Display" registry group. A value that is
 * missing or has the wrong type or size leaves its member as it was, so the defaults in the class
 * stand on a first run.
 */
#include "framework/core/settings/DisplaySettings.h"

#include <algorithm>

#include "framework/core/settings/SettingsKey.h"

namespace {

constexpr char kGroup[] = "Display";
// Offsets beyond this could overflow the rectangle sums they go into.
constexpr LONG kOffsetLimit = 1000;

void ClampOffsets(RECT& offsets) {
  // Both directions are limited, so a stored -5000 becomes -1000 while the default -6 passes
  // unchanged.
  for (LONG* side : {&offsets.left, &offsets.top, &offsets.right, &offsets.bottom}) {
    *side = std::clamp(*side, -kOffsetLimit, kOffsetLimit);
  }
}

}  // namespace

int DisplaySettings::Load(const char* applicationKey) {
  SettingsKey key(applicationKey, kGroup);
  key.Read("Edit.Commas", editCommas);
  key.Read("Display.Commas", displayCommas);
  key.Read("Color16Edit.Commas", color16EditCommas);
  key.Read("Color16Display.Commas", color16DisplayCommas);
  key.Read("InchesEdit.Quotes", inchesEditQuotes);
  key.Read("InchesDisplay.Quotes", inchesDisplayQuotes);
  key.Read("MemoryEdit.Commas", memoryEditCommas);
  key.Read("MemoryDisplay.Commas", memoryDisplayCommas);
  key.Read("DrawAlpha.BlockSize", checkerBlockSize);
  key.Read("DrawAlpha.LightBlock", checkerLightBlock);
  key.Read("DrawAlpha.DarkBlock", checkerDarkBlock);
  key.Read("Controls.PUISel.Rename.Delay", renameDelay);
  key.Read("Controls.Grid.AutoScroll.Delay", gridAutoScrollDelay);
  key.Read("Controls.Rect.Slop", rectSlop);
  key.Read("Controls.Splitter.Sides", splitterSides);
  // The rectangles arrive as raw bytes with only their size checked, so they must be clamped after
  // reading and before a control uses them.
  ClampOffsets(rectSlop);
  ClampOffsets(splitterSides);
  key.Read("ShowKeyInTooltip", showKeyInTooltip);
  return 0;
}

int DisplaySettings::Save(const char* applicationKey) {
  SettingsKey key(applicationKey, kGroup);
  key.Write("DrawAlpha.LightBlock", checkerLightBlock);
  key.Write("DrawAlpha.DarkBlock", checkerDarkBlock);
  return 0;
}
