/*
 * Lays out RTF text line by line and draws it glyph by glyph, as vector paths or straight onto the
 * surface as bitmaps. Both builders go through the text twice with ForEachCode: Measure first
 * collects the width and height of each line, because alignment needs a line's full width before
 * its first glyph is placed, and the second pass moves a pen along those lines. The two passes
 * must treat breaks and control codes alike, or glyphs would be set by the wrong line's measures.
 */
#include "plugins/tools/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/text/GlyphConversion.h"
#include "plugins/tools/text/RtfReader.h"

bool IsLeadByte(uint32_t codePage, uint8_t c) {
  switch (codePage) {
    case 932: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950: return c >= 0x81 && c <= 0xFE;
    default: return false;
  }
}

namespace {

enum class Mode { kVector, kBitmap };

// One run with its font selected: the em it is drawn at and its codes.
struct RunFont {
  int32_t h;
  RECT fontBox;
};

using CodeVisitor = std::function<void(const RunFont& run, HDC dc, uint32_t code)>;

// Every run whose font can be made, its codes in order; the run's own code
// page decides which bytes join into one code.
void ForEachCode(const std::string& rtf, HDC dc, Mode mode, const CodeVisitor& visit) {
  RtfReader reader;
  RtfSource source(rtf.data(), rtf.size());
  reader.Parse(&source);
  TextRun run;
  int first = 1;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  while (reader.NextRun(&run, &first) == 0) {
    const int32_t points = std::min(run.size, kMaxRunPoints);
    // At 96 dpi, 12 points become 12 * 96 / 72 = 16 pixels.
    const int32_t h = MulDiv(points, dpi, 72);
    LOGFONTA font{};
    // A negative height asks for the em size, not the cell height. Vector glyphs are taken at a
    // fixed em of 2048 and scaled by h / 2048 afterwards.
    font.lfHeight = mode == Mode::kVector ? -2048 : -h;
    font.lfWeight = run.bold ? 700 : 400;
    font.lfItalic = static_cast<BYTE>(run.italic != 0);
    font.lfUnderline = static_cast<BYTE>(run.underline != 0);
    font.lfCharSet = static_cast<BYTE>(run.charset);
    font.lfOutPrecision = 4;
    font.lfClipPrecision = 0x20;
    std::memcpy(font.lfFaceName, run.face, sizeof font.lfFaceName);
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    HFONT made = CreateFontIndirectA(&font);
    if (!made) continue;
    HGDIOBJ old = SelectObject(dc, made);
    OUTLINETEXTMETRICA metrics{};
    metrics.otmSize = sizeof metrics;
    GetOutlineTextMetricsA(dc, sizeof metrics, &metrics);
    const RunFont current{h, metrics.otmrcFontBox};
    const char* text = run.text.c_str();
    const int length = run.text.GetLength();
    for (int n = 0; n < length; ++n) {
      uint32_t code = static_cast<uint8_t>(text[n]);
      // A lead byte at the very end of a run has no partner and is passed on as a code of its own.
      // In code page 932 the bytes 83 41 become 0x8341.
      if (IsLeadByte(static_cast<uint32_t>(run.codePage), static_cast<uint8_t>(code)) && n + 1 < length) {
        code = (code << 8) | static_cast<uint8_t>(text[++n]);
      }
      visit(current, dc, code);
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(made);
  }
}

std::vector<TextLine> Measure(const std::string& rtf, HDC dc, Mode mode) {
  std::vector<TextLine> lines;
  TextLine line;
  ForEachCode(rtf, dc, mode, [&](const RunFont& run, HDC font, uint32_t code) {
    if (code == 10 || code == 13) {
      lines.push_back(line);
      line = TextLine();
      return;
    }
    if (code < 32) return;
    INT w = 0;
    GetCharWidthA(font, code, code, &w);
    const int64_t box = int64_t{run.fontBox.bottom} - run.fontBox.top;
    int64_t candidate;
    if (mode == Mode::kVector) {
      // The result has 14 fraction bits: w 1024 at h 16 gives 131072, which is 8 pixels.
      line.width += std::llabs(((int64_t{w} << 14) * run.h) / 2048);
      candidate = -std::llabs(((box << 14) / 2048) * run.h);
    } else {
      line.width += w;
      candidate = -std::llabs(box);
    }
    // Heights are kept negative, so the minimum is the tallest font on the line.
    line.height = std::min(line.height, candidate);
  });
  // The last line has no break after it. This also means there is at least one line, so the
  // builders can read lines[0] even for empty text.
  lines.push_back(line);
  return lines;
}

// x is an anchor whose role depends on the alignment: with x 100 and width 60, a line starts at 70
// when centred, at 40 when right-aligned and at 100 otherwise.
int64_t LineStart(int64_t x, int64_t width, int32_t alignment) {
  if (alignment == 1) return x - std::llabs(width) / 2;
  if (alignment == 2) return x - std::llabs(width);
  return x;
}

}  // namespace

HRESULT BuildTextPaths(IDrawSurface* surface, POINT at, const std::string& rtf, int32_t alignment,
                       std::vector<PathHandle>* paths, std::vector<TextLine>* measured) {
  if (surface == nullptr || paths == nullptr) return E_INVALIDARG;
  IHostServices* services = surface;
  HDC dc = GetDC(HWND());
  const std::vector<TextLine> lines = Measure(rtf, dc, Mode::kVector);
  // Widened to 64 bits before the multiplication. Line widths are subtracted from this origin, so
  // kFixedOne and the shift in Measure must stay on the same scale.
  const int64_t originX = int64_t{at.x} * kFixedOne + kFixedHalf;
  int64_t y = int64_t{at.y} * kFixedOne + kFixedHalf;
  int64_t x = LineStart(originX, lines[0].width, alignment);
  size_t next = 1;
  ForEachCode(rtf, dc, Mode::kVector, [&](const RunFont& run, HDC font, uint32_t code) {
    if (code == 10 || code == 13) {
      // Keeps the index in range should this pass meet more breaks than Measure did.
      if (next < lines.size()) {
        x = LineStart(originX, lines[next].width, alignment);
        // The step is the height of the line being entered, not of the one just finished, and
        // being negative it lowers y.
        y += lines[next].height;
        ++next;
      }
      return;
    }
    if (code < 32) return;
    PathHandle path = nullptr;
    if (FAILED(services->CreatePath(&path))) return;
    // Positions are summed in 64 bits and limited here, so text running far off does not wrap
    // round.
    int32_t pen[2] = {ClampToInt32(x), ClampToInt32(y)};
    GlyphToPath(surface, path, pen, font, code, run.h);
    x = pen[0];
    y = pen[1];
    // Paths are added after whatever the caller's vector already holds, one for each drawn code.
    paths->push_back(path);
  });
  ReleaseDC(HWND(), dc);
  if (measured) *measured = lines;
  return S_OK;
}

// Works like BuildTextPaths but in whole pixels, with fonts made at their real size. The canvas
// setting read at the start picks grey or mono rendering for all the glyphs.
HRESULT BuildTextBitmaps(IDrawSurface* surface, POINT at, const std::string& rtf, int32_t alignment) {
  if (surface == nullptr) return E_INVALIDARG;
  uint32_t info[3] = {0, 0, 0};
  surface->GetCanvasInfo(info);
  const bool antialiased = info[0] != 0;
  HDC dc = GetDC(HWND());
  const std::vector<TextLine> lines = Measure(rtf, dc, Mode::kBitmap);
  int64_t y = at.y;
  int64_t x = LineStart(at.x, lines[0].width, alignment);
  size_t next = 1;
  ForEachCode(rtf, dc, Mode::kBitmap, [&](const RunFont&, HDC font, uint32_t code) {
    if (code == 10 || code == 13) {
      if (next < lines.size()) {
        x = LineStart(at.x, lines[next].width, alignment);
        y += lines[next].height;
        ++next;
      }
      return;
    }
    if (code < 32) return;
    int32_t pen[2] = {ClampToInt32(x), ClampToInt32(y)};
    if (antialiased) {
      RenderGlyphGray(surface, pen, font, code);
    } else {
      RenderGlyphMono(surface, pen, font, code);
    }
    x = pen[0];
    y = pen[1];
  });
  ReleaseDC(HWND(), dc);
  return S_OK;
}
