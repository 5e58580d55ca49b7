/*
 * Checks how regions are combined and how they limit drawing. The first tests compare Region
 * objects, drawn as text by Draw, and then the same operations through HRGN handles. The clipping
 * tests fill more than the clip allows with a black brush, so the black pixels show the clip
 * itself. On a DC made for a surface two areas work together: the visible region in surface
 * coordinates and the selected clip in the DC's own, which the origin shifts onto the surface.
 */
#include <gtest/gtest.h>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "gdi/DeviceContext.h"
#include "gdi/Region.h"
#include "platform/win32.h"

namespace {

using platform::Region;

// Asks the region about each pixel and marks those inside with '#', giving the same row format as
// a Picture. Parts of the region beyond width and height do not show.
std::vector<std::string> Draw(const Region& region, int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (region.Contains(x, y)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  return rows;
}

TEST(GdiRegions, CombineInEveryMode) {
  Region a(RECT{0, 0, 4, 3});
  Region b(RECT{2, 1, 6, 4});
  struct Case {
    int mode;
    Picture expected;
    int complexity;
  };
  // The two rectangles share columns 2 and 3 in rows 1 and 2. AND leaves this one rectangle and so
  // counts as simple, while the other three results need several rectangles.
  const Case cases[] = {
      {RGN_AND, {"......", "..##..", "..##..", "......"}, SIMPLEREGION},
      {RGN_OR, {"####..", "######", "######", "..####"}, COMPLEXREGION},
      {RGN_XOR, {"####..", "##..##", "##..##", "..####"}, COMPLEXREGION},
      {RGN_DIFF, {"####..", "##....", "##....", "......"}, COMPLEXREGION},
  };
  for (const Case& c : cases) {
    Region r = Region::Combine(a, b, c.mode);
    EXPECT_EQ(Draw(r, 6, 4), c.expected) << "mode " << c.mode;
    EXPECT_EQ(r.Complexity(), c.complexity) << "mode " << c.mode;
  }
}

TEST(GdiRegions, BandsMergeSoEqualAreasCompareEqual) {
  // Two halves side by side and two halves on top of each other are the same
  // rectangle once joined.
  Region side = Region::Combine(Region(RECT{0, 0, 2, 4}), Region(RECT{2, 0, 4, 4}), RGN_OR);
  Region stacked = Region::Combine(Region(RECT{0, 0, 4, 2}), Region(RECT{0, 2, 4, 4}), RGN_OR);
  EXPECT_EQ(side.Complexity(), SIMPLEREGION);
  // Comparing works on the stored rectangles, so pieces that touch have to be merged into one form
  // whichever way the area was cut.
  EXPECT_TRUE(side == stacked);
  EXPECT_TRUE(side == Region(RECT{0, 0, 4, 4}));
  // Equal areas cancel out under XOR, which leaves the empty region.
  Region empty = Region::Combine(side, stacked, RGN_XOR);
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.Complexity(), NULLREGION);
}

TEST(GdiRegions, HandlesOffsetBoxAndHitTests) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 20, 20);
  // CombineRgn stores its result in an existing region, so an empty one is created to receive it.
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  // This takes the lower right 5 by 5 corner out of the 10 by 10 square. The point (2,7) remains
  // and (7,7) is gone, but the bounding box still reaches 10.
  EXPECT_EQ(CombineRgn(out, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(out, 2, 7));
  EXPECT_FALSE(PtInRegion(out, 7, 7));
  RECT box;
  EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(OffsetRgn(out, 100, 0), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(out, 102, 7));
  // RGN_COPY reads just the first source, so the second may be null. RGN_AND needs both and
  // reports ERROR.
  EXPECT_EQ(CombineRgn(out, a, HRGN(), RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(out, a));
  EXPECT_EQ(CombineRgn(out, a, HRGN(), RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(out, a, b, 9), ERROR);
  // A partial overlap is enough: the probe starts at 9 and b ends at 20.
  RECT probe{9, 9, 30, 30};
  EXPECT_TRUE(RectInRegion(b, &probe));
  // The corners are given in reverse and get swapped, so the region runs from 1 to 3.
  RECT rect{3, 3, 1, 1};
  HRGN flipped = CreateRectRgnIndirect(&rect);
  EXPECT_EQ(GetRgnBox(flipped, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  for (HRGN r : {a, b, out, flipped}) DeleteObject(r);
}

TEST(GdiClipping, SelectIntersectAndExclude) {
  GdiTestSurface s(6, 4);
  HRGN clip = CreateRectRgn(1, 0, 5, 4);
  EXPECT_EQ(SelectClipRgn(s.Dc(), clip), SIMPLEREGION);
  // The DC keeps its own copy: changing the region afterwards changes nothing.
  SetRectRgn(clip, 0, 0, 1, 1);
  // The clip had columns 1 to 4. Taking out columns 2 and 3 in rows 1 and 2 leaves a ring with a
  // hole.
  EXPECT_EQ(ExcludeClipRect(s.Dc(), 2, 1, 4, 3), COMPLEXREGION);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  PatBlt(s.Dc(), 0, 0, 6, 4, PATCOPY);
  EXPECT_EQ(s.Picture(kBlack), (Picture{".####.", ".#..#.", ".#..#.", ".####."}));
  RECT box;
  EXPECT_EQ(GetClipBox(s.Dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 5);
  // The result 1 means that a clip is set and was copied into the given region; 0 means that there
  // is none.
  EXPECT_EQ(GetClipRgn(s.Dc(), clip), 1);
  EXPECT_FALSE(PtInRegion(clip, 2, 1));

  // A null region removes the clip, so drawing reaches the whole surface again.
  EXPECT_EQ(SelectClipRgn(s.Dc(), HRGN()), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(s.Dc(), clip), 0);
  EXPECT_EQ(IntersectClipRect(s.Dc(), 0, 0, 2, 2), SIMPLEREGION);
  // Clips add up: the first square ends at 2 and this one starts at 3, so nothing is left. An
  // empty clip blocks all drawing, unlike no clip at all.
  EXPECT_EQ(IntersectClipRect(s.Dc(), 3, 3, 5, 5), NULLREGION);
  // Fill has to work regardless of the DC's clip, which is empty here. Otherwise the black ring
  // from above would remain and the count would fall short of 24.
  s.Fill(kWhite);
  PatBlt(s.Dc(), 0, 0, 6, 4, PATCOPY);
  EXPECT_EQ(s.Count(kWhite), 24);
  DeleteObject(clip);
}

// The save is made before there is a clip, so restoring lifts the one-pixel clip and the fill
// reaches all 4 pixels.
TEST(GdiClipping, SaveDcKeepsTheClip) {
  GdiTestSurface s(4, 1);
  int saved = SaveDC(s.Dc());
  IntersectClipRect(s.Dc(), 0, 0, 1, 1);
  RestoreDC(s.Dc(), saved);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  PatBlt(s.Dc(), 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(s.Count(kBlack), 4);
}

TEST(GdiClipping, SurfaceDcWithAnOriginAndAVisibleRegion) {
  // What the window manager builds: the desktop surface, the window's origin
  // on it and the part of the window that is visible.
  auto desktop = std::make_shared<platform::Surface>(8, 6);
  // A 5 by 4 window at (2,1) whose upper right 2 by 2 pixels are covered, given in desktop
  // coordinates.
  Region visible = Region::Combine(Region(RECT{2, 1, 7, 5}), Region(RECT{5, 1, 7, 3}), RGN_DIFF);
  HDC dc = platform::DeviceContext::CreateForSurface(desktop, POINT{2, 1}, visible);
  ASSERT_TRUE(dc);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) desktop->At(x, y) = 0xFFFFFFu;
  // The fill is larger than the desktop on every side, so the visible region alone decides what
  // turns black.
  PatBlt(dc, -5, -5, 20, 20, PATCOPY);
  Picture drawn;
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) row.push_back(desktop->At(x, y) == 0 ? '#' : '.');
    drawn.push_back(row);
  }
  EXPECT_EQ(drawn, (Picture{"........", "..###...", "..###...", "..#####.", "..#####.", "........"}));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
  // Surface pixels keep red in the high byte, while a COLORREF keeps it in the low one. The DC's
  // point (0,0) lands on (2,1), its origin.
  EXPECT_EQ(desktop->At(2, 1), 0xFF0000u);
  RECT box;
  // The box comes back in DC coordinates: 2 to 7 less the origin's 2 is 0 to 5, and 1 to 5 less 1
  // is 0 to 4.
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 4);
  // A selected clip region is in the DC's own coordinates.
  IntersectClipRect(dc, 0, 0, 1, 1);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 1);
  EXPECT_TRUE(platform::DeviceContext::Release(dc));
  // The first release ended the handle, so a second one finds nothing.
  EXPECT_FALSE(platform::DeviceContext::Release(dc));
}

// The clip a DC keeps between drawing calls follows every change of what it
// is made of: the visible region, the origin, the selected clip, and on a
// memory DC the selected bitmap; each drawing lands where a fresh DC's would.
TEST(GdiClipping, KeptClipFollowsEveryChange) {
  auto desktop = std::make_shared<platform::Surface>(8, 6);
  // Writes to the surface directly, so clearing neither uses nor renews the clip the DC keeps.
  auto clear = [&] {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) desktop->At(x, y) = 0xFFFFFFu;
  };
  auto drawn = [&] {
    Picture picture;
    for (int y = 0; y < 6; ++y) {
      std::string row;
      for (int x = 0; x < 8; ++x) row.push_back(desktop->At(x, y) == 0 ? '#' : '.');
      picture.push_back(row);
    }
    return picture;
  };
  HDC dc = platform::DeviceContext::CreateForSurface(desktop, POINT{0, 0}, Region(RECT{0, 0, 2, 2}));
  ASSERT_TRUE(dc);
  // The object behind the handle lets the test change the visible region and the origin between
  // two drawing calls.
  auto context = platform::DeviceContext::Find(dc);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  clear();
  PatBlt(dc, 0, 0, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"##......", "##......", "........", "........", "........", "........"}));
  // Another visible region of the same size.
  context->SetVisibleRegion(Region(RECT{6, 4, 8, 6}));
  // Old and new region are both 2 by 2, so a check that compared sizes alone would still paint the
  // upper left corner.
  clear();
  PatBlt(dc, 0, 0, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"........", "........", "........", "........", "......##", "......##"}));
  // A selected clip, then the origin moved under it, then another clip of the same box.
  context->SetVisibleRegion(Region(RECT{0, 0, 8, 6}));
  IntersectClipRect(dc, 0, 0, 1, 1);
  clear();
  PatBlt(dc, 0, 0, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"#.......", "........", "........", "........", "........", "........"}));
  // The clip is in DC coordinates and moves along with the origin, so its pixel (0,0) now falls on
  // (3,2). The visible region stays where it was.
  context->SetOrigin(POINT{3, 2});
  clear();
  // Starting at (-3,-2) makes up for the origin and covers the whole surface again.
  PatBlt(dc, -3, -2, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"........", "........", "...#....", "........", "........", "........"}));
  // The same size as the clip before but one pixel further right, so the black pixel has to move
  // from column 3 to column 4.
  HRGN other = CreateRectRgn(1, 0, 2, 1);
  SelectClipRgn(dc, other);
  clear();
  PatBlt(dc, -3, -2, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"........", "........", "....#...", "........", "........", "........"}));
  SelectClipRgn(dc, HRGN());
  clear();
  PatBlt(dc, -3, -2, 8, 6, PATCOPY);
  EXPECT_EQ(drawn(), (Picture{"########", "########", "########", "########", "########", "########"}));
  DeleteObject(other);
  EXPECT_TRUE(platform::DeviceContext::Release(dc));

  // A memory DC drawing into one bitmap and then a larger one.
  HDC memory = CreateCompatibleDC(HDC());
  HBITMAP small = CreateBitmap(2, 1, 1, 32, nullptr);
  HBITMAP large = CreateBitmap(4, 1, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(memory, small);
  SelectObject(memory, GetStockObject(WHITE_BRUSH));
  // The fill is wider than the small bitmap and is cut at column 2. If this limit were kept for
  // the larger bitmap, its pixel 3 would be missed.
  PatBlt(memory, 0, 0, 4, 1, PATCOPY);
  SelectObject(memory, large);
  PatBlt(memory, 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(GetPixel(memory, 3, 0), RGB(255, 255, 255));
  // The first bitmap goes back in, so that neither of the new ones is selected when they are
  // deleted.
  SelectObject(memory, old);
  DeleteObject(small);
  DeleteObject(large);
  DeleteDC(memory);
}

}  // namespace
