/*
 * Shows the tint colour in a pane that the host creates and owns the look of, and carries it
 * between that pane and the filter's four values. DialogProc creates the pane at WM_INITDIALOG, so
 * saving and loading succeed only between then and OnDestroy. User changes reach the host through
 * Report, which loading_ silences while the page itself is setting the colour.
 */
#include "plugins/colorfilters/ColorizePage.h"

#include <new>

#include "platform/notify.h"
#include "platform/window.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/layout/DlgLayout.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "plugins/colorfilters/HostPane.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

constexpr int kPanePlaceholder = 1155;
constexpr int kEditButton = 1087;
constexpr int kOpacitySlider = 1072;

class ColorizePage final : public DialogPage {
 public:
  explicit ColorizePage(IHostUI* site) : site_(site) {}

  // The colour is written before the pane's window is looked up, so a failure can leave new colour
  // values beside the old enabled flags. Without a pane the colour is all zeros and the answer is
  // E_FAIL.
  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    uint16_t colour[4] = {};
    if (site_ && pane_) site_->GetColor(pane_, colour);
    ColorToValues(colour, values);
    HWND window{};
    const HRESULT found = site_ && pane_ ? site_->GetPaneWindow(pane_, &window) : E_FAIL;
    if (FAILED(found)) return found;
    // One pane edits all four values, so they share its enabled state; LoadFromParams reads it
    // back from the first value alone.
    for (int n = 0; n < 4; ++n) values[n].enabled = IsWindowEnabled(window) ? 1 : 0;
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    if (site_ == nullptr || pane_ == nullptr) return E_FAIL;
    loading_ = true;
    uint16_t colour[4] = {};
    ValuesToColor(values, colour);
    site_->SetColor(pane_, colour);
    HWND window{};
    const HRESULT found = site_->GetPaneWindow(pane_, &window);
    if (FAILED(found)) {
      // Left set, the flag would keep Report silent after a failed load.
      loading_ = false;
      return found;
    }
    EnableWindow(window, (values[0].enabled & 1) != 0);
    loading_ = false;
    site_->OnChange();
    return S_OK;
  }

 private:
  void Report() {
    if (site_ && !loading_) site_->OnChange();
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT laidOut = 0;
    // The layout sees each message first, and one it claims never reaches the switch.
    if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, GetTemplateId())) return TRUE;
    switch (message) {
      case WM_INITDIALOG: {
        Dialog::DialogProc(window, message, wParam, lParam);
        loading_ = true;
        if (site_ && SUCCEEDED(site_->CreateColorPane(window, kPanePlaceholder, 0, &pane_))) {
          // Channel order is blue, green, red, alpha, so this is opaque red.
          const uint16_t red[4] = {0, 0, 65535, 65535};
          site_->SetColor(pane_, red);
        }
        const DlgLayoutItem paneRow = Stretched(kPanePlaceholder);
        layout_.AddItems(&paneRow, 1);
        loading_ = false;
        Report();
        return TRUE;
      }
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == kPanePlaceholder && !loading_) {
          Report();
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        if (LOWORD(wParam) != kEditButton) return 0;
        // Notification code 0 is a button click; other codes from this button report nothing.
        if (HIWORD(wParam) == 0) Report();
        break;
      case MsgSliderValue:
        if (static_cast<int>(wParam) == kOpacitySlider) Report();
        return 0;
      default:
        break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  void OnDestroy() override {
    // The pane goes before the base class tears down, and the null pointer makes a later save or
    // load answer E_FAIL.
    if (site_ && pane_) site_->DestroyPane(pane_);
    pane_ = nullptr;
    DialogPage::OnDestroy();
  }

  DlgLayout layout_;
  // Held without AddRef or Release, so the host's site must outlive the page.
  IHostUI* site_;
  ColorOpacityPane* pane_ = nullptr;
  bool loading_ = false;
};

}  // namespace

// Answers null when memory runs out, instead of throwing.
PluginPage* MakeColorizePage(IHostUI* site) { return new (std::nothrow) ColorizePage(site); }
