/*
 * Loads the docking settings over their current values, keeping the current margin or ratio where
 * the stored one is out of range, and saves the status bar switch alone.
 */
#include "framework/controls/docking/DockingSettings.h"

#include <cmath>

#include "framework/core/settings/SettingsKey.h"

namespace {

void ReadMargin(SettingsKey& key, const char* name, DockingSettings::StationMargin& margin) {
  SIZE stored{-1, -1};
  static_assert(sizeof(SIZE) == sizeof(DockingSettings::StationMargin));
  key.Read(name, stored);
  // The starting -1 fails this test, so a value that was not read changes nothing. 1000 is
  // accepted; 1001 is rejected, not clamped. The second number goes unchecked.
  if (stored.cx >= 0 && stored.cx <= DockingSettings::kMaxMargin) margin = {stored.cx, stored.cy};
}

void ReadRatio(SettingsKey& key, const char* name, float& ratio) {
  float stored = -1.0f;
  key.Read(name, stored);
  // Zero, negatives, NaN and anything above 1 leave the ratio as it was.
  if (std::isfinite(stored) && stored > 0.0f && stored <= 1.0f) ratio = stored;
}

}  // namespace

int DockingSettings::Load(const char* applicationKey) {
  SettingsKey key(applicationKey, "Stations", "Docking");
  ReadMargin(key, "DockSt.Left", left);
  ReadMargin(key, "DockSt.Right", right);
  ReadMargin(key, "DockSt.Top", top);
  ReadMargin(key, "DockSt.Bottom", bottom);
  key.Read("StatBar.OldStyle", statBarOldStyle);
  ReadRatio(key, "DockFrm.flWidthRatio", widthRatio);
  ReadRatio(key, "DockFrm.flHeightRatio", heightRatio);
  key.Read("PageHld.fPageMenuModeSeparators", pageMenuSeparators);
  return 0;
}

int DockingSettings::Save(const char* applicationKey) {
  SettingsKey key(applicationKey, "Stations", "Docking");
  key.Write("StatBar.OldStyle", statBarOldStyle);
  return 0;
}
