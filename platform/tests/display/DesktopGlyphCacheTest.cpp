// The desktop's snapshot with its captions, buttons and client text drawn
// from the glyph cache is the same picture as with every glyph rendered afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/DesktopSnapshot.h"
#include "gdi/GlyphCacheControl.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TestFonts.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// TextOutA takes this line with an explicit length, so the terminating zero is left out of the
// drawing.
const char kLine[] = "Sphinx of black quartz, judge my vow 0123456789";

// Lines of text in a few faces, sizes, qualities and colours.
LRESULT CALLBACK TextPainter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  struct Line {
    const char* face;
    LONG height;
    BYTE quality;
    COLORREF ink;
  };
  // The rows differ in face, height, quality and ink, so one paint draws the same characters as
  // several different sets of glyphs. A negative height asks for a character height, not a cell
  // height.
  static const Line lines[] = {
      {"Arial", -11, DEFAULT_QUALITY, RGB(0, 0, 0)},
      {"Arial", -17, ANTIALIASED_QUALITY, RGB(180, 20, 60)},
      {"Times New Roman", -14, ANTIALIASED_QUALITY, RGB(20, 90, 200)},
      {"Courier New", -23, DEFAULT_QUALITY, RGB(0, 120, 0)},
  };
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Glyph edges then blend with the window background already there, not with a box of background
  // colour.
  SetBkMode(dc, TRANSPARENT);
  int y = 4;
  for (const Line& line : lines) {
    LOGFONTA lf = TestLogFont(line.face, line.height, line.quality);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, line.ink);
    TextOutA(dc, 6, y, kLine, static_cast<int>(std::strlen(kLine)));
    // A font must not be deleted while selected, so the previous one goes back first.
    SelectObject(dc, previous);
    DeleteObject(font);
    // The four lines start at y 4, 32, 60 and 88, clear of the button at 130.
    y += 28;
  }
  EndPaint(window, &paint);
  return 0;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopGlyphCache, SnapshotsWithAndWithoutTheCacheAreTheSame) {
  // mkdtemp writes the final name over the six X's, so it needs a writable string, not a literal.
  std::string pattern = (fs::temp_directory_path() / "corv-glyphs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  SetDesktopSize(480, 320);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = TextPainter;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  windowClass.lpszClassName = "GlyphCachePainter";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND frame = CreateWindowExA(0, "GlyphCachePainter", "Glyphs from the cache", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               10, 10, 440, 260, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  CreateWindowExA(0, "BUTTON", "Push me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 130, 120, 26, frame, nullptr,
                  nullptr, nullptr);

  const fs::path before = fs::current_path();
  // SaveNew takes no path and writes to the working folder, so the empty folder made above
  // collects just these snapshots.
  fs::current_path(folder);
  // Afresh, then filling the cache, then from it.
  for (bool cached : {false, true, true}) {
    platform::SetGlyphCacheEnabled(cached);
    // This only marks the areas as stale. The frame and child flags bring in captions and the
    // button, and the Pump that follows does the painting, so it must come before the snapshot.
    RedrawWindow(GetDesktopWindow(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Pump();
    platform::DesktopSnapshot::SaveNew();
  }
  // The cache is left on for whatever runs next in the same process.
  platform::SetGlyphCacheEnabled(true);
  fs::current_path(before);
  DestroyWindow(frame);
  Pump();

  std::vector<std::string> pictures;
  // A directory is listed in no particular order, so pictures[0] may be any of the three. That
  // does no harm, as all three must be equal.
  for (const auto& entry : fs::directory_iterator(folder)) pictures.push_back(Contents(entry.path()));
  fs::remove_all(folder);
  // The count is asserted first because the checks below index three entries.
  ASSERT_EQ(pictures.size(), 3u);
  // Three empty files would also be equal, so one must have content.
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[2], pictures[0]);
}

}  // namespace
