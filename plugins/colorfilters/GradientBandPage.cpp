/*
 * Runs a child dialog that edits a gradient's band count and the colours of its bands through a
 * single colour pane supplied by the host. The colours of all the bands live in colours_; the list
 * selection decides which one the pane shows and which one a pane edit overwrites. Edits update
 * that state first and then notify the parent, which can exchange the whole set through GetParams
 * and SetParams. Both of these need the pane made during WM_INITDIALOG, so CreateOver has to
 * succeed first.
 */
#include "plugins/colorfilters/GradientBandPage.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "plugins/colorfilters/PixelMath.h"

// Each row is blue, green, red, alpha, the order of colours_, so the first band is an opaque red.
const uint16_t kDefaultBandColors[kMaxGradientBands][4] = {
    {1, 1, 65535, 65535},     {65535, 41012, 1, 65535}, {1, 49142, 65535, 65535}, {65535, 1, 8131, 65535},
    {1, 65535, 32792, 65535}, {65535, 1, 57273, 65535}, {16351, 65535, 1, 65535}, {24662, 1, 65535, 65535},
    {65493, 65535, 1, 65535}, {1, 24476, 65535, 65535}, {65535, 16442, 1, 65535}, {1, 65535, 57459, 65535},
    {65535, 1, 32702, 65535}, {1, 65535, 8317, 65535},  {49233, 1, 65535, 65535}, {40826, 65535, 1, 65535},
};

namespace {

constexpr int kPanePlaceholder = 1107;
constexpr int kBandList = 1108;
constexpr int kCountField = 1110;
constexpr DWORD kFieldStyle = 0x50000080;

// The value words red, green, blue, alpha of a band against its colour's blue, green, red, alpha.
constexpr int kWordOfValue[4] = {2, 1, 0, 3};

}  // namespace

// The allocation may leave count_ null; CreateOver then refuses to open the dialog, which is why
// WM_INITDIALOG can use count_ unchecked.
GradientBandPage::GradientBandPage(IHostUI* site)
    : site_(site), count_(new (std::nothrow) NumEdit(2, kMaxGradientBands, 2, 0, 0, 1, 5, 0)) {}

// Destroying the window here, while the object is still a GradientBandPage, lets virtual calls
// made during teardown reach this class's overrides; from the base destructor they no longer
// would.
GradientBandPage::~GradientBandPage() { Destroy(); }

bool GradientBandPage::CreateOver(HWND parent, int32_t placeholderId) {
  RECT place{};
  const HWND placeholder = FindPlaceholder(parent, static_cast<UINT>(placeholderId), &place);
  if (placeholder == nullptr || count_ == nullptr) return false;
  // Set before the dialog is created, because WM_INITDIALOG runs during creation and NotifyParent
  // already sends this id.
  id_ = placeholderId;
  if (CreateModeless(kTemplateId, parent, static_cast<UINT>(placeholderId)) != 0) return false;
  SetWindowPos(GetHandle(), HWND(), place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ReplacePlaceholder(placeholder, GetHandle());
  ShowWindow(GetHandle(), SW_SHOW);
  return true;
}

int32_t GradientBandPage::BandCount() const {
  // Stored counts outside the sixteen bands list what there is.
  const double n = count_ ? count_->GetValue() : 2;
  return TruncClamped(n, 2, kMaxGradientBands);
}

int32_t GradientBandPage::Selection() const {
  const LRESULT selected = SendDlgItemMessageA(GetHandle(), kBandList, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected. The upper bound keeps the result
  // usable as an index into colours_.
  return selected >= 0 && selected < kMaxGradientBands ? static_cast<int32_t>(selected) : -1;
}

void GradientBandPage::RebuildBandList() {
  const int32_t n = BandCount();
  // Read before the reset below, which clears the selection along with the items.
  int32_t selected = Selection();
  SendDlgItemMessageA(GetHandle(), kBandList, CB_RESETCONTENT, 0, 0);
  for (int32_t b = 1; b <= n; ++b) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", b);
    SendDlgItemMessageA(GetHandle(), kBandList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  if (selected < 0) selected = 0;
  // When the count drops from 12 to 5 with index 9 selected, the selection moves to index 4, the
  // last band left.
  if (selected >= n) selected = n - 1;
  SendDlgItemMessageA(GetHandle(), kBandList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  // CB_SETCURSEL raises no CBN_SELCHANGE, so the pane has to be refreshed by hand.
  ShowBandColor();
}

void GradientBandPage::ShowBandColor() {
  const int32_t s = Selection();
  if (s >= 0 && site_ && pane_) site_->SetColor(pane_, colours_[size_t(s)].data());
}

// Stores the pane's colour in the selected band. Since this runs on every pane notice, a change of
// selection needs no saving step of its own.
void GradientBandPage::TakePaneColor() {
  const int32_t s = Selection();
  if (s >= 0 && site_ && pane_) site_->GetColor(pane_, colours_[size_t(s)].data());
}

void GradientBandPage::NotifyParent() {
  NMHDR header{GetHandle(), static_cast<UINT_PTR>(id_), kChangedCode};
  // SendMessageA returns only after the parent has handled the notice, so the header can live on
  // the stack, and the page's state must be up to date before this call.
  SendMessageA(GetParent(GetHandle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The caller provides 66 values: the count, the current band and four words for each of sixteen
// bands.
HRESULT GradientBandPage::GetParams(ParamValue* values) {
  if (values == nullptr || count_ == nullptr) return E_INVALIDARG;
  const HWND field = count_->GetHandle();
  const uint16_t fieldEnabled = field && IsWindowEnabled(field) ? 1 : 0;
  // These wide limits only bound the conversion to an integer; BandCount narrows the same number
  // to 2 to 16 for the list.
  const int32_t n = TruncClamped(count_->GetValue(), -(1 << 30), 1 << 30);
  const int32_t s = Selection();
  values[0].SetType(kParamInt);
  values[0].i = {n, 2, kMaxGradientBands};
  values[1].SetType(kParamInt);
  // Having no selection is reported as band 0.
  values[1].i = {s < 0 ? 0 : s, 0, n - 1};
  for (int v = 0; v < 2; ++v) {
    values[v].animatable = 1;
    values[v].enabled = fieldEnabled;
  }
  HWND window{};
  const HRESULT found = site_ && pane_ ? site_->GetPaneWindow(pane_, &window) : E_FAIL;
  if (FAILED(found)) return found;
  const uint16_t paneEnabled = IsWindowEnabled(window) ? 1 : 0;
  // Bands beyond the current count are written too, so their colours survive the count being
  // lowered and raised again.
  for (int32_t b = 0; b < kMaxGradientBands; ++b) {
    for (int c = 0; c < 4; ++c) {
      ParamValue& value = values[2 + 4 * b + c];
      value.SetType(kParamInt);
      // For band 1 and c = 0, values[6] receives colours_[1][2], its red. The mapping is its own
      // inverse, so SetParams uses the same table.
      value.i = {colours_[size_t(b)][size_t(kWordOfValue[c])], 0, 65535};
      value.animatable = 1;
      value.enabled = paneEnabled;
    }
  }
  return S_OK;
}

HRESULT GradientBandPage::SetParams(const ParamValue* values) {
  if (values == nullptr || count_ == nullptr) return E_INVALIDARG;
  // While this is set, DialogProc ignores notices from the count field; otherwise setting the
  // count would rebuild the list and notify the parent before the new colours are in.
  loading_ = true;
  const double n = values[0].type == kParamInt ? values[0].i.value : values[0].type == kParamDouble ? values[0].d.value : 2;
  count_->SetValue(std::isfinite(n) ? n : 2, TRUE);
  EnableWindow(count_->GetHandle(), (values[0].enabled & 1) != 0);
  HWND window{};
  const HRESULT found = site_ && pane_ ? site_->GetPaneWindow(pane_, &window) : E_FAIL;
  if (FAILED(found)) {
    loading_ = false;
    return found;
  }
  for (int32_t b = 0; b < kMaxGradientBands; ++b) {
    for (int c = 0; c < 4; ++c) {
      const ParamValue& value = values[2 + 4 * b + c];
      // Only the low 16 bits are kept, so 65536 becomes 0.
      colours_[size_t(b)][size_t(kWordOfValue[c])] =
          value.type == kParamInt ? static_cast<uint16_t>(value.i.value & 0xFFFF) : 0;
    }
  }
  // One pane serves every band, so the flag of the first colour word stands for all of them,
  // matching GetParams, which writes one flag to all.
  EnableWindow(window, (values[2].enabled & 1) != 0);
  // Needs the new count and colours in place, as it lists the one and shows the other.
  RebuildBandList();
  // A current band outside the list selects none.
  const int32_t current = values[1].type == kParamInt ? values[1].i.value : 0;
  // With -1 the selection is cleared, and the ShowBandColor call at the end then leaves the pane
  // as it is.
  const WPARAM pick = current >= 0 && current < BandCount() ? static_cast<WPARAM>(current) : WPARAM(-1);
  SendDlgItemMessageA(GetHandle(), kBandList, CB_SETCURSEL, pick, 0);
  EnableWindow(GetDlgItem(GetHandle(), kBandList), (values[1].enabled & 1) != 0);
  loading_ = false;
  ShowBandColor();
  return S_OK;
}

INT_PTR GradientBandPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT laidOut = 0;
  if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, kTemplateId)) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      Dialog::DialogProc(window, message, wParam, lParam);
      loading_ = true;
      count_->CreateInPlace(kCountField, window, kFieldStyle);
      // A failed pane does not stop the dialog from opening; pane_ stays null and the colour calls
      // are skipped.
      if (site_ == nullptr || FAILED(site_->CreateColorPane(window, kPanePlaceholder, 0, &pane_))) pane_ = nullptr;
      // The colour pane takes the page's new width; the count and the list keep theirs.
      const DlgLayoutItem paneRow = Stretched(kPanePlaceholder);
      layout_.AddItems(&paneRow, 1);
      for (int32_t b = 0; b < kMaxGradientBands; ++b) {
        for (int c = 0; c < 4; ++c) colours_[size_t(b)][size_t(c)] = kDefaultBandColors[b][c];
      }
      RebuildBandList();
      NotifyParent();
      loading_ = false;
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr) break;
      // The pane reports under the id of the placeholder it was created on.
      if (header->idFrom == kPanePlaceholder) {
        TakePaneColor();
        NotifyParent();
        return TRUE;
      }
      if (header->idFrom == kCountField && !loading_) {
        RebuildBandList();
        NotifyParent();
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kBandList) {
        if (HIWORD(wParam) == CBN_SELCHANGE) ShowBandColor();
        return TRUE;
      }
      // Cancel goes to the parent, so Escape acts on the whole dialog and not on this child alone.
      if (LOWORD(wParam) == IDCANCEL) return SendMessageA(GetParent(window), message, wParam, lParam);
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

void GradientBandPage::OnDestroy() {
  if (site_ && pane_) site_->DestroyPane(pane_);
  // Cleared so that a second call does not destroy the pane again.
  pane_ = nullptr;
  Dialog::OnDestroy();
}
