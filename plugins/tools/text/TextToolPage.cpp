/*
 * Builds the dialog page that edits the document, its alignment and the vector flag, and carries
 * them to and from the tool's five values. User edits reach the site through NotifySite, while
 * updating_ marks changes the page makes itself, so that filling the controls gives one
 * notification at the end. The panel has no window until WM_INITDIALOG creates it, which is why
 * loading and saving test its handle before they touch the document.
 */
#include "plugins/tools/text/TextToolPage.h"

#include <new>
#include <string>

#include "framework/controls/layout/DlgLayout.h"
#include "platform/controls.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "plugins/tools/PageLayout.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"
#include "plugins/tools/text/RichTextPanel.h"
#include "plugins/tools/text/TextParam.h"

namespace {

constexpr int kPanel = 1010;
constexpr int kVector = 1079;
constexpr uint32_t kDefaultDocument = 98;

void Describe(ParamValue& value, uint16_t enabled) {
  value.animatable = 0;
  value.enabled = enabled;
}

class TextToolPage final : public ToolPage {
 public:
  explicit TextToolPage(IHostUI* site) : ToolPage(site) {}

  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    // The page has no controls for the position: a value that is already an integer is kept, and
    // one of another type starts at 0.
    for (int n = 0; n < 2; ++n) {
      if (values[n].type != kParamInt) StoreInt(values[n], 0, -4000, 4000);
      Describe(values[n], 1);
    }
    // The document is stored before the other two settings, so a failed allocation leaves the
    // alignment and the flag as they were.
    if (!StoreTextParam(values[2], panel_.Handle() ? panel_.GetRtf() : std::string())) return E_OUTOFMEMORY;
    Describe(values[2], 0);
    values[3].SetType(kParamInt);
    values[3].i = {panel_.GetAlignment(), 0, 2};
    Describe(values[3], 0);
    values[4].SetType(kParamInt);
    values[4].i = {IsDlgButtonChecked(GetHandle(), kVector) == BST_CHECKED ? 1 : 0, 0, 1};
    Describe(values[4], 1);
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    // The earlier state is put back rather than false, so that a load inside another update does
    // not end that update's guard.
    const bool was = updating_;
    updating_ = true;
    if (panel_.Handle()) {
      panel_.SetRtf(NarrowTextParam(values[2]));
      panel_.SetAlignment(IntOf(values[3]));
    }
    CheckDlgButton(GetHandle(), kVector, IntOf(values[4]) != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(GetHandle(), kVector), values[4].enabled & 1);
    updating_ = was;
    NotifySite();
    return S_OK;
  }

 private:
  // The vector box keeps its height at the bottom across the page; the
  // panel fills the page above it.
  void AddLayout() {
    const DlgLayoutItem items[] = {
        LayoutItem(kVector, FromDialog(), Designed(), FromDialog(), FromDialog()),
        LayoutItem(kPanel, FromDialog(), FromDialog(), FromDialog(), Beside(kVector)),
    };
    layout_.AddItems(items, 2);
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT laidOut = 0;
    // The layout sees each message first, and one it handles goes no further.
    if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, GetTemplateId())) return TRUE;
    switch (message) {
      case WM_INITDIALOG:
        Dialog::DialogProc(window, message, wParam, lParam);
        // Notifications and commands that arrive while the controls are filled are dropped by the
        // cases below; the site is told once, after the flag is cleared.
        updating_ = true;
        // Zero means the panel was created, and only then does it get the default document.
        if (panel_.CreateInPlace(window, kPanel) == 0) {
          const String document = LoadToolString(kDefaultDocument);
          panel_.SetRtf(std::string(document.c_str()));
        }
        CheckDlgButton(window, kVector, BST_CHECKED);
        AddLayout();
        updating_ = false;
        NotifySite();
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == kPanel && static_cast<int>(header->code) == -1) {
          if (!updating_) NotifySite();
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        if (updating_) return TRUE;
        if (LOWORD(wParam) == IDCANCEL) {
          SendMessageA(GetParent(window), WM_COMMAND, IDCANCEL, 0);
          return TRUE;
        }
        if (LOWORD(wParam) == kVector && HIWORD(wParam) == BN_CLICKED) {
          NotifySite();
          return TRUE;
        }
        break;
      default:
        break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  DlgLayout layout_;
  RichTextPanel panel_;
  bool updating_ = false;
};

}  // namespace

ToolPage* MakeTextToolPage(IHostUI* site) { return new (std::nothrow) TextToolPage(site); }
