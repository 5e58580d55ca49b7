/*
 * Keeps a colour well and its text line in step and passes the user's actions on to the parent
 * window. A colour comes in through SetColor or from the well's own change notification, and both
 * ways end in UpdateText, which reads the colour back from the well. The menu button's messages go
 * to the parent, which does the actual work.
 */
#include "panels/colors/ColorInfoPane.h"

#include "app/preferences/FrameSettings.h"
#include "platform/notify.h"
#include "pluginhost/host/ColorText.h"

namespace {
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
constexpr int kTextLimit = 260;
}  // namespace

void SetDlgItemTextIfChanged(HWND dialog, int controlId, const char* text) {
  // The call below copies at most 259 characters and a terminator, so a longer text always
  // compares as different and is set again.
  char now[kTextLimit + 1] = {};
  GetDlgItemTextA(dialog, controlId, now, kTextLimit);
  if (String(now) != String(text)) SetDlgItemTextA(dialog, controlId, text);
}

void ColorInfoPane::SetColor(const ColorValue* color) {
  if (color) {
    m_well.SetColor(*color, FALSE);
    m_well.SetMode(CtlSwatch::kModeColor, FALSE);
  } else {
    m_well.SetMode(CtlSwatch::kModeNone, FALSE);
  }
  // Before the dialog exists there is no window to paint. UpdateWindow paints at once, without
  // waiting for the message loop.
  if (m_well.GetHandle()) {
    InvalidateRect(m_well.GetHandle(), nullptr, FALSE);
    UpdateWindow(m_well.GetHandle());
  }
  UpdateText();
}

void ColorInfoPane::UpdateText() {
  if (!GetHandle()) return;
  const FrameSettings& settings = Preferences();
  // The mode decides, not the stored colour, since clearing the pane changes only the mode.
  const ColorValue* shown = m_well.GetMode() == CtlSwatch::kModeNone ? nullptr : &m_well.GetColor();
  String text;
  FormatColorText(shown, text, settings.Colors_Display_Type, settings.Colors_Display_Format,
                  static_cast<int>(settings.Colors_Display_DecimalPlaces));
  SetDlgItemTextIfChanged(GetHandle(), kText, text.c_str());
}

INT_PTR ColorInfoPane::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      m_well.CreateInPlace(window, kWell, WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE);
      // Creation starts without a colour, so one set earlier is not shown.
      m_well.SetMode(CtlSwatch::kModeNone, FALSE);
      m_button.LoadMenu(m_menuId);
      m_button.CreateInPlace(window, kMenuButton, kButtonStyle);
      m_button.SetImage(m_bitmapId, FALSE);
      String tip;
      tip.LoadString(kTooltip);
      m_button.SetTooltip(tip.c_str());
      const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
      SendDlgItemMessageA(window, kText, WM_SETFONT, static_cast<WPARAM>(font.value), 0);
      UpdateText();
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kWell && header->code == kSwatchColorChanged) {
        UpdateText();
        // The parent gets a notification from the pane under the pane's own control id, not the
        // well's. A local header is enough because SendMessage returns after the parent has
        // handled it.
        NMHDR own{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), static_cast<UINT>(-1)};
        SendMessageA(GetParent(window), WM_NOTIFY, own.idFrom, reinterpret_cast<LPARAM>(&own));
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      SendMessageA(GetParent(window), message, wParam, lParam);
      return TRUE;
    case MsgMenuButtonCommandState:
      // A dialog procedure's return value only says that the message was handled; the parent's
      // answer has to travel in DWLP_MSGRESULT.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, SendMessageA(GetParent(window), message, wParam, lParam));
      return TRUE;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
