/*
 * Runs a settings page with one number field between a caption and a unit. A spec gives the
 * control ids, the default and the limit, so one class serves several modifiers. The field is
 * created when the dialog starts; values then enter through LoadFromParams and leave through
 * SaveToParams, while edits arrive as notifications and are passed to the site.
 */
#include "plugins/tools/selection/SelectionAmountPage.h"

#include <new>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/layout/DlgLayout.h"
#include "platform/notify.h"
#include "plugins/tools/PageLayout.h"
#include "plugins/tools/selection/FamilyPage.h"
#include "plugins/tools/selection/StoredValue.h"

namespace {

constexpr DWORD kFieldStyle = 0x50000080;
// NMHDR::code is unsigned, so the code -1 is held as its unsigned value for the comparison in
// DialogProc.
constexpr UINT kFieldChanged = static_cast<UINT>(-1);

class SelectionAmountPage final : public FamilyPage {
 public:
  // The field keeps the limit read here, while each save asks for the limit afresh.
  SelectionAmountPage(IHostUI* site, const AmountPageSpec& spec)
      : FamilyPage(site), spec_(spec), field_(0, spec.limit(), spec.defaultValue, 0, 0, 1, 5, 0) {}

  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    StoreInt(values[0], static_cast<int32_t>(field_.GetValue()), 0, spec_.limit(), true, ItemEnabled(spec_.editId));
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    {
      Updating updating(*this);
      field_.SetValue(StoredInt(values[0]), FALSE);
      // SaveToParams reads the enabled state back from this same control.
      EnableItem(spec_.editId, (values[0].enabled & 1) != 0);
    }
    NotifySite();
    return S_OK;
  }

 private:
  // The caption keeps its place, the unit keeps its distance from the right
  // edge, and the field between them takes the width that is left.
  void AddLayout() {
    const DlgLayoutItem items[] = {
        LayoutItem(spec_.captionId, FromDialog(), FromDialog(), Designed(), Designed()),
        LayoutItem(spec_.editId, Beside(spec_.captionId), FromDialog(), Beside(spec_.unitId), Designed()),
        LayoutItem(spec_.unitId, Designed(), FromDialog(), FromDialog(), Designed()),
    };
    layout_.AddItems(items, 3);
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    // The layout sees each message first, and one it handles goes no further.
    if (layout_.OnMessage(window, message, wParam, lParam, &result, GetTemplateId())) return TRUE;
    if (message == WM_INITDIALOG) {
      Dialog::DialogProc(window, message, wParam, lParam);
      {
        // Keeps notifications sent while the field is being created from counting as the user's
        // changes.
        Updating updating(*this);
        field_.CreateInPlace(spec_.editId, window, kFieldStyle);
      }
      AddLayout();
      NotifySite();
      return TRUE;
    }
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(spec_.editId) && header->code == kFieldChanged) {
        UserChanged();
        return TRUE;
      }
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  AmountPageSpec spec_;
  NumEdit field_;
  DlgLayout layout_;
};

}  // namespace

PluginPage* MakeSelectionAmountPage(IHostUI* site, const AmountPageSpec& spec) {
  return new (std::nothrow) SelectionAmountPage(site, spec);
}
