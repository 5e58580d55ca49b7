// DrawTextA: lines, word breaks, alignment, prefixes, ellipsis and measuring.
#include <cstring>
#include <string>

#include "gdi/FontUse.h"
#include "gdi/TextPainter.h"

using namespace platform;

namespace {

// One finished output line. width is the pixel width of text, so a change to text must be followed
// by a new measurement, as AddEllipsis does.
struct Line {
  std::string text;
  int width = 0;
  // Byte index of the character under a prefix '&', or -1.
  int underline = -1;
};

// Sums whole-pixel advances of decoded characters, so a multi-byte UTF-8 character counts once.
// The font must already be prepared, because Advance loads glyphs from its face.
int Width(Font& font, const std::string& text) {
  int width = 0;
  for (uint32_t c : DecodeText(text.data(), text.size())) width += font.Advance(c);
  return width;
}

// Removes prefix marks: "&x" underlines x, "&&" stands for "&".
std::string StripPrefixes(const std::string& text, int& underline) {
  std::string out;
  underline = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone '&' at the very end is kept as text. "A&&B&C" becomes "A&BC" with underline 3; with
    // several marks the last one wins.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') underline = static_cast<int>(out.size());
    }
    out.push_back(text[i]);
  }
  return out;
}

// Replaces each tab with spaces up to the next multiple of eight average character widths,
// measured from the start of the paragraph.
std::string ExpandTabs(const std::string& text, Font& font) {
  std::string out;
  int spaceWidth = std::max(1, font.Advance(' '));
  int tabWidth = 8 * font.Metrics().tmAveCharWidth;
  for (char c : text) {
    if (c != '\t') {
      out.push_back(c);
      continue;
    }
    int now = Width(font, out);
    int next = tabWidth > 0 ? (now / tabWidth + 1) * tabWidth : now;
    // At least one space is written, even when the text already sits near the stop. With 6-pixel
    // spaces and a stop at 48, text 13 wide gets six spaces and ends at 49, the nearest it can
    // come.
    do out.push_back(' ');
    while (Width(font, out) + spaceWidth / 2 < next);
  }
  return out;
}

// Splits a paragraph at spaces so each line fits the width; a word wider
// than the width stands on its own line.
void WrapWords(Font& font, const std::string& paragraph, int width, std::vector<std::string>& lines) {
  std::string line;
  size_t i = 0;
  // An empty paragraph still has to yield one empty line, or blank lines would vanish from the
  // height.
  if (paragraph.empty()) lines.emplace_back();
  while (i < paragraph.size()) {
    size_t end = paragraph.find(' ', i);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(i, end - i);
    std::string candidate = line.empty() ? word : line + " " + word;
    // The test on line lets the first word through whatever its width; without it an overlong word
    // would push an empty line first. The space at a break is dropped.
    if (!line.empty() && Width(font, candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    i = end + 1;
    if (end == paragraph.size()) break;
  }
  if (!line.empty()) lines.push_back(line);
}

// Shortens the text byte by byte until it fits together with the dots. If nothing fits, the dots
// alone remain, even when they are wider than the box.
void AddEllipsis(Font& font, Line& line, int width) {
  if (line.width <= width) return;
  const std::string dots = "...";
  std::string text = line.text;
  while (!text.empty() && Width(font, text + dots) > width) text.pop_back();
  // Do not leave half of a UTF-8 sequence behind.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  line.text = text + dots;
  line.width = Width(font, line.text);
  // The marked character was cut away, so its index would now point into the dots.
  if (line.underline >= static_cast<int>(text.size())) line.underline = -1;
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  if (text == nullptr || rect == nullptr) return 0;
  size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  return WithDcFont<int>(dc, 0, [&](DeviceContext& context, Font& font) -> int {
    std::string all(text, length);
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
      paragraphs.push_back(all);
    } else {
      size_t start = 0;
      // The loop runs one step past the end so that the last paragraph is stored too. "a\r\nb"
      // gives "a" and "b", and empty text gives one empty paragraph, hence a height of one line.
      for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '\r' && all[i] != '\n') continue;
        paragraphs.push_back(all.substr(start, i - start));
        if (i + 1 < all.size() && all[i] == '\r' && all[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
    int boxWidth = rect->right - rect->left;
    std::vector<Line> lines;
    for (const std::string& paragraph : paragraphs) {
      int underline = -1;
      std::string shown = (format & DT_NOPREFIX) ? paragraph : StripPrefixes(paragraph, underline);
      if (format & DT_EXPANDTABS) shown = ExpandTabs(shown, font);
      std::vector<std::string> pieces;
      if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) WrapWords(font, shown, boxWidth, pieces);
      else pieces.push_back(shown);
      // underline counts from the start of the paragraph, so each piece is located in shown and
      // the index made relative to it. Searching from offset keeps a repeated word from matching
      // its earlier occurrence.
      size_t offset = 0;
      for (const std::string& piece : pieces) {
        Line line{piece, Width(font, piece), -1};
        size_t at = shown.find(piece, offset);
        if (underline >= 0 && at != std::string::npos && static_cast<size_t>(underline) >= at &&
            static_cast<size_t>(underline) < at + piece.size())
          line.underline = underline - static_cast<int>(at);
        if (at != std::string::npos) offset = at + piece.size();
        if (format & DT_END_ELLIPSIS) AddEllipsis(font, line, boxWidth);
        lines.push_back(std::move(line));
      }
    }
    const TEXTMETRICA& tm = font.Metrics();
    int lineHeight = tm.tmHeight;
    int height = lineHeight * static_cast<int>(lines.size());
    // Measuring ends here: the rectangle is resized to the widest line and the total height, and
    // nothing is painted. Wrapping has already used the width the caller passed in.
    if (format & DT_CALCRECT) {
      int widest = 0;
      for (const Line& line : lines) widest = std::max(widest, line.width);
      rect->right = rect->left + widest;
      rect->bottom = rect->top + height;
      return height;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
      if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
      else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    // x and y are computed below as the top left corner of a line, so the caller's alignment is
    // set aside while painting and put back afterwards.
    UINT savedAlign = context.state.textAlign;
    context.state.textAlign = TA_LEFT | TA_TOP;
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const Line& line : lines) {
      int x = rect->left;
      if (format & DT_CENTER) x = rect->left + (boxWidth - line.width) / 2;
      else if (format & DT_RIGHT) x = rect->right - line.width;
      PaintText(context, font, x, y, options, rect, line.text.data(), line.text.size(), nullptr);
      if (line.underline >= 0 && !(format & DT_HIDEPREFIX)) {
        int before = Width(font, line.text.substr(0, static_cast<size_t>(line.underline)));
        int under = Width(font, line.text.substr(static_cast<size_t>(line.underline), 1));
        int32_t uy = y + tm.tmAscent + 1;
        // The underline is a bar one pixel high, just below the baseline. Its left end is the
        // width of the text before the marked character.
        RECT bar{x + before, uy, x + before + under, uy + 1};
        if (!(options & ETO_CLIPPED) || (bar.top >= rect->top && bar.bottom <= rect->bottom)) {
          COLORREF saved = context.state.backgroundColor;
          // An opaque PaintText with no characters fills the bar in the background colour, so the
          // text colour stands in for it during this call.
          context.state.backgroundColor = context.state.textColor;
          PaintText(context, font, bar.left, bar.top, ETO_OPAQUE, &bar, "", 0, nullptr);
          context.state.backgroundColor = saved;
        }
      }
      y += lineHeight;
    }
    context.state.textAlign = savedAlign;
    return height;
  });
}
