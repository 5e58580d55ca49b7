// What every tool answers alike: its row, descriptor, names, bitmaps,
// cursors, flags and the parameter plumbing.
#include <gtest/gtest.h>

#include <string>

#include "platform/com.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/ToolIds.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"

namespace {

// Creates the tools and brushes as COM objects and compares what they answer with fixed
// expectations. A table of ToolRow entries drives one loop, which creates each class through
// CoCreateInstance after a single registration and asks it about itself. The later tests take a
// tool from MakeTool and hand it a ToolTestSurface, from which they read the status text. CursorId
// recognises a returned cursor by drawing it and reading pixels back. The server settings are
// shared between tests, so the test that reloads them also resets them.
struct ToolRow {
  const CLSID* clsid;
  const char* name;
  uint32_t categories;
  const char16_t* names[3];
  uint32_t bitmaps[3];
  uint32_t flags[2];
  int32_t params;
};

// Entries 0, 1 and 2 of names and bitmaps belong to the modes 0x100, 0x200 and 0x400. The two
// lists are independent: the line and closed shape rows have a third name but a zero for its
// bitmap. Bitmap numbers are compared only as zero or non-zero.
const ToolRow kRows[] = {
    {&CLSID_BMPDrawPixel, "pixel", 0x300, {u"Paintbrush", u"Freehand Line Selection", u"Pen Path"},
     {102, 109, 111}, {0, 1}, 1},
    {&CLSID_BMPDrawLine, "line", 0x300, {u"Line", u"Line Selection", u"Line Path"}, {103, 133, 0}, {2, 1}, 4},
    {&CLSID_BMPDrawRectangle, "rectangle", 0x300, {u"Rectangle", u"Rectangular Selection", u""}, {116, 131, 0},
     {2, 0}, 6},
    {&CLSID_BMPDrawEllipse, "ellipse", 0x300, {u"Ellipse", u"Elliptical Selection", u""}, {114, 127, 0}, {2, 0}, 5},
    {&CLSID_BMPPolygonTool, "polygon", 0x300, {u"Polygon", u"Polygon Selection", u""}, {143, 144, 0}, {2, 0}, 7},
    {&CLSID_BMPClosedShapeTool, "closed shape", 0x300, {u"Closed Shape", u"Lasso Selection", u"Closed Path"},
     {146, 145, 0}, {2, 0}, 1},
    {&CLSID_BMPDrawFont, "text", 0x300, {u"Text", u"Text Selection", u"Font Path"}, {117, 119, 118}, {0, 0}, 5},
    {&CLSID_BMPDrawPaint, "paint", 0x300, {u"Paint", u"Magic Wand Selection", u""}, {124, 129, 0}, {0, 2}, 4},
    {&CLSID_BMPEyeDropper, "eye dropper", 0x100, {u"Eye Dropper", u"", u""}, {155, 0, 0}, {4, 0}, 2},
    {&CLSID_BMPZoom, "zoom", 0x100, {u"Zoom", u"", u""}, {125, 0, 0}, {4, 0}, 0},
};

TEST(ToolBaseTest, EveryToolDescribesItselfThroughCoCreateInstance) {
  TemporaryRegistry registry;
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  {
    // The helper leaves scope before the loop, so each CoCreateInstance has to work from what
    // Register left behind.
    ServerLibrary server;
    ASSERT_EQ(server.Register(), S_OK);
  }
  for (const ToolRow& row : kRows) {
    SCOPED_TRACE(row.name);
    ITool* tool = nullptr;
    ASSERT_EQ(CoCreateInstance(*row.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITool, reinterpret_cast<void**>(&tool)),
              S_OK);
    uint32_t categories = 0, kinds = 0;
    EXPECT_EQ(tool->GetCaps(&categories, &kinds), S_OK);
    EXPECT_EQ(categories, row.categories);
    EXPECT_EQ(kinds, 3u);
    PluginNames names{};
    ASSERT_EQ(tool->GetNames(&names), S_OK);
    EXPECT_EQ(std::u16string(names.names[0]), u"");
    // Slot 0 stays empty for a tool, so the row's names are found one place further on.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(std::u16string(names.names[n + 1]), row.names[n]);
    EXPECT_EQ(names.words[0], 1u);
    // No row expects a 9, so a flag word the tool fails to write shows up as a mismatch.
    uint32_t flags[2] = {9, 9};
    EXPECT_EQ(tool->GetToolFlags(flags), S_OK);
    EXPECT_EQ(flags[0], row.flags[0]);
    EXPECT_EQ(flags[1], row.flags[1]);
    int32_t count = -1;
    EXPECT_EQ(tool->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, row.params);
    const uint32_t modes[3] = {0x100, 0x200, 0x400};
    for (int n = 0; n < 3; ++n) {
      HBITMAP bitmap{};
      EXPECT_EQ(tool->GetBitmap(modes[n], 0, &bitmap), S_OK);
      // GetBitmap answers S_OK even where the row has no bitmap; the null handle alone tells that
      // there is none.
      EXPECT_EQ(bitmap != HBITMAP(), row.bitmaps[n] != 0) << modes[n];
      if (bitmap) DeleteObject(bitmap);
    }
    // Starting from a non-null pointer proves that GetParams itself writes the null. The count
    // still holds the row's parameter count, so it has to be written back to 0 as well.
    ParamValue* values = reinterpret_cast<ParamValue*>(1);
    EXPECT_EQ(tool->GetParams(&values, &count), S_OK);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0);
    IPlugin* plugin = nullptr;
    EXPECT_EQ(tool->QueryInterface(IID_IPlugin, reinterpret_cast<void**>(&plugin)), S_OK);
    // Both interfaces must share one address. The query still added a reference, hence the two
    // Release calls.
    EXPECT_EQ(static_cast<void*>(plugin), static_cast<void*>(tool));
    plugin->Release();
    tool->Release();
  }
  // COM can unload the server only once its objects are gone, so this comes after the last Release
  // and before CoUninitialize.
  CoFreeUnusedLibraries();
  CoUninitialize();
}

TEST(ToolBaseTest, BothBrushesDescribeThemselvesThroughCoCreateInstance) {
  TemporaryRegistry registry;
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  {
    ServerLibrary server;
    ASSERT_EQ(server.Register(), S_OK);
  }
  const struct {
    const CLSID* clsid;
    const char16_t* name;
  } brushes[] = {{&CLSID_BMPRoundPF, u"Round"}, {&CLSID_BMPRectanglePF, u"Rectangular"}};
  for (const auto& b : brushes) {
    IPixelFilter* brush = nullptr;
    ASSERT_EQ(CoCreateInstance(*b.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPixelFilter,
                               reinterpret_cast<void**>(&brush)),
              S_OK);
    PluginNames names{};
    ASSERT_EQ(brush->GetNames(&names), S_OK);
    // A brush puts its name in slot 0, the one the tools leave empty.
    EXPECT_EQ(std::u16string(names.names[0]), b.name);
    uint32_t categories = 0, kinds = 0;
    brush->GetCaps(&categories, &kinds);
    EXPECT_EQ(categories, 0x10u);
    EXPECT_EQ(kinds, 3u);
    int32_t count = 0;
    brush->GetParamCount(&count);
    EXPECT_EQ(count, 8);
    HBITMAP bitmap{};
    brush->GetBitmap(0x10, 1, &bitmap);
    EXPECT_TRUE(bitmap);
    DeleteObject(bitmap);
    // The variable still holds the handle just deleted, so a null here shows that GetBitmap clears
    // its output for a mode the brush does not serve.
    brush->GetBitmap(0x100, 0, &bitmap);
    EXPECT_FALSE(bitmap);
    brush->Release();
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
}

// The tools' cursors carry the low six bits of their id as black pixels in
// row 26 from column 20, which tells the 43 of them apart; 0 when none.
int CursorId(HCURSOR cursor) {
  if (!cursor) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
  SelectObject(dc, bitmap);
  RECT all{0, 0, 32, 32};
  // The grey ground keeps pixels that the cursor leaves transparent from being read as black.
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL);
  int bits = 0;
  // Column 20 + b gives bit b. Cursor 111 is 64 + 47, and 47 is 101111 in binary, so columns 20 to
  // 23 and 25 are black and column 24 is not.
  for (int b = 0; b < 6; ++b) {
    if (GetPixel(dc, 20 + b, 26) == RGB(0, 0, 0)) bits |= 1 << b;
  }
  // The bitmap is still selected into the DC, and GDI does not delete a selected bitmap, so the DC
  // goes first.
  DeleteDC(dc);
  DeleteObject(bitmap);
  // The caller's cursor is used up here; its handle must not be used after the call.
  DestroyIcon(cursor);
  // Ids 109 to 127 give the remainders 45 to 63 and ids 128 to 151 give 0 to 23, so no two
  // collide. A value from 24 to 44 matches none and ends in 0.
  for (int id = 109; id <= 151; ++id) {
    if (id % 64 == bits) return id;
  }
  return 0;
}

TEST(ToolBaseTest, TheCursorFollowsModeKeysAndSpecialFlags) {
  // The flag 0x400000 selects the eraser only in mode 0x100; in mode 0x200 the cursor stays 112.
  // With 0x40000 and 0x80000 both set, as in 0xC0000, add wins over subtract. 0x20000 changes
  // nothing in either mode.
  struct Case {
    uint32_t mode;
    uint32_t flags;
    uint16_t id;
  };
  // The line tool: Tool 111, eraser 148; Selection 112, add 130, subtract 137.
  const Case cases[] = {
      {0x100, 0, 111},          {0x100, 4, 111},          {0x100, 5, 111},       {0x100, 0x400000, 148},
      {0x100, 0x400008, 148},   {0x100, 0x20000, 111},    {0x200, 0, 112},       {0x200, 0x40000, 130},
      {0x200, 0x80000, 137},    {0x200, 0xC0000, 130},    {0x200, 0x400000, 112}, {0x200, 0x20000 | 0x80000, 137},
  };
  ITool* tool = MakeTool(CLSID_BMPDrawLine);
  ASSERT_NE(tool, nullptr);
  ToolTestSurface surface;
  const POINT at{1, 1};
  for (const Case& c : cases) {
    HCURSOR cursor{};
    EXPECT_EQ(tool->GetCursor(&surface, nullptr, &at, &at, c.flags, c.mode, &cursor), S_OK);
    EXPECT_EQ(CursorId(cursor), c.id) << std::hex << c.mode << " " << c.flags;
  }
  // A real cursor goes in, so the null afterwards proves that the failing call clears its output.
  HCURSOR cursor = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_EQ(tool->GetCursor(&surface, nullptr, &at, &at, 0, 0x400, &cursor), E_FAIL);
  EXPECT_EQ(cursor, HCURSOR());
  tool->Release();
}

// The line tool reports four parameters in kRows. Only exactly that count is accepted, and an
// empty list is refused like a short one.
TEST(ToolBaseTest, ParameterCountsMustMatch) {
  ITool* line = MakeTool(CLSID_BMPDrawLine);
  ParamValue values[4];
  EXPECT_EQ(line->SetParams(values, 3, FALSE), E_FAIL);
  EXPECT_EQ(line->SetParams(values, 0, FALSE), E_FAIL);
  EXPECT_EQ(line->SetParams(values, 4, FALSE), S_OK);
  line->Release();
}

// A pixel is 16384 units wide and its centre lies 8192 further: 3 x 16384 + 8192 = 57344.
// Converting back must round down, since -8192 / 16384 cut towards zero would give pixel 0 instead
// of -1.
TEST(ToolBaseTest, PixelsBecomeTheirCentresInFixedPoint) {
  const POINT a = PixelCentre({3, 7});
  EXPECT_EQ(a.x, 57344);
  EXPECT_EQ(a.y, 122880);
  const POINT b = PixelCentre({-1, 0});
  EXPECT_EQ(b.x, -8192);
  EXPECT_EQ(b.y, 8192);
  EXPECT_EQ(FixedToPixel(b).x, -1);
}

TEST(ToolBaseTest, HoveringShowsTheIdleTextWithTheModifierNames) {
  ITool* line = MakeTool(CLSID_BMPDrawLine, 0x200);
  ToolTestSurface surface;
  const POINT at{1, 1};
  HCURSOR cursor{};
  // GetCursor also writes the hint: the surface's status text is filled by this call, with no
  // button or key flag set.
  line->GetCursor(&surface, nullptr, &at, &at, 0, 0x200, &cursor);
  EXPECT_EQ(surface.statusText,
            "Line Selection Tool: Alt to use last drawn object, "
            "Shift to add to selection, Ctrl to subtract from selection");
  line->Release();
}

TEST(ToolBaseTest, AReloadPublishesNewKeysWhileReadersKeepTheirObject) {
  TemporaryRegistry registry;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\Corvane\\MainPlugins\\Tools\\Line", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The value 8 makes the hint below name Ctrl.
  const DWORD ctrl = 8;
  RegSetValueExA(key, "Modifiers.Move", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ctrl), sizeof ctrl);
  RegCloseKey(key);
  // This reference is taken before the reload and read after it. The reload must therefore publish
  // another object and leave the old one alive and unchanged at 32.
  const MainPluginsSettings& before = CurrentServerSettings();
  ReloadServerSettings("Corvane\\MainPlugins");
  EXPECT_EQ(before.lineMove, 32u);
  EXPECT_EQ(CurrentServerSettings().lineMove, 8u);
  // The tool is created after the reload, so its hint is built with the new key.
  ITool* line = MakeTool(CLSID_BMPDrawLine);
  ToolTestSurface surface;
  const POINT at{1, 1};
  HCURSOR cursor{};
  line->GetCursor(&surface, nullptr, &at, &at, 0, 0x100, &cursor);
  DestroyIcon(cursor);
  EXPECT_EQ(surface.statusText, "Line Tool: Ctrl to use last drawn object");
  line->Release();
  // Without the reset, later tests in the same process would still see 8.
  ResetServerSettings();
  EXPECT_EQ(CurrentServerSettings().lineMove, 32u);
}

}  // namespace
