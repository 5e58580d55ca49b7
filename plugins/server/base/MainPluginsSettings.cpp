/*
 * Moves plug-in settings between the fields of one object and named values in groups under a
 * module's key. A shared routine handles the values that go both ways, with a flag for the
 * direction. Loading runs it first and then reads further groups, which saving leaves alone. Both
 * calls return 0 in every case, so the result tells a caller nothing about single values.
 */
#include "plugins/server/base/MainPluginsSettings.h"

#include "framework/core/settings/SettingsKey.h"

namespace {

constexpr char kSection[] = "Tools";

}  // namespace

// Each name is tied to its field once for both directions, so loading and saving cannot drift
// apart. With save false the same calls read.
void MainPluginsSettings::ExchangeWritten(const char* moduleKey, bool save) {
  {
    SettingsKey key(moduleKey, "Shape", kSection);
    key.Exchange("Modifiers.Move", shapeMove, save);
    key.Exchange("Modifiers.Rotate", shapeRotate, save);
    key.Exchange("Modifiers.Center", shapeCenter, save);
  }
  {
    SettingsKey key(moduleKey, "Line", kSection);
    key.Exchange("Modifiers.Move", lineMove, save);
    key.Exchange("Modifiers.Bound.Rotate", lineBoundRotate, save);
    key.Exchange("Bound.Rotate.Amount", lineBoundRotateAmount, save);
    key.Exchange("Modifiers.Center", lineCenter, save);
  }
  SettingsKey(moduleKey, "ClosedShape", kSection).Exchange("Modifiers.NoDraw", closedShapeNoDraw, save);
  SettingsKey(moduleKey, "Pencil", kSection).Exchange("Modifiers.NoDraw", pencilNoDraw, save);
  SettingsKey(moduleKey, "Import.FLIC", kSection).Exchange("KeyFrameDelta", flicKeyFrameDelta, save);
}

int MainPluginsSettings::Load(const char* moduleKey) {
  ExchangeWritten(moduleKey, false);
  {
    // From here on values are only read. A setting that Save should write belongs in
    // ExchangeWritten instead.
    SettingsKey key(moduleKey, "SelectionAdjustments", kSection);
    key.Read("Feather.MaxAmount", featherMaxAmount);
    key.Read("Expand.MaxAmount", expandMaxAmount);
    key.Read("Contract.MaxAmount", contractMaxAmount);
    key.Read("Opacity.MaxAmount", opacityMaxAmount);
  }
  SettingsKey(moduleKey, "Import.JPG", kSection).Read("DefaultQuality", jpegDefaultQuality);
  {
    SettingsKey key(moduleKey, "Clf.EllipticalGradient", kSection);
    key.Read("StretchX.Min", ellipticalStretchXMin);
    key.Read("StretchY.Min", ellipticalStretchYMin);
    key.Read("StretchX.Max", ellipticalStretchXMax);
    key.Read("StretchY.Max", ellipticalStretchYMax);
  }
  {
    SettingsKey key(moduleKey, "Clf.LinearGradient", kSection);
    key.Read("Stretch.Min", linearStretchMin);
    key.Read("Stretch.Max", linearStretchMax);
  }
  SettingsKey(moduleKey, "Exp.AVI", kSection).Read("Palette.MaxFrames", aviPaletteMaxFrames);
  return 0;
}

// The other groups change only when someone edits the registry.
int MainPluginsSettings::Save(const char* moduleKey) {
  ExchangeWritten(moduleKey, true);
  return 0;
}

