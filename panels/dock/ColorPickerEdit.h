// The Color Editor panel: the current colour as four channel fields in the
// RGBA or HSLA model and one of five number formats, and a sample well.
// Typed values set the current colour; it follows the current colour.
#pragma once

#include <array>
#include <cstdint>

#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/fields/NumEdit.h"
#include "imaging/document/CurrentColors.h"
#include "panels/dock/DockPanel.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

// The formats: 0 8-bit decimal, 1 8-bit hexadecimal, 2 16-bit decimal,
// 3 16-bit hexadecimal, 4 percent. Channels are 16-bit values.
constexpr uint32_t kColorEditFormats = 5;
double ChannelToField(uint32_t format, double channel);
double FieldToChannel(uint32_t format, double field);

// The colour information panes of the other colour panels, which rewrite
// their texts when the editor changes the display preferences.
class ColorInfoPanes {
 public:
  virtual void RefreshColorInfoPanes() = 0;

 protected:
  ~ColorInfoPanes() = default;
};

class ColorPickerEdit : public DockPanel, public CurColorListener {
 public:
  static constexpr UINT kTemplate = 104;
  static constexpr int32_t kIcon = 130;
  static constexpr UINT kFormatButton = 1005;
  static constexpr UINT kModelButton = 1012;
  static constexpr UINT kSample = 1023;
  static constexpr std::array<UINT, 4> kFields = {1006, 1008, 1010, 1011};
  static constexpr std::array<UINT, 4> kLabels = {1025, 1026, 1028, 1029};
  static constexpr char kKeyName[] = "ColorPickerEdit";
  enum Model : uint32_t { kRgba = 0, kHsla = 1 };

  // Without panes only the cursor status text follows the display preferences.
  explicit ColorPickerEdit(CurrentColors& colors, ColorInfoPanes* panes = nullptr);

  void OnCurrentColorChanged(const ColorValue& color, uint32_t which) override;
  void ShowColor(const ColorValue& color);
  // The channels as a colour of the applied model.
  ColorValue BuildColor() const;
  // The format and model buttons take "Colors.Display.Format" and
  // "Colors.Display.Type"; the editor applies them as if chosen.
  void FollowDisplayPrefs();
  // The colour texts shown elsewhere follow the display preferences.
  void RefreshColorTexts();

  uint32_t AppliedFormat() const { return m_format; }
  uint32_t AppliedModel() const { return m_model; }
  NumEdit& Field(int index) { return m_fields[static_cast<size_t>(index)]; }
  double Channel(int index) const { return m_channels[static_cast<size_t>(index)]; }

  BOOL OnInitDialog() override;
  void SaveState() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnFormatChanged();
  void OnModelChanged();
  void ShowChannels();
  void OnFieldChanged(int index);

  CurrentColors& m_colors;
  ColorInfoPanes* m_panes;
  std::array<double, 4> m_channels{};
  std::array<NumEdit, 4> m_fields;
  MenuButton m_modelButton;
  MenuButton m_formatButton;
  CtlSwatch m_sample;
  uint32_t m_format = 0;
  uint32_t m_model = kRgba;
};
