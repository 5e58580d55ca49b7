// The tool tracker's pixel caret: its life with the focus, its modes, the
// caret keys that move it over the image, and the cursor text of the tool
// pane.
#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "pluginhost/host/ColorText.h"
#include "views/canvas/DrBmpWin.h"
#include "views/canvas/ToolTracker.h"
#include "views/frame/MainViewFrame.h"

namespace {

// The ids must stay contiguous and in this order: OnKeyCommand rejects whatever lies outside the
// first and last, and hands everything from kCaretClick up to KeyButton.
constexpr UINT kCaretLeft = 14017;
constexpr UINT kCaretRight = 14018;
constexpr UINT kCaretUp = 14019;
constexpr UINT kCaretDown = 14020;
constexpr UINT kCaretPageUp = 14021;
constexpr UINT kCaretPageDown = 14022;
constexpr UINT kCaretFirstColumn = 14023;
constexpr UINT kCaretLastColumn = 14024;
constexpr UINT kCaretFirstRow = 14025;
constexpr UINT kCaretLastRow = 14026;
constexpr UINT kCaretClick = 14027;
constexpr UINT kCaretToggle = 14028;
constexpr UINT kCaretClickAdd = 14029;
constexpr UINT kCaretClickSubtract = 14030;
constexpr UINT kCaretToggleAdd = 14031;
// Both the upper bound of the id range and a command of its own: KeyButton treats it as the drag
// toggle that subtracts.
constexpr UINT kCaretLastCommand = 14032;
constexpr uint32_t kKeepColours = 0x10000;

constexpr UINT kOutsideImageText = 5390;
constexpr UINT kPointText = 5391;
constexpr uint32_t kCaretIcon = 427;
constexpr uint32_t kMouseIcon = 428;
constexpr uint32_t kNoTextIcon = 420;
constexpr int kPercentDecimals = 1;

}  // namespace

void ToolTracker::OnFocusGained(HWND window) {
  if (!m_caretShown) return;
  m_caret.Place(window, m_canvas.View());
  RefreshCursorStatus();
}

// The stroke is cancelled even when no caret is shown, since mouse strokes end with the focus too.
void ToolTracker::OnFocusLost(HWND window) {
  if (m_caretShown) {
    m_caret.Show(FALSE);
    m_caret.Destroy();
  }
  CancelStroke(window);
}

// The low two bits choose the mode and kCaretSave is a separate flag. Mode 5 turns the caret on
// and saves that; a later 0 turns it off but keeps the saved 1, so mode 2 brings it back.
void ToolTracker::SetCaretMode(uint32_t mode) {
  const uint32_t kind = mode & 3;
  const uint32_t shown = kind == kCaretRestore ? m_savedCaretMode : (kind == kCaretOn ? 1 : 0);
  // Saved before the early return below, so a mode that is already in effect can still become the
  // saved one.
  if (mode & kCaretSave) m_savedCaretMode = shown;
  if (shown == m_caretShown) return;
  m_caretShown = shown;
  HWND window = m_canvas.GetHandle();
  // Without the focus only the flag changes; OnFocusGained places the caret later.
  if (!window || GetFocus() != window) return;
  if (shown) {
    m_caret.Place(window, m_canvas.View());
    RefreshCursorStatus();
  } else {
    m_caret.Show(FALSE);
    m_caret.Destroy();
  }
}

void ToolTracker::RefreshCaret() {
  if (!m_caretShown) return;
  m_caret.Refresh(m_canvas.View());
  RefreshCursorStatus();
}

Status ToolTracker::GetCaretPoint(POINT* point) const {
  if (!m_caretShown || !point) return kStatusFailed;
  *point = m_caret.point;
  return kStatusOk;
}

void ToolTracker::MoveCaretTo(POINT point) { m_caret.MoveTo(point.x, point.y, m_canvas.View(), TRUE); }

// Scrolls so that the caret reappears where the previous one stood, and the image seems to move
// beneath it. With a client 800 wide, a caret going from 790 to 810 asks for a scroll of 20 more.
void ToolTracker::KeepCaretInView(POINT previous) {
  HWND window = m_canvas.GetHandle();
  const ImageView& view = m_canvas.View();
  RECT client{};
  GetClientRect(window, &client);
  const POINT at = view.ImageToClientTopDown(m_caret.point);
  // The caret's whole size has to fit, so one that is cut off at the right or bottom edge also
  // scrolls.
  const bool outX = at.x < 0 || at.x + m_caret.size.cx > client.right;
  const bool outY = at.y < 0 || at.y + m_caret.size.cy > client.bottom;
  if (!outX && !outY) return;
  // Where the previous caret was on screen, or the middle when it was off.
  const int32_t wantX = previous.x >= 0 && previous.x < client.right ? previous.x : client.right / 2;
  const int32_t wantY = previous.y >= 0 && previous.y < client.bottom ? previous.y : client.bottom / 2;
  m_caret.Show(FALSE);
  if (outX) m_canvas.ScrollToX(view.scrollX + at.x - wantX, FALSE);
  if (outY) m_canvas.ScrollToY(view.scrollY + at.y - wantY, FALSE);
  // Paints the uncovered strip now, before OnKeyCommand places the caret again.
  UpdateWindow(window);
}

LRESULT ToolTracker::OnKeyCommand(UINT id) {
  // The keys move the selection while its handles show.
  if (m_nudgeCopy || m_canvas.IsGrabActive()) return 0;
  const ImageView& view = m_canvas.View();
  const int32_t width = view.imageWidth;
  const int32_t height = view.imageHeight;
  if (!m_caretShown || width < 1 || height < 1 || id < kCaretLeft || id > kCaretLastCommand) return 1;
  if (id >= kCaretClick) return KeyButton(id);
  const bool snapping = (view.grid.flags & SnapGrid::kSnap) != 0;
  // With snapping on, the arrows move by the grid spacing; the lower bound of 1 keeps a zero
  // spacing from freezing the caret.
  const int32_t stepX = snapping ? std::max(view.grid.spacingX, 1) : 1;
  const int32_t stepY = snapping ? std::max(view.grid.spacingY, 1) : 1;
  POINT p = m_caret.point;
  const POINT previous = view.ImageToClientTopDown(p);
  // The visible height in image rows, for the page steps.
  RECT client{};
  GetClientRect(m_canvas.GetHandle(), &client);
  // The distance between the image rows at the client's top and bottom, so a page shrinks as the
  // zoom grows. The step is its lower bound, which keeps a page from being zero rows.
  const int32_t visible = view.ClientToImageTopDown(POINT{0, client.bottom}).y - view.ClientToImageTopDown(POINT{0, 0}).y;
  const int32_t page = std::max(stepY, visible);
  switch (id) {
    // An arrow step that would leave the image is refused, not shortened: with a step of 8 and a
    // width of 100, the caret stays at 96 because 96 is not below 92. The page keys below clamp to
    // the first or last row instead.
    case kCaretLeft: if (p.x >= stepX) p.x -= stepX; break;
    case kCaretRight: if (p.x < width - stepX) p.x += stepX; break;
    case kCaretUp: if (p.y >= stepY) p.y -= stepY; break;
    case kCaretDown: if (p.y < height - stepY) p.y += stepY; break;
    case kCaretPageUp: p.y = std::max(p.y - page, 0); break;
    case kCaretPageDown: p.y = std::min(p.y + page, height - 1); break;
    case kCaretFirstColumn: p.x = 0; break;
    case kCaretLastColumn: p.x = width - 1; break;
    case kCaretFirstRow: p.y = 0; break;
    default: p.y = height - 1; break;
  }
  // Stored before KeepCaretInView, which reads the new point from the caret; the previous position
  // had to be converted before any scrolling.
  m_caret.point = p;
  if (m_caret.window) KeepCaretInView(previous);
  MoveCaretTo(p);
  // Only a keyboard drag follows the caret. The view is a reference, so the point is converted
  // with the scroll position just set.
  if (m_keyDrag && m_strokeState == kStrokeActive) Submit(kCmdStrokeMove, view.ImageToClientTopDown(p), 0);
  RefreshCursorStatus();
  return 0;
}

// A click is a stroke started and ended at the same point. A toggle leaves its stroke open for the
// caret keys, and the next press of any of the three toggles ends it.
LRESULT ToolTracker::KeyButton(UINT id) {
  const bool drag = id == kCaretToggle || id >= kCaretToggleAdd;
  const FrameSettings& prefs = Preferences();
  // The preferences' modifier keys stand in for held ones, so the stroke combines with the
  // selection as a mouse stroke with those keys would.
  const uint32_t keys = id == kCaretClickAdd || id == kCaretToggleAdd             ? prefs.Selection_Draw_Add
                        : id == kCaretClickSubtract || id == kCaretLastCommand ? prefs.Selection_Draw_Subtract
                                                                                 : 0;
  const POINT client = m_canvas.View().ImageToClientTopDown(m_caret.point);
  if (drag && m_keyDrag && m_strokeState == kStrokeActive) {
    // The second press ends the keyboard drag where the caret is.
    EndStroke(client.x, client.y, keys, false);
    return 0;
  }
  // A mouse stroke in progress keeps the keys out.
  if (m_strokeState != kNoStroke || CheckTool() != 0) return 1;
  m_startPoint = m_lastPoint = client;
  CaptureToolSet(kKeepColours, keys);
  // No mouse button draws this stroke.
  m_strokeButton = 0;
  StartStroke(keys);
  if (drag) {
    m_keyDrag = true;
    return 0;
  }
  EndStroke(client.x, client.y, keys, false);
  return 0;
}

String ToolTracker::FormatPointStatus(POINT image) const {
  const ImageView& view = m_canvas.View();
  String text;
  // This also catches an empty image, where every point counts as outside.
  if (image.x < 0 || image.y < 0 || image.x >= view.imageWidth || image.y >= view.imageHeight) {
    text.LoadString(kOutsideImageText);
    return text;
  }
  ColorValue color;
  const bool read = m_canvas.GetPixel(image.x, image.y, &color) == kStatusOk;
  const FrameSettings& prefs = Preferences();
  String colorText, format;
  // A colour that could not be read is passed as null, and the coordinates are still shown.
  FormatColorText(read ? &color : nullptr, colorText, prefs.Colors_Display_Type, prefs.Colors_Display_Format,
                  kPercentDecimals);
  format.LoadString(kPointText);
  // The text counts rows from the top: in an image 100 rows high, bottom row 0 is shown as 99.
  text.Format(format.c_str(), static_cast<int>(image.x), static_cast<int>(view.imageHeight - 1 - image.y),
              colorText.c_str());
  return text;
}

void ToolTracker::RefreshCursorStatus() {
  ViewFrame* frame = MainViewFrame();
  if (!frame) return;
  const ImageView& view = m_canvas.View();
  const POINT mouse = view.ClientToImage(m_hoverPoint);
  if (!m_caretShown) {
    // While the caret is off but its saved mode is on, the pane keeps its present text.
    if (!m_savedCaretMode) frame->SetToolText(FormatPointStatus(mouse), kMouseIcon);
    return;
  }
  if (m_strokeState != kNoStroke) return;
  const uint32_t info = Preferences().DrBmpWin_StatusBar_InfoFlags;
  if (info == 0) {
    // The caret's point counts rows from the top.
    const POINT caret{m_caret.point.x, view.imageHeight - 1 - m_caret.point.y};
    frame->SetToolText(FormatPointStatus(caret), kCaretIcon);
  } else if (info == 1) {
    frame->SetToolText(FormatPointStatus(mouse), kMouseIcon);
  } else {
    frame->SetToolText(String(), kNoTextIcon);
  }
}
