// The option menu items bound to preference fields: executing one toggles
// its field or stores its value, and then whatever shows that preference is
// refreshed by the row's flags.
#pragma once

#include <cstdint>

#include "app/preferences/FrameSettings.h"
#include "framework/core/commands/CmdBindings.h"

// Refresh flags of a binding row.
namespace PrefsRefresh {
constexpr uint32_t kCursorStatus = 0x01;
constexpr uint32_t kColorInfo = 0x02;
constexpr uint32_t kStatusStrips = 0x04;
constexpr uint32_t kReels = 0x10;
constexpr uint32_t kCanvases = 0x20;
constexpr uint32_t kColorEditor = 0x40;
constexpr uint32_t kColorWindows = 0x80;
}  // namespace PrefsRefresh

// The colour panels the listener refreshes; the main frame implements it
// over the panels it has.
class ColorPanelRefresh {
 public:
  // The colour information panes of the Color Chooser and the Swatches panel.
  virtual void RefreshColorInfoPanes() = 0;
  // The Color Editor follows the display type and format, when it exists.
  virtual void FollowColorEditor() = 0;

 protected:
  ~ColorPanelRefresh() = default;
};

class PrefsChangeListener : public CmdBindings {
 public:
  explicit PrefsChangeListener(ColorPanelRefresh& panels) : m_panels(panels) {}

  // The 22 option items, bound to the fields of the settings.
  Status InstallOptionItems(FrameSettings& settings);
  void OnBindingChanged(uint32_t command, const CmdBinding& row);

 protected:
  void OnChanged(uint32_t command, const CmdBinding& row) override { OnBindingChanged(command, row); }

 private:
  ColorPanelRefresh& m_panels;
};
