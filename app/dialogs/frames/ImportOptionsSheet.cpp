/*
 * Lets the user choose how inserted files become frames. Each page loads its remembered options,
 * shows them in its controls and reads them back when a button is clicked or a pane reports a
 * change. Applying a page stores its part and copies it into the sheet's m_confirmed, which
 * becomes the sheet's options when the dialog ends with OK. The pages depend on m_updating to tell
 * the code's own changes to the controls from the user's.
 */
#include "app/dialogs/frames/ImportOptionsSheet.h"

#include "framework/core/base/String.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "pluginhost/ui/panes/ValuePane.h"

namespace {

constexpr UINT kCaptions[2] = {5436, 5437};

// CheckRadioButton clears the buttons whose ids lie from first to second, so the pair must be
// passed in ascending order with no foreign button between them.
void CheckOne(HWND page, int first, int second, bool secondChosen) {
  CheckRadioButton(page, first, second, secondChosen ? second : first);
}

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

}  // namespace

InsertOptionsPage::InsertOptionsPage(UINT templateId, uint32_t kind, InsertPage page, InsertOptions* confirmed)
    : PropPage(templateId), m_kind(kind), m_page(page), m_values(LoadInsertOptions(kind)), m_confirmed(confirmed) {}

// Copies just this page's fields, so pages sharing the same confirmed options do not overwrite
// each other's part, whatever order they are applied in.
void InsertOptionsPage::OnApply() {
  Read();
  SaveInsertPage(m_kind, m_page, m_values);
  CopyInsertPage(m_page, m_values, *m_confirmed);
}

void InsertOptionsPage::Changed() {
  // Show sets controls, and a pane that reports this would lead straight back here; the flag
  // breaks that loop.
  if (m_updating) return;
  Read();
  m_updating = true;
  Show();
  m_updating = false;
}

INT_PTR InsertOptionsPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // OK and Cancel arrive as clicks too, but they are left to the base page.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
    Changed();
    return TRUE;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == kPaneChanged) {
    Changed();
    return TRUE;
  }
  return PropPage::DialogProc(window, message, wParam, lParam);
}

BOOL PPInsertMethod::OnInitPage() {
  m_delay.Create(GetHandle(), kDelayPane, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  // Without the flag a notification sent during filling would read the radio buttons before Show
  // has set them, and a remembered method of 1 would fall back to 0.
  m_updating = true;
  m_delay.SelectUnit(static_cast<int32_t>(m_values.delayUnitKind));
  m_delay.SetDelay(TimeSpan(m_values.frameDelayNs));
  Show();
  m_updating = false;
  return TRUE;
}

void PPInsertMethod::Show() {
  CheckOne(GetHandle(), kAsNewFrames, kOntoLayer, m_values.method == 1);
  CheckOne(GetHandle(), kBefore, kAfter, m_values.location == 1);
  UpdateEnabling();
}

void PPInsertMethod::Read() {
  m_values.method = Checked(GetHandle(), kOntoLayer) ? 1 : 0;
  m_values.location = Checked(GetHandle(), kAfter) ? 1 : 0;
  m_values.frameDelayNs = m_delay.GetDelay().nanoseconds;
  m_values.delayUnitKind = static_cast<uint32_t>(m_delay.GetUnitKind());
}

void PPInsertMethod::UpdateEnabling() {
  // Frames painted onto the current layer take neither a delay nor a place.
  const BOOL newFrames = m_values.method == 0 ? TRUE : FALSE;
  for (HWND control : {m_delay.GetHandle(), GetDlgItem(GetHandle(), kLocationGroup), GetDlgItem(GetHandle(), kBefore),
                       GetDlgItem(GetHandle(), kAfter)}) {
    EnableWindow(control, newFrames);
  }
}

BOOL PPInsertDimensions::OnInitPage() {
  Show();
  return TRUE;
}

void PPInsertDimensions::Show() { CheckOne(GetHandle(), kFit, kLargest, m_values.dimensions == 1); }

void PPInsertDimensions::Read() { m_values.dimensions = Checked(GetHandle(), kLargest) ? 1 : 0; }

BOOL PPInsertPlacement::OnInitPage() {
  m_anchor.Create(GetHandle(), kAnchorPane);
  m_updating = true;
  m_anchor.SetValue(m_values.anchor);
  Show();
  m_updating = false;
  return TRUE;
}

void PPInsertPlacement::Show() {
  CheckOne(GetHandle(), kPosition, kStretch, m_values.placement == 1);
  CheckDlgButton(GetHandle(), kKeepAspect, m_values.keepAspect != 0 ? BST_CHECKED : BST_UNCHECKED);
  UpdateVisibility();
}

void PPInsertPlacement::Read() {
  m_values.placement = Checked(GetHandle(), kStretch) ? 1 : 0;
  m_values.anchor = m_anchor.GetValue();
  m_values.keepAspect = Checked(GetHandle(), kKeepAspect) ? 1 : 0;
}

// The two placements swap controls: a position shows the anchor and its label, stretching shows
// the aspect box in their place.
void PPInsertPlacement::UpdateVisibility() {
  const bool position = m_values.placement == 0;
  ShowWindow(GetDlgItem(GetHandle(), kPlacementLabel), position ? SW_SHOW : SW_HIDE);
  ShowWindow(m_anchor.GetHandle(), position ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(GetHandle(), kKeepAspect), position ? SW_HIDE : SW_SHOW);
}

ImportOptionsSheet::ImportOptionsSheet(uint32_t kind)
    : PropSheet(true), m_kind(kind), m_options(DefaultInsertOptions()), m_confirmed(m_options) {}

INT_PTR ImportOptionsSheet::Run(HWND owner, uint32_t pageFlags) {
  // Both copies start again from the defaults, so a page left out by pageFlags contributes default
  // values, and after a cancel Options() gives the defaults, not the choice of an earlier run.
  m_options = DefaultInsertOptions();
  m_confirmed = m_options;
  if (pageFlags & kMethodPage) AddPage(new PPInsertMethod(m_kind, &m_confirmed), -1);
  if (pageFlags & kDimensionsPage) AddPage(new PPInsertDimensions(m_kind, &m_confirmed), -1);
  if (pageFlags & kPlacementPage) AddPage(new PPInsertPlacement(m_kind, &m_confirmed), -1);
  const INT_PTR result = DoModalAt(kTemplateId, owner, 0);
  if (result == IDOK) m_options = m_confirmed;
  return result;
}

INT_PTR ImportOptionsSheet::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = PropSheet::DialogProc(window, message, wParam, lParam);
  // The caption is set after the base has handled the message, so it replaces whatever title the
  // sheet has by then.
  if (message == WM_INITDIALOG) {
    String caption;
    caption.LoadString(kCaptions[m_kind == 1 ? 1 : 0]);
    SetWindowTextA(window, caption);
  }
  return answer;
}
