/*
 * Stacks the layer list over the attributes pane and lets a splitter share the height between
 * them. OnInitDialog creates both windows before handing them to the splitter, then places the
 * bar. Later mouse messages go to the splitter's handler first, and its layout message leads back
 * to Relayout.
 */
#include "panels/dock/LayersPanel.h"

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/Placeholder.h"
#include "platform/gdi.h"

namespace {
constexpr DWORD kListStyle = 0x50010000;
constexpr uint32_t kSplitterFlags = 10;
constexpr int32_t kNoStoredPosition = -1;
}  // namespace

LayersPanel::LayersPanel(LayerAttributesSubmitter& submitter)
    : DockPanel(kIcon), m_pane(m_list, submitter), m_splitter(0, kSplitterFlags), m_splitterMouse(m_splitter) {}

void LayersPanel::UpdateControls() {
  // The pane may not have a window yet when this is called, so its handle is tested first.
  if (!m_list.ShownWindow() && m_pane.GetHandle()) m_pane.Clear();
}

BOOL LayersPanel::OnInitDialog() {
  const HWND panel = GetHandle();
  m_pane.Create(panel);
  CreateOverPlaceholder(panel, kListPlaceholder, m_list, [&](int x, int y, int width, int height) {
    return m_list.Create(this, this, kListStyle, x, y, width, height, kListPlaceholder);
  });
  if (m_list.GetHandle()) {
    SetWindowLongPtrA(m_list.GetHandle(), GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    SendMessageA(m_list.GetHandle(), WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), 0);
  }
  m_splitter.SetLimits(static_cast<int32_t>(Preferences().CtlLayer_MinHeight), 0x7FFFFFFF);
  m_splitter.SetPanes(m_list.GetHandle(), m_pane.GetHandle());
  RECT client{}, pane{};
  ::GetClientRect(panel, &client);
  ::GetWindowRect(m_pane.GetHandle(), &pane);
  // The default place gives the pane its designed height at the bottom: with a client height of
  // 600 and a pane of 200 the bar goes to 400. A stored position then overrides it.
  m_splitter.SetPos(panel, client.bottom - (pane.bottom - pane.top), true);
  const int32_t stored = Preferences().CtlLayer_SplitterPos;
  if (stored != kNoStoredPosition) m_splitter.SetPos(panel, stored, true);
  Relayout();
  return 0;
}

void LayersPanel::Relayout() {
  const HWND panel = GetHandle();
  m_splitter.SetPos(panel, m_splitter.GetPos(panel), true);
  m_splitter.Layout(panel);
  InvalidateRect(panel, nullptr, TRUE);
}

void LayersPanel::SaveState() {
  Preferences().CtlLayer_SplitterPos = m_splitter.GetPos(GetHandle());
  DockPanel::SaveState();
}

INT_PTR LayersPanel::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The splitter has no panes until OnInitDialog has run, so WM_INITDIALOG bypasses it.
  if (message != WM_INITDIALOG && m_splitterMouse.OnMessage(window, message, wParam, lParam, &result)) return TRUE;
  if (message == Splitter::kMsgLayout) {
    Relayout();
    return TRUE;
  }
  return DockPanel::DialogProc(window, message, wParam, lParam);
}
