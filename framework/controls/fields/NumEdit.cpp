/*
 * Runs a value field as a host window around either an edit with an up-down control or a static
 * text. m_value is the master: Display formats it into the child, and ApplyText parses the child's
 * text back, steps, clamps, redisplays and notifies the parent. Typing only sets m_edited through
 * EN_CHANGE; the text is taken over when the edit loses focus, when an arrow is pressed or when
 * Commit is called. Setters change the state without notifying the parent.
 */
#include "framework/controls/fields/NumEdit.h"

#include <algorithm>

#include "framework/controls/fields/ParentNotify.h"
#include "framework/controls/fields/FieldHelp.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/core/dialogs/Dialog.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {
constexpr DWORD kFieldStyle = 0x52030000;  // WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP
constexpr UINT kIndeterminateText = 28313;
constexpr UINT kChanged = static_cast<UINT>(-1);
}  // namespace

NumEdit::NumEdit(double minimum, double maximum, double value, uint32_t formatCode, int decimals, double smallStep,
                 double largeStep, uint32_t flags)
    : m_minimum(minimum),
      m_maximum(maximum),
      m_value(value),
      m_smallStep(smallStep),
      m_largeStep(largeStep),
      m_decimals(decimals),
      m_formatCode(formatCode),
      m_flags(flags) {}

// The window goes while m_edit and this class's overrides still exist; in the base destructor both
// would be gone.
NumEdit::~NumEdit() { Destroy(); }

Status NumEdit::Create(int x, int y, int width, int height, HWND parent, DWORD editStyle, UINT controlId) {
  // Stored before the window is made, because OnCreate builds the edit from it.
  m_editStyle = editStyle;
  return Window::Create("Pavix.NoRedrawVH", "", kFieldStyle, 0, x, y, width, height, parent, nullptr, controlId);
}

Status NumEdit::CreateInPlace(UINT controlId, HWND dialog, DWORD editStyle) {
  return CreateOverPlaceholder(dialog, controlId, *this, [&](int x, int y, int width, int height) {
    return Create(x, y, width, height, dialog, editStyle, controlId);
  });
}

LRESULT NumEdit::OnCreate(HWND window, CREATESTRUCTA* create) {
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (m_flags & kDisplayOnly) {
    // Starting at -10 with the full width pulls the right edge in: in a field 100 wide the text
    // ends at 90.
    m_static = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_RIGHT, -10, 5, create->cx, create->cy,
                               window, HMENU(), create->hInstance, nullptr);
    if (!m_static) {
      // -1 in answer to WM_CREATE makes the window's creation fail.
      return -1;
    }
    SendMessageA(m_static, WM_SETFONT, static_cast<WPARAM>(font.value), 0);
  } else {
    if (m_edit.Create("EDIT", "", m_editStyle | WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, 0, 0, create->cx, create->cy,
                      window, nullptr, 0) != 0) {
      return -1;
    }
    m_edit.SetFilter(m_formatCode);
    m_edit.SetHook(this);
    m_upDown = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0,
                               0, window, HMENU(), create->hInstance, nullptr);
    if (!m_upDown) {
      return -1;
    }
    // With UDS_ALIGNRIGHT the buddy edit gives up room at its right edge for the arrows, so the
    // edit must exist first.
    SendMessageA(m_upDown, UDM_SETBUDDY, static_cast<WPARAM>(m_edit.GetHandle().value), 0);
    // The up-down's position carries no value; only the iDelta of its UDN_DELTAPOS is used. The
    // maximum 2 lies above the minimum 0, so the up arrow gives a positive delta.
    SendMessageA(m_upDown, UDM_SETRANGE, 0, MAKELPARAM(2, 0));
    SendMessageA(m_upDown, UDM_SETPOS, 0, 1);
    SendMessageA(m_edit.GetHandle(), WM_SETFONT, static_cast<WPARAM>(font.value), 0);
  }
  Display();
  return 0;
}

// By default nothing is handled here, so messages go on to the key filter; a derived field can
// override this.
BOOL NumEdit::OnEditMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return 0; }

// std::clamp needs its upper bound not below the lower one; with a minimum of 5 and a maximum of 3
// every value becomes 5.
double NumEdit::Clamp(double value) const { return std::clamp(value, m_minimum, std::max(m_minimum, m_maximum)); }

void NumEdit::Display() {
  const HWND target = (m_flags & kDisplayOnly) ? m_static : m_edit.GetHandle();
  // Before the window exists there is nothing to show, so setters may be called early; OnCreate
  // displays the state they left.
  if (!target) {
    return;
  }
  String text;
  // An indeterminate value shows as a resource text in the static form and as an empty edit in the
  // normal one.
  if (m_indeterminate) {
    if (m_flags & kDisplayOnly) {
      text.LoadString(kIndeterminateText);
    }
  } else {
    FormatNumber(text, m_value, m_formatCode, m_decimals);
  }
  // SetWindowTextA raises EN_CHANGE before it returns; the flag keeps WindowProc from taking that
  // for typing.
  m_displaying = 1;
  SetWindowTextA(target, text.c_str());
  m_displaying = 0;
}

void NumEdit::SetValue(double value, BOOL noClamp) {
  // An indeterminate field stays so here: only typing or SetIndeterminate ends that state.
  m_value = noClamp ? value : Clamp(value);
  Display();
}

void NumEdit::SetRange(double minimum, double maximum, int decimals) {
  // The current value is neither clamped nor redrawn; the new limits count from the next clamping
  // SetValue or ApplyText.
  m_minimum = minimum;
  m_maximum = maximum;
  m_decimals = decimals;
}

void NumEdit::SetFormat(uint32_t formatCode, BOOL redisplay) {
  m_formatCode = formatCode;
  m_edit.SetFilter(formatCode);
  if (redisplay) {
    Display();
  }
}

void NumEdit::SetReadOnly(BOOL readOnly, BOOL redisplay) {
  m_readOnly = readOnly ? 1 : 0;
  if (m_edit.GetHandle()) SendMessageA(m_edit.GetHandle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  // The arrows work only when the field is both enabled and writable; WM_ENABLE keeps the same
  // rule.
  if (m_upDown) EnableWindow(m_upDown, !readOnly && IsWindowEnabled(GetHandle()));
  if (redisplay) Display();
}

void NumEdit::SetIndeterminate(BOOL indeterminate, BOOL redisplay) {
  m_indeterminate = indeterminate ? 1 : 0;
  if (redisplay) {
    Display();
  }
}

void NumEdit::Commit() {
  // Without typing the text is not read back, since it may hold fewer digits than the value:
  // 1.23456 shown as 1.23 would otherwise become 1.23 on a mere visit.
  if (m_edited) {
    ApplyText(0);
  }
}

void NumEdit::ApplyText(int steps) {
  const HWND source = (m_flags & kDisplayOnly) ? m_static : m_edit.GetHandle();
  char text[256] = {};
  GetWindowTextA(source, text, sizeof text);
  // Starting from m_value keeps it when ParseNumber refuses the kind and writes nothing.
  double value = m_value;
  ParseNumber(text, &value, m_formatCode);
  if (steps == 1 || steps == -1) {
    value += steps * m_smallStep;
  } else if (steps != 0) {
    // Beyond ±1 only the sign counts: with 10 in the text and a large step of 4, a delta of -5
    // gives 6. Steps are in the value's own unit, which need not be the unit shown.
    value += (steps > 0 ? 1 : -1) * m_largeStep;
  }
  m_value = Clamp(value);
  // Cleared before the parent is told, so a focus change made in its handler does not commit a
  // second time.
  m_edited = 0;
  Display();
  if (!(m_flags & kDisplayOnly)) {
    NotifyParentOf(GetHandle(), kChanged);
  }
}

LRESULT NumEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool normal = !(m_flags & kDisplayOnly);
  switch (message) {
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (normal && header->code == UDN_DELTAPOS) {
        if (!m_indeterminate && !m_readOnly) {
          // Stepping applies the text first, so a number typed but not yet committed is the one
          // stepped from. A held arrow sends deltas beyond 1, which take the large step.
          ApplyText(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        }
        return 0;
      }
      break;
    }
    case WM_ENABLE:
      if (normal) {
        EnableWindow(m_edit.GetHandle(), static_cast<BOOL>(wParam));
        EnableWindow(m_upDown, wParam && !m_readOnly);
      }
      return 0;
    case WM_SETFOCUS:
      if (normal) {
        // The host is the tab stop, so it hands the focus on and selects the whole text for
        // overtyping.
        SetFocus(m_edit.GetHandle());
        SendMessageA(m_edit.GetHandle(), EM_SETSEL, 0, -1);
      }
      return 0;
    case WM_COMMAND:
      if (normal && HWND(static_cast<uint32_t>(lParam)) == m_edit.GetHandle()) {
        switch (HIWORD(wParam)) {
          case EN_KILLFOCUS:
            Commit();
            return 1;
          case EN_SETFOCUS:
            // Only typing done during this stay in the edit counts for Commit.
            m_edited = 0;
            return 0;
          case EN_CHANGE:
            if (!m_displaying) {
              // The first typed change turns an indeterminate field into one with a value.
              m_indeterminate = 0;
              m_edited = 1;
            }
            return 0;
          default:
            break;
        }
      }
      break;
    case WM_HELP:
    case MsgContextHelp:
      return ForwardFieldHelp(window, message);
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
