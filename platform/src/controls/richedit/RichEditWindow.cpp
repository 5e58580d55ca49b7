// The control's window: lays out and paints the document's runs in their
// faces, moves the caret and the selection by mouse and keys, edits, uses
// the clipboard, undoes, streams RTF and tells its parent what changed.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/richedit/RichText.h"
#include "controls/richedit/Rtf.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/multibyte.h"
#include "platform/resources.h"
#include "platform/richedit.h"

namespace platform::richedit {

namespace {

constexpr char kClassName[] = "RichEdit20W";
constexpr int kMargin = 1;
// Tab stops lie at multiples of this many pixels from the line's left end.
constexpr int kTabStop = 48;
// The most bytes passed to or asked from a stream callback in one call.
constexpr size_t kStreamPortion = 4096;
// Kept from registration, because unregistering the class needs the same module.
HINSTANCE moduleHandle{};

// One line: the characters from start up to its paragraph mark, the x of
// each boundary from the line's left end, and its height and baseline.
struct Line {
  // The end is the index of the paragraph mark, or the text's size on the last line. For "ab\rc"
  // the lines are 0 to 2 and 3 to 4.
  size_t start = 0;
  size_t end = 0;
  // Always holds end - start + 1 entries, the first being 0, so that a position's x is found at
  // position - start.
  std::vector<int> x{0};
  int height = 0;
  // The largest ascent on the line. Paint sets smaller faces lower by the difference, so all share
  // one baseline.
  int ascent = 0;
  int Width() const { return x.back(); }
};

// The lines are derived from doc and go stale with any change to it; Refresh lays them out again.
// After the first Layout there is always at least one line, and topLine must stay a valid index
// into them.
struct State {
  RichText doc;
  DWORD eventMask = ENM_NONE;
  bool focused = false;
  bool hideSelection = true;
  int topLine = 0;
  int scrollX = 0;
  // The bytes of a typed character whose last byte has not come yet.
  std::string pendingUtf8;
  // Fonts made so far, one for each format. The map owns the handles, and the destructor deletes
  // them.
  std::map<CharFormat, HFONT> fonts;
  std::vector<Line> lines;
  // The selection as last seen by NotifySelection, which compares against it to stay quiet when
  // nothing moved.
  size_t notifiedAnchor = 0, notifiedCaret = 0;

  ~State() {
    for (auto& [format, font] : fonts) DeleteObject(font);
  }
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The first call only measures and the second converts. The length is passed, so no terminator is
// needed or counted. Empty text returns early because the conversion treats a length of 0 as an
// error, and a failed measurement gives an empty string.
std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Measures and converts like Utf8. The code page differs from UTF-8 only for plain text read from
// a stream.
std::u16string Utf16(const std::string& text, UINT codePage = CP_UTF8) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(std::max(n, 0)), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out.data()), n);
  return out;
}

// Creates a font the first time a format is met and reuses it afterwards. Callers must not delete
// the handle.
HFONT FontOf(State& state, const CharFormat& format) {
  auto found = state.fonts.find(format);
  if (found != state.fonts.end()) return found->second;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTA lf{};
  // There are 1440 twips to an inch, so 240 twips at 96 dpi give 16 pixels. The minus sign asks
  // for the height of the characters, not of the cell with its internal leading.
  lf.lfHeight = -MulDiv(format.twips, dpi, 1440);
  lf.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = format.italic ? 1 : 0;
  lf.lfUnderline = format.underline ? 1 : 0;
  lf.lfCharSet = format.charset;
  std::string face = Utf8(format.face);
  // Copies at most one byte less than the field holds; the zeroed structure supplies the
  // terminator for a long name.
  std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectA(&lf);
  state.fonts.emplace(format, font);
  return font;
}

// Lines break only at paragraph marks.
void Layout(HWND window, State& state) {
  // Measures the whole text anew. It must run before anything that reads lines after the document
  // has changed.
  state.lines.clear();
  const RichText& doc = state.doc;
  const std::u16string& text = doc.Text();
  HDC dc = GetDC(window);
  // The returned font is put back at the end, so that no font of the cache stays selected in a
  // released device context.
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // Raises the line to fit this format and leaves its font selected, which the width measurement
  // below depends on.
  auto measureFormat = [&](const CharFormat& format, Line& line) {
    SelectObject(dc, FontOf(state, format));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    line.ascent = std::max(line.ascent, static_cast<int>(tm.tmAscent));
    line.height = std::max(line.height, static_cast<int>(tm.tmHeight));
  };
  size_t start = 0;
  while (true) {
    Line line;
    line.start = start;
    size_t end = start;
    while (end < text.size() && text[end] != u'\r') {
      const CharFormat& format = doc.FormatAt(end);
      measureFormat(format, line);
      // A high surrogate is measured together with the unit after it, as half a pair has no width
      // of its own.
      size_t units = (text[end] >= 0xD800 && text[end] < 0xDC00 && end + 1 < text.size()) ? 2 : 1;
      int width = 0;
      if (text[end] == u'\t') {
        // Reaches the next stop: from x 50 the width is 48 - 2 = 46, ending at 96. A tab that
        // starts exactly on a stop takes a full 48.
        width = kTabStop - line.x.back() % kTabStop;
      } else {
        std::string bytes = Utf8(text.substr(end, units));
        SIZE size{};
        GetTextExtentPoint32A(dc, bytes.c_str(), static_cast<int>(bytes.size()), &size);
        width = size.cx;
      }
      // Every UTF-16 unit gets a boundary, so that indexes match the text. In a pair the second
      // unit carries the whole width: a pair 16 wide at x 10 adds the boundaries 10 and 26.
      for (size_t u = 0; u < units; ++u) line.x.push_back(line.x.back() + (u + 1 == units ? width : 0));
      end += units;
    }
    line.end = end;
    // An empty line is as high as its paragraph mark, or what typing would put there.
    if (line.height == 0) measureFormat(end < text.size() ? doc.FormatAt(end) : doc.InsertionFormat(), line);
    state.lines.push_back(std::move(line));
    // Leaves the loop only at the end of the text, so empty text has one line and text ending in a
    // paragraph mark gets an empty last line: "a\r" gives 0 to 1 and 2 to 2.
    if (end >= text.size()) break;
    start = end + 1;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
}

RECT TextArea(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  InflateRect(&r, -kMargin, -kMargin);
  return r;
}

// The x of the line's left end inside the text area, by its paragraph's alignment.
int LineLeft(HWND window, const State& state, size_t index) {
  const Line& line = state.lines[index];
  RECT area = TextArea(window);
  int room = area.right - area.left - line.Width();
  // The line's index serves as the paragraph's, which holds only because Layout breaks lines at
  // nothing but paragraph marks.
  WORD alignment = state.doc.AlignmentOf(index);
  // In an area 200 wide a line of 60 starts at 70 when centred and at 140 when set right. A line
  // wider than the area starts at the left whatever its alignment, so its beginning can be reached
  // by scrolling.
  int offset = room <= 0 ? 0 : alignment == PFA_CENTER ? room / 2 : alignment == PFA_RIGHT ? room : 0;
  return area.left + offset - state.scrollX;
}

// Heights differ, so they are summed from the top line, which sits at the area's top. At most one
// of the loops runs: the first for lines below it, the second for lines above, whose tops lie
// above the area.
int LineTop(HWND window, const State& state, size_t index) {
  int y = TextArea(window).top;
  for (size_t k = static_cast<size_t>(state.topLine); k < index; ++k) y += state.lines[k].height;
  for (size_t k = index; k < static_cast<size_t>(state.topLine); ++k) y -= state.lines[k].height;
  return y;
}

size_t LineOf(const State& state, size_t position) {
  for (size_t k = 0; k < state.lines.size(); ++k)
    if (position <= state.lines[k].end) return k;
  return state.lines.size() - 1;
}

// The top left corner of the caret at this position, in client coordinates. The lines must match
// the document, or the index into x runs astray.
POINT PointOf(HWND window, const State& state, size_t position) {
  size_t index = LineOf(state, position);
  const Line& line = state.lines[index];
  return POINT{LineLeft(window, state, index) + line.x[position - line.start], LineTop(window, state, index)};
}

// Finds the boundary nearest to x by comparing it with each character's middle: the left half
// gives the place before the character, the right half the place after. Anything further right
// gives the line's end, before its mark.
size_t PositionInLine(HWND window, const State& state, size_t index, int x) {
  const Line& line = state.lines[index];
  int left = LineLeft(window, state, index);
  for (size_t k = 0; k + 1 < line.x.size(); ++k)
    if (x < left + (line.x[k] + line.x[k + 1]) / 2) return line.start + k;
  return line.end;
}

// Walks up or down from the top line, so that a drag beyond the area reaches lines out of view.
// Above the text it stops at the first line, below it at the last.
size_t PositionAt(HWND window, const State& state, int x, int y) {
  size_t index = static_cast<size_t>(state.topLine);
  int top = TextArea(window).top;
  if (y < top) {
    while (index > 0 && y < top) top -= state.lines[--index].height;
  } else {
    while (index + 1 < state.lines.size() && y >= top + state.lines[index].height) top += state.lines[index++].height;
  }
  return PositionInLine(window, state, index, x);
}

int VisibleLines(HWND window, const State& state) {
  RECT area = TextArea(window);
  int y = area.top, count = 0;
  for (size_t k = static_cast<size_t>(state.topLine); k < state.lines.size(); ++k) {
    y += state.lines[k].height;
    if (y > area.bottom && count > 0) break;
    ++count;
  }
  return std::max(count, 1);
}

void UpdateScrollBar(HWND window, const State& state) {
  if ((Style(window) & WS_VSCROLL) == 0) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The bar counts lines. With 100 lines and a page of 10 the range ends at 99 and the thumb stops
  // at 90, the same limit that WM_VSCROLL uses.
  info.nMax = static_cast<int>(state.lines.size()) - 1;
  info.nPage = static_cast<UINT>(VisibleLines(window, state));
  info.nPos = state.topLine;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Scrolls so the caret shows, and puts the system caret there.
void ShowCaretInView(HWND window, State& state) {
  size_t caret = state.doc.Caret();
  auto index = static_cast<int>(LineOf(state, caret));
  // Going up, the caret's line becomes the top one. Going down, the loop below moves a line at a
  // time, since lines of different heights change how many fit.
  if (index < state.topLine) state.topLine = index;
  while (index >= state.topLine + VisibleLines(window, state) && state.topLine < index) ++state.topLine;
  RECT area = TextArea(window);
  POINT at = PointOf(window, state, caret);
  if (at.x < area.left) state.scrollX -= area.left - at.x;
  // Scrolls just far enough; the 1 makes room for the caret's own width. A caret exactly on the
  // right edge scrolls by one pixel.
  if (at.x >= area.right) state.scrollX += at.x - area.right + 1;
  state.scrollX = std::max(state.scrollX, 0);
  UpdateScrollBar(window, state);
  if (state.focused) {
    // Asked again because scrollX may have changed since the first answer.
    at = PointOf(window, state, caret);
    const Line& line = state.lines[static_cast<size_t>(index)];
    // The caret is made anew each time, as its height follows the line it stands on. Only the
    // window with the focus does this, for the system has one caret to share.
    DestroyCaret();
    CreateCaret(window, nullptr, 1, line.height);
    SetCaretPos(at.x, at.y);
    ShowCaret(window);
  }
}

void NotifySelection(HWND window, State& state) {
  const RichText& doc = state.doc;
  if (doc.Anchor() == state.notifiedAnchor && doc.Caret() == state.notifiedCaret) return;
  // Remembered even when the parent does not listen, so switching ENM_SELCHANGE on later does not
  // report an old move. It is also done before the notification, so a nested call with the same
  // selection returns at once.
  state.notifiedAnchor = doc.Anchor();
  state.notifiedCaret = doc.Caret();
  if ((state.eventMask & ENM_SELCHANGE) == 0) return;
  SELCHANGE change{};
  change.chrg.cpMin = static_cast<LONG>(doc.SelectionStart());
  change.chrg.cpMax = static_cast<LONG>(doc.SelectionEnd());
  size_t length = doc.SelectionEnd() - doc.SelectionStart();
  // One selected character is SEL_TEXT alone; two or more add SEL_MULTICHAR.
  change.seltyp = length == 0 ? SEL_EMPTY : static_cast<WORD>(SEL_TEXT | (length > 1 ? SEL_MULTICHAR : 0));
  NotifyParent(window, EN_SELCHANGE, change.nmhdr);
}

// After any change: new lines, the caret in view, a repaint, the parent told.
void Refresh(HWND window, State& state, bool textChanged) {
  // The order matters: placing the caret reads the new lines, and the parent is told last, when
  // the control is consistent again and can answer its questions.
  Layout(window, state);
  ShowCaretInView(window, state);
  InvalidateRect(window, nullptr, TRUE);
  if (textChanged && (state.eventMask & ENM_CHANGE)) NotifyParent(window, EN_CHANGE);
  NotifySelection(window, state);
}

// Read from the style on each call, so a change of the style bit takes effect at once.
bool ReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }

void Replace(HWND window, State& state, const std::u16string& text) {
  // Every insertion of typed or pasted text passes through this check. When the document reports
  // no change, nothing is laid out and the parent hears nothing.
  if (!ReadOnly(window) && state.doc.ReplaceSelection(text)) Refresh(window, state, true);
}

void Copy(HWND window, const State& state) {
  const RichText& doc = state.doc;
  if (!doc.HasSelection()) return;
  std::u16string selected = doc.Text().substr(doc.SelectionStart(), doc.SelectionEnd() - doc.SelectionStart());
  std::string text;
  // A paragraph mark becomes CR LF for the clipboard. Looking at single bytes works because no
  // byte of a longer UTF-8 character equals '\r'.
  for (char c : Utf8(selected)) text += c == '\r' ? std::string("\r\n") : std::string(1, c);
  PutClipboardText(window, text);
}

void Paste(HWND window, State& state) {
  if (ReadOnly(window)) return;
  std::u16string pasted;
  for (char16_t c : Utf16(ClipboardText(window))) {
    // The document marks paragraphs with a single '\r', so a '\n' after one is dropped and a lone
    // '\n' turns into one: "a\r\nb\nc" becomes "a\rb\rc".
    if (c == u'\n' && !pasted.empty() && pasted.back() == u'\r') continue;
    pasted.push_back(c == u'\n' ? u'\r' : c);
  }
  Replace(window, state, pasted);
}

// Handles control characters as commands first and collects the rest as text. WM_CUT and the undo
// messages come through here too, by the codes 24 and 26.
void Character(HWND window, State& state, unsigned char c) {
  constexpr unsigned char kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26, kBack = 8, kReturn = 13, kTab = 9;
  switch (c) {
    case kCopy: Copy(window, state); return;
    case kPaste: Paste(window, state); return;
    case kCut:
      // In a read-only window a cut does nothing at all, not even the copying.
      if (ReadOnly(window)) return;
      Copy(window, state);
      Replace(window, state, u"");
      return;
    case kUndo:
      if (!ReadOnly(window) && state.doc.Undo()) Refresh(window, state, true);
      return;
    case kBack:
      if (!ReadOnly(window) && state.doc.DeleteBackward()) Refresh(window, state, true);
      return;
    case kReturn:
      // Without ES_MULTILINE the key is swallowed.
      if (Style(window) & ES_MULTILINE) Replace(window, state, u"\r");
      return;
    case kTab: Replace(window, state, u"\t"); return;
    default:
      break;
  }
  if (c < 0x20) return;
  // Typed text comes as UTF-8 bytes: a character goes in once its last byte is here.
  state.pendingUtf8.push_back(static_cast<char>(c));
  unsigned char lead = static_cast<unsigned char>(state.pendingUtf8[0]);
  // The first byte tells the length: 0xC3 announces two bytes, so it waits in pendingUtf8 until
  // the second arrives. A byte from 0x80 to 0xBF in first place counts as complete by itself and
  // cannot hold up what follows.
  size_t needed = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (state.pendingUtf8.size() < needed) return;
  std::u16string typed = Utf16(state.pendingUtf8);
  state.pendingUtf8.clear();
  Replace(window, state, typed);
}

// Each movement key only picks a new caret place; the shared end moves the caret there, extending
// the selection while Shift is held.
void Key(HWND window, State& state, WPARAM key) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  RichText& doc = state.doc;
  size_t caret = doc.Caret();
  // A reference into state.lines, valid only until Refresh lays the lines out again, so it must
  // not be used after that.
  const Line& line = state.lines[LineOf(state, caret)];
  size_t index = LineOf(state, caret);
  // Up and Down aim at this x, taken from the caret's present place on every key press.
  int x = PointOf(window, state, caret).x;
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, the key only collapses it to its start. Right does the same
      // towards the end.
      caret = !shift && doc.HasSelection() ? doc.SelectionStart() : caret > 0 ? caret - 1 : 0;
      // Landing on a low surrogate means standing inside a pair, so the caret goes one unit
      // further to pass the whole character.
      if (caret > 0 && doc.Text()[caret] >= 0xDC00 && doc.Text()[caret] < 0xE000) --caret;
      break;
    case VK_RIGHT:
      caret = !shift && doc.HasSelection() ? doc.SelectionEnd() : std::min(caret + 1, doc.Size());
      // The size is checked first, since at the end of the text there is no unit to look at.
      if (caret < doc.Size() && doc.Text()[caret] >= 0xDC00 && doc.Text()[caret] < 0xE000) ++caret;
      break;
    case VK_UP:
      if (index > 0) caret = PositionInLine(window, state, index - 1, x);
      break;
    case VK_DOWN:
      if (index + 1 < state.lines.size()) caret = PositionInLine(window, state, index + 1, x);
      break;
    case VK_HOME: caret = control ? 0 : line.start; break;
    case VK_END: caret = control ? doc.Size() : line.end; break;
    case VK_DELETE:
      if (!ReadOnly(window) && doc.DeleteForward()) Refresh(window, state, true);
      // Leaves before the shared end: the deletion has already refreshed the window, and the caret
      // taken above is out of date.
      return;
    default:
      return;
  }
  doc.MoveCaret(caret, shift);
  Refresh(window, state, false);
}

void Paint(HWND window, State& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  // Fills everything, margins included, because WM_ERASEBKGND reports the background as done
  // without drawing it.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const RichText& doc = state.doc;
  // Without the focus the selection shows only if the style or EM_HIDESELECTION asks for that.
  bool showSelection = state.focused || (Style(window) & ES_NOHIDESEL) || !state.hideSelection;
  // A hidden selection becomes the empty range 0 to 0, which no character falls into, so the loops
  // below need no special case.
  size_t selStart = showSelection ? doc.SelectionStart() : 0, selEnd = showSelection ? doc.SelectionEnd() : 0;
  // Keeps the text output from painting its own background over the highlight.
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT area = TextArea(window);
  // Keeps scrolled or partly visible lines out of the margin.
  HRGN clip = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  SelectClipRgn(dc, clip);
  for (size_t index = static_cast<size_t>(state.topLine); index < state.lines.size(); ++index) {
    const Line& line = state.lines[index];
    int top = LineTop(window, state, index);
    if (top >= area.bottom) break;
    int left = LineLeft(window, state, index);
    for (size_t k = line.start; k < line.end;) {
      // A piece: characters of one format and one selection state.
      bool selected = k >= selStart && k < selEnd;
      size_t end = k + 1;
      while (end < line.end && doc.FormatAt(end) == doc.FormatAt(k) && (end >= selStart && end < selEnd) == selected)
        ++end;
      // Takes its edges from the boundaries Layout measured, the same ones that mouse hits and the
      // caret use.
      RECT box{left + line.x[k - line.start], top, left + line.x[end - line.start], top + line.height};
      if (selected) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      SelectObject(dc, FontOf(state, doc.FormatAt(k)));
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      std::u16string piece = doc.Text().substr(k, end - k);
      for (char16_t& c : piece)
        if (c == u'\t') c = u' ';
      std::string bytes = Utf8(piece);
      // Drops the piece to the common baseline: a face with an ascent of 12 on a line with 20
      // starts 8 pixels below the top.
      TextOutA(dc, box.left, top + line.ascent - tm.tmAscent, bytes.c_str(), static_cast<int>(bytes.size()));
      k = end;
    }
    // A selected paragraph mark shows as a small selected block after the line.
    if (line.end < doc.Size() && line.end >= selStart && line.end < selEnd) {
      RECT mark{left + line.Width(), top, left + line.Width() + line.height / 4 + 1, top + line.height};
      FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  // Takes the cached font out of the device context before painting ends.
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

void SetFontAsDefault(HWND window, State& state, HFONT font) {
  LOGFONTA lf{};
  // A null handle, or one that GetObjectA cannot describe, leaves the default format as it was.
  if (!font || GetObjectA(font, sizeof lf, &lf) == 0) return;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
  format.dwEffects = (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0) |
                     (lf.lfUnderline ? CFE_UNDERLINE : 0);
  // Turns pixels into twips, the reverse of FontOf: 16 pixels at 96 dpi give 240. The sign is
  // dropped, as a font's height may be given either way.
  format.yHeight = MulDiv(std::abs(lf.lfHeight), 1440, dpi);
  format.bCharSet = lf.lfCharSet;
  // The length is bounded because a name that fills the whole field has no terminator.
  std::u16string face = Utf16(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
  std::memcpy(format.szFaceName, face.data(), std::min<size_t>(face.size(), LF_RICH_FACESIZE - 1) * sizeof(WCHAR));
  state.doc.SetCharFormat(SCF_DEFAULT, format);
  // Passes false, so the parent gets no EN_CHANGE for a new font.
  Refresh(window, state, false);
}

LRESULT StreamIn(HWND window, State& state, WPARAM format, EDITSTREAM* stream) {
  // The low byte names the format; the flags above it are ignored.
  WPARAM kind = format & 0xFF;
  if (stream == nullptr || stream->pfnCallback == nullptr || (kind != SF_RTF && kind != SF_TEXT)) return 0;
  // Everything is read before the document is touched, so the reader works on one piece of text
  // and not on portions cut at arbitrary bytes.
  std::string bytes;
  BYTE portion[kStreamPortion];
  while (true) {
    LONG done = 0;
    stream->dwError = stream->pfnCallback(stream->dwCookie, portion, sizeof portion, &done);
    // A callback that delivers nothing ends the stream. An error ends it too and stays in dwError,
    // but the bytes received before it are still loaded.
    if (stream->dwError != 0 || done <= 0) break;
    // The count comes from the callback, so it is limited to what the buffer can hold.
    bytes.append(reinterpret_cast<const char*>(portion), static_cast<size_t>(std::min<LONG>(done, sizeof portion)));
  }
  size_t read = 0;
  if (kind == SF_RTF) {
    read = ReadRtf(bytes, state.doc);
  } else {
    std::u16string text;
    for (char16_t c : Utf16(bytes, 1252)) {
      if (c == u'\n' && !text.empty() && text.back() == u'\r') continue;
      text.push_back(c == u'\n' ? u'\r' : c);
    }
    // Plain text carries no formats, so each unit gets the default one.
    state.doc.Load(text, std::vector<CharFormat>(text.size(), state.doc.DefaultFormat()), {});
    // Counts UTF-16 units after the line ends were folded, not the bytes read.
    read = text.size();
  }
  // The old scroll place means nothing in the new text. Refresh then scrolls again if the caret is
  // out of view.
  state.topLine = 0;
  state.scrollX = 0;
  Refresh(window, state, true);
  return static_cast<LRESULT>(read);
}

LRESULT StreamOut(State& state, WPARAM format, EDITSTREAM* stream) {
  WPARAM kind = format & 0xFF;
  if (stream == nullptr || stream->pfnCallback == nullptr) return 0;
  std::string bytes;
  if (kind == SF_RTF || kind == SF_RTFNOOBJS) {
    bytes = WriteRtf(state.doc);
  } else if (kind == SF_TEXT) {
    std::u16string text;
    // The reverse of reading: each paragraph mark goes out as CR LF.
    for (char16_t c : state.doc.Text()) text += c == u'\r' ? std::u16string(u"\r\n") : std::u16string(1, c);
    if (!text.empty()) {
      int n = WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
      bytes.resize(static_cast<size_t>(std::max(n, 0)));
      WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    }
  } else {
    return 0;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // The callback gets a copy of the portion, so it cannot alter the bytes still to be sent.
    // 10000 bytes go out as 4096, 4096 and 1808 when each portion is taken whole.
    std::vector<BYTE> portion(bytes.begin() + static_cast<ptrdiff_t>(written),
                              bytes.begin() + static_cast<ptrdiff_t>(std::min(bytes.size(), written + kStreamPortion)));
    LONG done = 0;
    stream->dwError = stream->pfnCallback(stream->dwCookie, portion.data(), static_cast<LONG>(portion.size()), &done);
    if (stream->dwError != 0 || done <= 0) break;
    // Moves on only by what the callback took, so the rest of a portion is offered again. A count
    // larger than the portion is cut to it.
    written += std::min(static_cast<size_t>(done), portion.size());
  }
  return static_cast<LRESULT>(written);
}

LRESULT CALLBACK RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  State* state = AttachedState<State>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  RichText& doc = state->doc;
  switch (message) {
    case WM_CREATE:
      // Makes the first line even for empty text; painting, hits and keys all index the lines
      // without checking for none.
      Layout(window, *state);
      UpdateScrollBar(window, *state);
      return 0;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Layout(window, *state);
      ShowCaretInView(window, *state);
      return 0;
    case WM_GETDLGCODE:
      return EditorDialogCode(window, lParam);
    case WM_SETFOCUS:
      state->focused = true;
      // Must follow the setting of focused, for only then does it create the system caret.
      ShowCaretInView(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      DestroyCaret();
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      SetCapture(window);
      doc.MoveCaret(PositionAt(window, *state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      Refresh(window, *state, false);
      return 0;
    case WM_MOUSEMOVE:
      // Holding the capture is what marks a drag. Moves then extend the selection from the place
      // of the press.
      if (GetCapture() == window) {
        doc.MoveCaret(PositionAt(window, *state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
        Refresh(window, *state, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_CHAR:
      Character(window, *state, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      Key(window, *state, wParam);
      return 0;
    case WM_VSCROLL: {
      int page = VisibleLines(window, *state);
      // The last top line that still fills the page: 90 for 100 lines and a page of 10. It is 0
      // when all lines fit.
      int last = std::max(0, static_cast<int>(state->lines.size()) - page);
      state->topLine = std::clamp(ScrollTarget(window, LOWORD(wParam), state->topLine, page, last), 0, last);
      UpdateScrollBar(window, *state);
      if (state->focused) {
        // Moves the caret along with the text. ShowCaretInView would not do here, as it would
        // scroll straight back to the caret.
        POINT at = PointOf(window, *state, doc.Caret());
        SetCaretPos(at.x, at.y);
      }
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_SETFONT:
      SetFontAsDefault(window, *state, HFONT{static_cast<uint32_t>(wParam)});
      return 0;
    case WM_COPY:
      Copy(window, *state);
      return 0;
    case WM_CUT:
      Character(window, *state, 24);
      return 0;
    case WM_PASTE:
      Paste(window, *state);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      Character(window, *state, 26);
      // Answers TRUE whether or not there was anything to undo; EM_CANUNDO tells that.
      return TRUE;
    case EM_CANUNDO:
      return doc.CanUndo() ? TRUE : FALSE;
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(doc.SelectionStart()), end = static_cast<DWORD>(doc.SelectionEnd());
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed answer holds only the low 16 bits of each end; longer texts need the two
      // pointers.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
      auto start = static_cast<LONG>(wParam), end = static_cast<LONG>(lParam);
      // A negative start drops the selection and leaves the caret where it is.
      if (start < 0) {
        doc.MoveCaret(doc.Caret(), false);
      } else {
        // A negative end stands for the end of the text, so 0 and -1 select all of it.
        doc.Select(static_cast<size_t>(start), end < 0 ? doc.Size() : static_cast<size_t>(end));
      }
      Refresh(window, *state, false);
      return 0;
    }
    case EM_HIDESELECTION:
      state->hideSelection = wParam != 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case EM_SETEVENTMASK: {
      DWORD previous = state->eventMask;
      state->eventMask = static_cast<DWORD>(lParam);
      return static_cast<LRESULT>(previous);
    }
    case EM_SETCHARFORMAT: {
      const auto* format = reinterpret_cast<const CHARFORMAT2W*>(lParam);
      // The short CHARFORMATW ends after the face name, which is all this reads.
      if (format == nullptr || format->cbSize < offsetof(CHARFORMAT2W, wWeight)) return FALSE;
      // Without the SCF_SELECTION bit the value is 0, which is SCF_DEFAULT, so the default format
      // is changed.
      doc.SetCharFormat(wParam & SCF_SELECTION, *format);
      Refresh(window, *state, false);
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto* format = reinterpret_cast<CHARFORMAT2W*>(lParam);
      if (format == nullptr || format->cbSize < offsetof(CHARFORMAT2W, wWeight)) return 0;
      CHARFORMAT2W answer = doc.GetCharFormat(wParam & SCF_SELECTION);
      // Copies no more than the caller's structure holds, so a caller with the short one gets just
      // its beginning.
      UINT size = std::min<UINT>(format->cbSize, sizeof answer);
      // Set before the copy, so the caller's own size is not overwritten with that of the long
      // structure.
      answer.cbSize = format->cbSize;
      std::memcpy(format, &answer, size);
      return static_cast<LRESULT>(answer.dwMask);
    }
    case EM_SETPARAFORMAT: {
      const auto* format = reinterpret_cast<const PARAFORMAT2*>(lParam);
      if (format == nullptr || format->cbSize < offsetof(PARAFORMAT2, cTabCount)) return FALSE;
      // Alignment is the only paragraph property taken over. Other bits in the mask are passed
      // over and still answer TRUE.
      if ((format->dwMask & PFM_ALIGNMENT) && !doc.SetAlignment(format->wAlignment)) return FALSE;
      Refresh(window, *state, false);
      return TRUE;
    }
    case EM_GETPARAFORMAT: {
      auto* format = reinterpret_cast<PARAFORMAT2*>(lParam);
      if (format == nullptr || format->cbSize < offsetof(PARAFORMAT2, cTabCount)) return 0;
      PARAFORMAT2 answer{};
      answer.cbSize = format->cbSize;
      // The mask is 0 when the document gives no single answer, and the caller must then ignore
      // wAlignment.
      answer.dwMask = doc.GetAlignment(&answer.wAlignment) ? PFM_ALIGNMENT : 0;
      std::memcpy(format, &answer, std::min<UINT>(format->cbSize, sizeof answer));
      return static_cast<LRESULT>(answer.dwMask);
    }
    case EM_STREAMIN:
      return StreamIn(window, *state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
      return StreamOut(*state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

}  // namespace platform::richedit

namespace platform {

void RegisterRichEditClass(HINSTANCE module) {
  // Must be stored for UnregisterRichEditClass, which names the class by this module.
  richedit::moduleHandle = module;
  WNDCLASSA type{};
  // Global, so that dialog templates of every module can name the editor.
  type.style = CS_GLOBALCLASS | CS_DBLCLKS;
  type.lpfnWndProc = richedit::RichEditProc;
  // Room in each window for the pointer to its State.
  type.cbWndExtra = sizeof(richedit::State*);
  type.hInstance = module;
  type.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  type.lpszClassName = richedit::kClassName;
  RegisterClassA(&type);
}

// Works only after RegisterRichEditClass, which sets the module handle used here.
void UnregisterRichEditClass() { UnregisterClassA(richedit::kClassName, richedit::moduleHandle); }

}  // namespace platform
