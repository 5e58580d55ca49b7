/*
 * Runs the two print layout pages, one for bitmaps and one for animations, as child dialogs that
 * show a layout record and read it back. Load keeps a copy of the record and fills the controls if
 * the window exists; otherwise WM_INITDIALOG fills them later from that copy. Save reads the
 * controls straight into the caller's record. Edits reach the parent as kPaneChanged, and
 * m_updating holds that notice back while a page writes to its own fields.
 */
#include "app/printing/LayoutPages.h"

#include "app/dialogs/common/ChildPage.h"
#include "framework/controls/fields/ParentNotify.h"
#include "imaging/base/Status.h"
#include "platform/notify.h"
#include "pluginhost/ui/panes/ValuePane.h"

namespace {

constexpr DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr int32_t kLeastPerRow = 1;
constexpr int32_t kMostPerRow = 1000;
constexpr int32_t kDefaultPerRow = 5;

void CreateLength(LengthPane& pane, HWND window, int id) {
  pane.physicalOnly = 1;
  pane.Create(window, static_cast<UINT>(id), kFieldStyle);
}

// Lengths are passed in nanometres whichever unit is selected; the unit is stored beside them so
// that the page can show it again.
void ShowLength(LengthPane& pane, uint32_t unit, int64_t nanometres) {
  pane.SelectUnit(static_cast<int32_t>(unit));
  pane.SetLength(LengthNm::FromInt64(nanometres), FALSE);
}

void ReadLength(const LengthPane& pane, uint32_t& unit, int64_t& nanometres) {
  LengthNm length;
  pane.GetLength(length);
  nanometres = length.nanometres;
  unit = static_cast<uint32_t>(pane.GetUnit());
}

bool Checked(HWND window, int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED; }

void Check(HWND window, int id, bool on) { CheckDlgButton(window, id, on ? BST_CHECKED : BST_UNCHECKED); }

}  // namespace

Status LayoutPage::Create(HWND parent, UINT placeholderId) {
  const Status made = CreatePageOverPlaceholder(*this, m_templateId, parent, placeholderId);
  if (made == kStatusOk) ShowWindow(GetHandle(), SW_SHOW);
  return made;
}

void LayoutPage::Changed() {
  if (!m_updating && GetHandle()) NotifyParentOf(GetHandle(), kPaneChanged);
}

BitmapLayoutPage::BitmapLayoutPage(PixelSize image) : LayoutPage(kTemplate), m_image(image) {}

void BitmapLayoutPage::Load(const DocBitmapType& type) {
  // Kept even without a window, since Show() reads it when the dialog is created.
  m_type = type;
  if (GetHandle()) Show();
}

void BitmapLayoutPage::Show() {
  const HWND window = GetHandle();
  // While this is set, notices from the length fields are dropped in WM_NOTIFY, so filling the
  // page neither recalculates the other side nor reports a change.
  m_updating = true;
  const DocTypeLayout& layout = m_type.layout;
  Check(window, kKeepAspect, layout.layoutFlagA != 0);
  Check(window, kPrintTitle, m_type.printTitle != 0);
  ShowLength(m_width, layout.firstUnit, layout.firstLength);
  ShowLength(m_height, layout.secondUnit, layout.secondLength);
  // For a bitmap, 1 in layoutValueB means fit to page; the animation page keeps its number per row
  // in the same field.
  ShowSizeMode(layout.layoutValueB == 1);
  m_updating = false;
}

// The two size choices exclude each other; the size fields count only when
// the size is specified.
void BitmapLayoutPage::ShowSizeMode(bool fit) {
  const HWND window = GetHandle();
  Check(window, kFitToPage, fit);
  Check(window, kSpecifySize, !fit);
  // A pane enables its own controls with its window.
  for (HWND item : {GetDlgItem(window, kWidthLabel), GetDlgItem(window, kHeightLabel), m_width.GetHandle(),
                    m_height.GetHandle()}) {
    EnableWindow(item, fit ? FALSE : TRUE);
  }
}

void BitmapLayoutPage::Save(DocBitmapType& type) const {
  const HWND window = GetHandle();
  // Without a window there is nothing to read, and the caller's record stays as it was.
  if (!window) return;
  DocTypeLayout& layout = type.layout;
  layout.layoutFlagA = Checked(window, kKeepAspect) ? 1 : 0;
  layout.layoutValueB = Checked(window, kFitToPage) ? 1 : 0;
  ReadLength(m_width, layout.firstUnit, layout.firstLength);
  ReadLength(m_height, layout.secondUnit, layout.secondLength);
  type.printTitle = Checked(window, kPrintTitle) ? 1 : 0;
}

// The other side follows the edited one in the image's proportions.
void BitmapLayoutPage::Follow(bool widthEdited) {
  // An image without a positive width and height has no proportions to keep, and the check also
  // prevents a division by zero below.
  if (!Checked(GetHandle(), kKeepAspect) || m_image.width <= 0 || m_image.height <= 0) return;
  LengthNm edited;
  (widthEdited ? m_width : m_height).GetLength(edited);
  // For an 800 × 600 image, a width of 100,000,000 nm gives 100,000,000 × 600 / 800 = 75,000,000
  // nm of height. Multiplying first avoids rounding the ratio itself.
  const int64_t follows = widthEdited ? edited.nanometres * m_image.height / m_image.width
                                      : edited.nanometres * m_image.width / m_image.height;
  // Keeps a notice from the field being set from counting as an edit, which would recalculate the
  // side the user is typing in.
  m_updating = true;
  (widthEdited ? m_height : m_width).SetLength(LengthNm::FromInt64(follows), FALSE);
  m_updating = false;
}

INT_PTR BitmapLayoutPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      CreateLength(m_width, window, kWidth);
      CreateLength(m_height, window, kHeight);
      // Comes last because it writes to the panes created just above.
      Show();
      return TRUE;
    case WM_NOTIFY: {
      const auto from = static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom);
      if (m_updating || (from != kWidth && from != kHeight)) return TRUE;
      // The other side is adjusted before the parent is told, so a parent that reads the page on
      // the notice gets a matching pair.
      Follow(from == kWidth);
      Changed();
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && (id == kFitToPage || id == kSpecifySize)) {
        ShowSizeMode(id == kFitToPage);
      } else if (HIWORD(wParam) == BN_CLICKED && id == kKeepAspect) {
        // Switching the box on fits the height to the current width. Switching it off makes
        // Follow() return at its first check, and the change is still reported.
        Follow(true);
      } else if (id != kPrintTitle) {
        // Commands from other controls are offered to the parent as a possible cancel and
        // otherwise go to the base dialog, without counting as a change. The title box skips this
        // branch, as it needs nothing but the notice.
        if (ForwardCancelToParent(window, wParam)) return TRUE;
        break;
      }
      Changed();
      return TRUE;
    }
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

AnimLayoutPage::AnimLayoutPage()
    : LayoutPage(kTemplate), m_perRow(kLeastPerRow, kMostPerRow, kDefaultPerRow, 0, 0, 1, 10, 0) {}

void AnimLayoutPage::Load(const DocAnimationType& type) {
  m_type = type;
  if (GetHandle()) Show();
}

void AnimLayoutPage::Show() {
  const HWND window = GetHandle();
  m_updating = true;
  const DocTypeLayout& layout = m_type.layout;
  Check(window, kFrameInformation, layout.layoutFlagA != 0);
  // Here layoutValueB is the number per row, and layoutFlagA above is the frame information box,
  // not the aspect choice it stands for on the bitmap page.
  m_perRow.SetValue(layout.layoutValueB, FALSE);
  ShowLength(m_horizontal, layout.firstUnit, layout.firstLength);
  ShowLength(m_vertical, layout.secondUnit, layout.secondLength);
  m_updating = false;
}

void AnimLayoutPage::Save(DocAnimationType& type) const {
  const HWND window = GetHandle();
  // As on the bitmap page, the record is left alone when there is no window.
  if (!window) return;
  DocTypeLayout& layout = type.layout;
  layout.layoutFlagA = Checked(window, kFrameInformation) ? 1 : 0;
  layout.layoutValueB = static_cast<uint32_t>(m_perRow.GetValue());
  ReadLength(m_horizontal, layout.firstUnit, layout.firstLength);
  ReadLength(m_vertical, layout.secondUnit, layout.secondLength);
}

INT_PTR AnimLayoutPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      m_perRow.CreateInPlace(kPerRow, window, kFieldStyle | WS_BORDER);
      CreateLength(m_horizontal, window, kHorizontal);
      CreateLength(m_vertical, window, kVertical);
      // Needs the three fields created above, and shows the record that an earlier Load() may have
      // left.
      Show();
      return TRUE;
    case WM_NOTIFY:
      // The sender is not checked, because no field on this page depends on another; Changed()
      // itself ignores notices that arrive while Show() is filling the fields.
      Changed();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kFrameInformation && HIWORD(wParam) == BN_CLICKED) {
        Changed();
        return TRUE;
      }
      if (ForwardCancelToParent(window, wParam)) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
