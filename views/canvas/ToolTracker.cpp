/*
 * Turns mouse messages on the canvas into tool strokes, colour picks, zooms or the context menu,
 * as the preferences assign the buttons. OnMouse remembers the action of the press and matches the
 * release against it. A stroke runs from BeginStroke, which captures the tool set onto the
 * canvas's surface, through MoveStroke to EndStroke, which releases it. Its steps are not drawn
 * here but submitted as down, move and up commands to the frame's processor. Some tools hold the
 * down step back until the pointer has really moved, so a plain click can mean something else.
 */
#include "views/canvas/ToolTracker.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/WindowClass.h"
#include "operations/commands/CmdCalls.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "platform/dialogs.h"
#include "views/actions/PickZoomActions.h"
#include "views/canvas/DrBmpWin.h"
#include "views/frame/MainViewFrame.h"

namespace {

// Bits of a tool's first flag word: the down step waits for a drag when the tool draws or when it
// selects.
constexpr uint32_t kDefersDrawing = 1;
constexpr uint32_t kDefersSelecting = 2;
// Bits of the second flag word: the filters the tool cannot work without.
constexpr uint32_t kNeedsOutline = 1;
constexpr uint32_t kNeedsFill = 2;
constexpr uint32_t kDrawCategory = 0x100;
constexpr uint32_t kSelectCategory = 0x200;
// Added to the key flags of a stroke made by a double click, to tell its button; the left button
// adds nothing.
constexpr uint32_t kMiddleStroke = 0x100000;
constexpr uint32_t kRightStroke = 0x200000;
constexpr uint32_t kToolBoxFirstId = 16403;
constexpr UINT kNoToolCursor = 1134;
constexpr uint32_t kPreciseCursor = 0x20000;

enum class Button { kLeft, kRight, kMiddle, kNone };

// Relies on Windows numbering down, up and double click of a button consecutively. Moves and other
// messages give kNone.
Button ButtonOf(UINT message) {
  if (message >= WM_LBUTTONDOWN && message <= WM_LBUTTONDBLCLK) return Button::kLeft;
  if (message >= WM_RBUTTONDOWN && message <= WM_RBUTTONDBLCLK) return Button::kRight;
  if (message >= WM_MBUTTONDOWN && message <= WM_MBUTTONDBLCLK) return Button::kMiddle;
  return Button::kNone;
}

bool IsDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}
bool IsUp(UINT message) { return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP; }
bool IsDoubleClick(UINT message) {
  return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

uint32_t StrokeButtonOf(UINT message) {
  const Button button = ButtonOf(message);
  return button == Button::kRight ? kRightStroke : button == Button::kMiddle ? kMiddleStroke : 0;
}

// Action 1 keeps the colours, action 2 exchanges outline and fill.
uint32_t ColourModeOf(uint32_t action) { return action == kActionStroke ? 0x10000 : 1; }

ToolSetHost* Tools() {
  ViewFrame* frame = MainViewFrame();
  return frame ? &frame->GetToolSetHost() : nullptr;
}

}  // namespace

// A tool that takes all buttons overrides the preferences. A preference value above kActionMenu
// counts as no action.
uint32_t ToolTracker::ButtonAction(UINT message) const {
  uint32_t flags[2] = {0, 0};
  if (ToolFlags(flags) && (flags[0] & kToolTakesAllButtons)) return kActionStroke;
  const FrameSettings& prefs = Preferences();
  uint32_t action = kActionNone;
  switch (ButtonOf(message)) {
    case Button::kLeft: action = prefs.DrBmpWin_MouseAction_LButton; break;
    case Button::kRight: action = prefs.DrBmpWin_MouseAction_RButton; break;
    case Button::kMiddle: action = prefs.DrBmpWin_MouseAction_MButton; break;
    case Button::kNone: break;
  }
  return action <= kActionMenu ? action : kActionNone;
}

// The array is filled by the tool alone, so callers zero it first and may then treat a failure as
// no flags set.
bool ToolTracker::ToolFlags(uint32_t flags[2]) const {
  ToolSetHost* tools = Tools();
  if (!tools) return false;
  ITool* tool = tools->CurrentChoice().toolInstance.get();
  return tool && tool->GetToolFlags(flags) == S_OK;
}

// Returns 0 or the id of the string that explains the problem. The order decides the message: with
// neither filter chosen, a tool that needs an outline reports that, another one reports that
// either is required. With both chosen the tool itself is not looked at, so SetToolCursor tests
// for a missing tool separately.
uint32_t ToolTracker::ToolProblem() const {
  ToolSetHost* tools = Tools();
  if (!tools) return kNoValidTool;
  const ToolChoice& choice = tools->CurrentChoice();
  const bool outline = choice.outlineFilter != ToolChoice::kNone;
  const bool fill = choice.fillFilter != ToolChoice::kNone;
  if (outline && fill) return 0;
  uint32_t flags[2] = {0, 0};
  if (!ToolFlags(flags)) return kNoValidTool;
  if (!outline && (flags[1] & kNeedsOutline)) return kOutlineRequired;
  if (!outline && !fill) return kOutlineOrFillRequired;
  if (!fill && (flags[1] & kNeedsFill)) return kFillRequired;
  if (!fill && choice.toolMode == kSelectCategory && !Preferences().View_UseSelectionBrush) {
    return kSelectionFillRequired;
  }
  return 0;
}

uint32_t ToolTracker::KeyFlagsNow() {
  uint32_t keys = 0;
  const struct {
    int key;
    uint32_t flag;
  } table[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_SHIFT, MK_SHIFT},
               {VK_CONTROL, MK_CONTROL}, {VK_MBUTTON, MK_MBUTTON}, {VK_MENU, kKeyAlt}};
  for (const auto& entry : table) {
    // A negative state means the key is down. Alt has no bit among the mouse message flags and
    // gets one of its own.
    if (GetKeyState(entry.key) < 0) keys |= entry.flag;
  }
  return keys;
}

// The arrow remains for hits outside the client area (1 is HTCLIENT), while the context menu is
// open, and when the tool gives no cursor.
void ToolTracker::SetToolCursor(uint32_t hit) {
  HCURSOR cursor = LoadCursorA(HINSTANCE(), IDC_ARROW);
  if (hit == 1 && !m_inContextMenu) {
    ITool* tool = Tools() ? Tools()->CurrentChoice().toolInstance.get() : nullptr;
    const FrameSettings& prefs = Preferences();
    if (ToolProblem() != 0 || !tool) {
      cursor = LoadModuleCursor(kNoToolCursor);
    } else if (m_strokeState != kNoStroke && prefs.DrBmpWin_HideMouseWhileDragging) {
      cursor = HCURSOR();
    } else {
      const uint32_t keys = KeyFlagsNow();
      uint32_t flags = keys | (prefs.DrBmpWin_PreciseMouseCursor ? kPreciseCursor : 0);
      const RefPtr<ToolSet>& tools = m_canvas.Surface().Tools();
      // During a stroke the mode captured at the press counts, so keys pressed or let go later do
      // not change the cursor. Otherwise the keys held now decide, subtract before add as in
      // CaptureToolSet.
      const uint32_t combine = m_strokeState != kNoStroke && tools ? tools->selectionCombineMode
                               : (keys & prefs.Selection_Draw_Subtract) != 0 ? kCombineSubtract
                               : (keys & prefs.Selection_Draw_Add) != 0      ? kCombineAdd
                                                                             : kCombineReplace;
      if (combine == kCombineAdd) flags |= kAddToSelection;
      if (combine == kCombineSubtract) flags |= kSubtractFromSelection;
      if (prefs.View_EraserMode) flags |= kEraserStroke;
      const POINT image = m_canvas.View().ClientToImage(m_hoverPoint);
      HCURSOR answered = HCURSOR();
      if (SUCCEEDED(tool->GetCursor(&m_canvas.Surface(), m_canvas.CanvasViewTable(), &image, &m_hoverPoint, flags,
                                    Tools()->CurrentChoice().toolMode, &answered))) {
        cursor = answered;
      }
    }
  }
  SetCursor(cursor);
}

uint32_t ToolTracker::CheckTool() {
  const uint32_t problem = ToolProblem();
  if (problem == 0) return 0;
  String text;
  text.LoadString(problem);
  // The box ids run in two stretches: kNoValidTool gives 16403 and kFillRequired 16406, and the
  // problems after each count on from there.
  const uint32_t boxId = problem < kFillRequired ? kToolBoxFirstId + (problem - kNoValidTool)
                                                  : kToolBoxFirstId + 3 + (problem - kFillRequired);
  if (AppServices* services = AppServices::Get()) {
    services->ShowMessageBox(m_canvas.GetHandle(), text.c_str(), services->GetTitle().c_str(), MB_ICONEXCLAMATION,
                             kMsgBoxCentre | kMsgBoxRemember, boxId);
    if (HWND main = services->GetMainWnd()) SetFocus(main);
  }
  return problem;
}

void ToolTracker::Submit(int32_t code, POINT client, uint32_t keys) {
  ViewFrame* frame = MainViewFrame();
  if (!frame) return;
  // Converted with the view as it is now, so after a scroll in the middle of a stroke the same
  // client point gives another image point.
  const POINT image = m_canvas.View().ClientToImage(client);
  MDIChildWin* active = frame->GetActiveChild();
  // The active window's document comes first, then the canvas owner's; with neither the command is
  // bound to no particular document.
  Doc* document = active && active->GetDoc() ? active->GetDoc() : m_canvas.Owner() ? m_canvas.Owner()->GetDoc() : nullptr;
  CmdRecord record = MakeCommand(code, document ? static_cast<int32_t>(document->GetId()) : kCmdAnyKey);
  frame->GetCommandProcessor().Execute(&record, 3, static_cast<int32_t>(image.x), static_cast<int32_t>(image.y),
                                       keys);
}

// The down step goes out at the press point even if the pointer has moved on since. The state is
// set first, so it already reads active while the command runs.
void ToolTracker::StartStroke(uint32_t keys) {
  m_strokeState = kStrokeActive;
  Submit(kCmdStrokeDown, m_startPoint, keys | m_doubleClickButton);
}

// The tool host is used without a null check: BeginStroke calls CheckTool first, which stops a
// stroke when there is no host.
void ToolTracker::CaptureToolSet(uint32_t colourMode, uint32_t keys) {
  ToolSetHost* host = Tools();
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(*host);
  // Low half-word: the outline's colour, high half-word: the fill's (0 outline, 1 fill, 2 background).
  const ColorValue colours[3] = {tools->outline, tools->fill, tools->background};
  // The colours were copied beforehand, so an exchange does not read one already overwritten. Mode
  // 0x10000 picks 0 and 1 and leaves both as they are; mode 1 picks 1 and 0 and swaps them. Larger
  // indexes end at the background.
  tools->outline = colours[std::min<uint32_t>(colourMode & 0xFFFF, 2)];
  tools->fill = colours[std::min<uint32_t>(colourMode >> 16, 2)];
  const FrameSettings& prefs = Preferences();
  m_alwaysAdd = false;
  if (tools->toolMode == kSelectCategory && (keys & prefs.Selection_Draw_Subtract) != 0) {
    tools->selectionCombineMode = kCombineSubtract;
  } else if (tools->toolMode == kSelectCategory && (keys & prefs.Selection_Draw_Add) != 0) {
    tools->selectionCombineMode = kCombineAdd;
  } else if (prefs.Selection_AlwaysAdd) {
    tools->selectionCombineMode = kCombineAdd;
    // Remembers that adding came from the preference and not from a held key, which EndStroke
    // treats differently.
    m_alwaysAdd = true;
  } else {
    tools->selectionCombineMode = kCombineReplace;
  }
  m_canvas.Surface().SetToolSet(tools);
}

void ToolTracker::ReleaseToolSet() { m_canvas.Surface().SetToolSet(RefPtr<ToolSet>()); }

// FALSE means the tool cannot be used, and the user has been told. A stroke already running is
// left alone and gives TRUE.
BOOL ToolTracker::BeginStroke(HWND, int x, int y, uint32_t keys, uint32_t colourMode) {
  if (CheckTool() != 0) return FALSE;
  if (m_strokeState != kNoStroke) return TRUE;
  m_startPoint = m_lastPoint = POINT{x, y};
  CaptureToolSet(colourMode, keys);
  uint32_t flags[2] = {0, 0};
  // The result may be ignored: flags left at zero mean the stroke starts at once.
  ToolFlags(flags);
  const uint32_t mode = Tools()->CurrentChoice().toolMode;
  const bool defers = (mode == kDrawCategory && (flags[0] & kDefersDrawing)) ||
                      (mode == kSelectCategory && (flags[0] & kDefersSelecting));
  if (defers) {
    m_strokeState = kStrokePending;
  } else {
    StartStroke(keys);
  }
  return TRUE;
}

void ToolTracker::MoveStroke(int x, int y, uint32_t keys) {
  if (m_strokeState == kStrokePending) {
    // A click wobbles: within -2 .. +1 of the press the stroke waits.
    if (x >= m_startPoint.x - 2 && x < m_startPoint.x + 2 && y >= m_startPoint.y - 2 && y < m_startPoint.y + 2) return;
    // The down step is followed by this same move, so nothing of the path is lost: pressed at x =
    // 50, a move to 51 waits, and one to 52 sends down at 50, then move to 52.
    StartStroke(keys);
  }
  m_lastPoint = POINT{x, y};
  // The state is tested again because moves also arrive after a press whose stroke was refused,
  // and because the down command may have dropped the stroke.
  if (m_strokeState != kNoStroke) Submit(kCmdStrokeMove, m_lastPoint, keys | m_doubleClickButton);
  // The caret follows the stroke's snapped point.
  if (m_caretShown && m_caret.window) {
    MoveCaretTo(m_canvas.View().ClientToImageTopDown(m_lastPoint));
  }
}

void ToolTracker::EndStroke(int x, int y, uint32_t keys, bool cancel) {
  m_lastPoint = POINT{x, y};
  const uint32_t state = m_strokeState;
  // Cleared before the up step is submitted, so whatever that command sets off finds no stroke
  // running. The tool set goes last, since the up step and the click test below still need it.
  m_strokeState = kNoStroke;
  m_keyDrag = false;
  if (state == kStrokeActive) {
    Submit(kCmdStrokeUp, m_lastPoint, keys | m_doubleClickButton | (cancel ? kStrokeCancelled : 0));
    if (cancel) {
      m_canvas.ClearOverlay();
      InvalidateRect(m_canvas.GetHandle(), nullptr, FALSE);
    }
  } else if (state == kStrokePending && !cancel) {
    // A selection tool's click without a drag drops the selection it would replace.
    const RefPtr<ToolSet>& tools = m_canvas.Surface().Tools();
    // Adding by preference still counts as replacing here, so a plain click deselects. With the
    // add or subtract key held at the press, the click leaves the selection as it is.
    const bool replaces = tools && (tools->selectionCombineMode == kCombineReplace ||
                                    (tools->selectionCombineMode == kCombineAdd && m_alwaysAdd));
    if (tools && tools->toolMode == kSelectCategory && tools->tool != ToolChoice::kNone && replaces) {
      SubmitDeselect();
    }
  }
  ReleaseToolSet();
}

// Ends the stroke without submitting an up step, unlike EndStroke.
void ToolTracker::DropStroke() {
  m_strokeState = kNoStroke;
  m_action = kActionNone;
  ReleaseToolSet();
}

void ToolTracker::SubmitDeselect() {
  ViewFrame* frame = MainViewFrame();
  MDIChildWin* owner = m_canvas.Owner();
  if (!frame) return;
  const int32_t id = owner && owner->GetDoc() ? static_cast<int32_t>(owner->GetDoc()->GetId()) : kCmdAnyKey;
  CmdRecord record = MakeCommand(kCmdDeselect, id);
  frame->GetCommandProcessor().Execute(&record, 1, uint32_t{0});
}

void ToolTracker::CancelStroke(HWND) {
  if (m_strokeState == kNoStroke || (m_action != kActionStroke && m_action != kActionStrokeSwapped && !m_keyDrag)) {
    return;
  }
  // The up step carries client point 0, 0 and the cancel flag, so its position means nothing.
  // m_action stays set until the button is released; moves until then submit nothing.
  EndStroke(0, 0, 0, true);
}

void ToolTracker::PickColor(UINT message, int x, int y, uint32_t keys) {
  // Opaque black is the colour used if the read leaves the value untouched.
  ColorValue color = ColorValue::From32(0xFF000000);
  m_canvas.GetPixelAtClientPoint(x, y, &color);
  DoColorPickAction(FindColorPickAction(Preferences().DrBmpWin_PickColorTable, message, keys), color);
}

void ToolTracker::ZoomAt(UINT message, int x, int y, uint32_t keys) {
  const POINT image = m_canvas.View().ClientToImageTopDown(POINT{x, y});
  DoZoomAction(FindZoomAction(Preferences().DrBmpWin_ZoomActionTable, message, keys), image.x, image.y);
}

// The canvas passes itself in while it is still being constructed, so the reference may be stored
// here but not used.
ToolTracker::ToolTracker(DrBmpWin& canvas)
    : m_canvas(canvas),
      m_caretShown(Preferences().View_Cursor_Show != 0 ? 1 : 0),
      m_savedCaretMode(m_caretShown) {}

BOOL ToolTracker::OnMouse(HWND window, UINT message, int x, int y, uint32_t keys) {
  const uint32_t action = ButtonAction(message);
  if (IsDown(message)) {
    // Another button can pick or zoom in the middle of a stroke. m_action is not changed, so the
    // stroke goes on and its own release still matches.
    if (m_strokeState != kNoStroke) {
      if (action == kActionPick) PickColor(message, x, y, keys);
      if (action == kActionZoom) ZoomAt(message, x, y, keys);
      return TRUE;
    }
    SetFocus(window);
    m_action = action;
    switch (action) {
      case kActionStroke:
      case kActionStrokeSwapped: {
        m_strokeButton = StrokeButtonOf(message);
        const BOOL started = BeginStroke(window, x, y, keys, ColourModeOf(action));
        return action == kActionStroke ? started : TRUE;
      }
      case kActionPick: PickColor(message, x, y, keys); return FALSE;
      case kActionZoom: ZoomAt(message, x, y, keys); return FALSE;
      case kActionMenu: return TRUE;
      default: return FALSE;
    }
  }
  if (message == WM_MOUSEMOVE) {
    // Kept for SetToolCursor, which gets no mouse position of its own.
    m_hoverPoint = POINT{x, y};
    if (m_action == kActionStroke || m_action == kActionStrokeSwapped) {
      MoveStroke(x, y, keys);
    } else if (!m_caretShown || Preferences().DrBmpWin_StatusBar_InfoFlags == 1) {
      RefreshCursorStatus();
    }
    return TRUE;
  }
  if (IsUp(message)) {
    // A release whose action differs from the press's ends nothing. This also passes over the
    // release after a double click, which set no m_action.
    if (action != m_action) return TRUE;
    if (action == kActionStroke || action == kActionStrokeSwapped) EndStroke(x, y, keys, false);
    if (action == kActionMenu) {
      POINT screen{x, y};
      ClientToScreen(window, &screen);
      // SendMessageA returns after the message has been handled, so the flag covers that whole
      // time and SetToolCursor keeps the arrow.
      m_inContextMenu = true;
      SendMessageA(window, WM_CONTEXTMENU, static_cast<WPARAM>(window.raw()), MAKELPARAM(screen.x, screen.y));
      m_inContextMenu = false;
    }
    m_action = kActionNone;
    return TRUE;
  }
  if (IsDoubleClick(message)) {
    // Windows sends the double click in place of the second press, so the whole stroke is made
    // within this one message, with the button in the flags of each step.
    m_doubleClickButton = StrokeButtonOf(message);
    if (action == kActionStroke || action == kActionStrokeSwapped) {
      m_strokeButton = StrokeButtonOf(message);
      if (BeginStroke(window, x, y, keys, ColourModeOf(action))) {
        // The pointer has not moved, so a tool that waits for a drag must be started by hand;
        // otherwise EndStroke would take this for a plain click.
        if (m_strokeState == kStrokePending) StartStroke(keys);
        MoveStroke(x, y, keys);
        EndStroke(x, y, keys, false);
      }
    } else if (action == kActionPick) {
      PickColor(message, x, y, keys);
    } else if (action == kActionZoom) {
      ZoomAt(message, x, y, keys);
    }
    m_doubleClickButton = 0;
    return TRUE;
  }
  return FALSE;
}
