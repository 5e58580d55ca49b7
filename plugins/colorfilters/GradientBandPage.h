// The gradients' band editor: a child page over its parent's placeholder
// with the band count, the list that picks the current band and the host's
// colour pane showing that band's colour. It writes and reads values 0..65
// of a gradient and tells its parent of a change by WM_NOTIFY -1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/layout/DlgLayout.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/contract/IHostUI.h"

constexpr int32_t kMaxGradientBands = 16;
constexpr int32_t kGradientBandValues = 2 + 4 * kMaxGradientBands;

// Band b's colour at start (blue, green, red, alpha): the host's HSL
// conversion of hue ((b + 8b mod 16) x 4095) mod 65536 at full saturation
// and mid lightness, so neighbours lie about half the hue circle apart.
extern const uint16_t kDefaultBandColors[kMaxGradientBands][4];

class GradientBandPage final : public Dialog {
 public:
  static constexpr UINT kTemplateId = 129;
  static constexpr UINT kChangedCode = static_cast<UINT>(-1);

  explicit GradientBandPage(IHostUI* site);
  ~GradientBandPage() override;

  // Made over the parent's placeholder, whose id it takes; false when it cannot be.
  bool CreateOver(HWND parent, int32_t placeholderId);
  HRESULT GetParams(ParamValue* values);
  HRESULT SetParams(const ParamValue* values);

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  int32_t BandCount() const;
  // -1 for none.
  int32_t Selection() const;
  void RebuildBandList();
  void ShowBandColor();
  void TakePaneColor();
  void NotifyParent();

  IHostUI* site_;
  std::unique_ptr<NumEdit> count_;
  ColorOpacityPane* pane_ = nullptr;
  std::array<std::array<uint16_t, 4>, kMaxGradientBands> colours_{};
  DlgLayout layout_;
  int32_t id_ = 0;
  bool loading_ = false;
};
