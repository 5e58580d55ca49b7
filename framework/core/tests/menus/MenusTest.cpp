/*
 * Checks the cache of shared GDI objects, the menu wrapper and an element that attaches to a host
 * window. Each test constructs a TestModule first; the cache under test is taken from it, and the
 * menu resource and the window class are used while it exists.
 */
#include <gtest/gtest.h>

#include "framework/core/menus/GdiCache.h"
#include "framework/core/menus/Menu.h"
#include "framework/core/menus/UIElement.h"
#include "framework/core/tests/helpers/TestModule.h"
#include "platform/window.h"

namespace {

TEST(MenusTest, TheCacheMakesEveryObjectOnceAndFreesThemAll) {
  TestModule module;
  GdiCache* cache = module.module().GetGdiCache();
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(cache->IsCreated());
  for (int i = 0; i < GdiCache::kSysColorCount; ++i) {
    EXPECT_TRUE(cache->sysPens[i]) << i;
    EXPECT_TRUE(cache->sysBrushes[i]) << i;
    EXPECT_TRUE(cache->sysHatchBrushes[i]) << i;
  }
  for (HFONT font : {cache->guiVerticalFont, cache->smallFont, cache->courierVerticalBoldFont,
                     cache->guiUnderlineFont, cache->guiBoldUnderlineFont}) {
    EXPECT_TRUE(font);
  }
  LOGFONTA underline{};
  GetObjectA(cache->guiBoldUnderlineFont, sizeof(underline), &underline);
  EXPECT_EQ(underline.lfUnderline, 1);
  EXPECT_EQ(underline.lfWeight, 700);
  LOGFONTA turned{};
  GetObjectA(cache->guiVerticalFont, sizeof(turned), &turned);
  // Escapement is counted in tenths of a degree, so 900 is a quarter turn.
  EXPECT_EQ(turned.lfEscapement, 900);
  EXPECT_TRUE(cache->drawDib);
  ASSERT_TRUE(cache->glyphs);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cache->glyphIndex[i], i);
  }
  // A cache of its own, apart from the module's, so it can be freed here. Free also resets the
  // handles to null, and the checks after it read them.
  GdiCache own;
  EXPECT_EQ(own.Create(), 0);
  own.Free();
  EXPECT_FALSE(own.IsCreated());
  EXPECT_FALSE(own.blackPen);
  EXPECT_FALSE(own.glyphs);
}

TEST(MenusTest, AResourceMenuTracksItsFirstSubmenuAndAPopupItself) {
  TestModule module;
  Menu loaded;
  EXPECT_EQ(loaded.Load(118), 0u);
  // A menu resource loads as a bar, so the part that can pop up is its first submenu. A menu made
  // by CreatePopup has no such level and is its own popup.
  EXPECT_EQ(loaded.GetPopup(), GetSubMenu(loaded.GetHandle(), 0));
  char text[32] = {};
  GetMenuStringA(loaded.GetPopup(), 0, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "&Toolbars");
  // A failed load does not keep the menu loaded before: the handle is empty afterwards.
  EXPECT_EQ(loaded.Load(9999), kStatusResourceMissing);
  EXPECT_FALSE(loaded.GetHandle());

  Menu popup;
  ASSERT_EQ(popup.CreatePopup(), 0u);
  EXPECT_EQ(popup.GetPopup(), popup.GetHandle());
  AppendMenuA(popup.GetHandle(), MF_STRING, 40, "Item");
  EXPECT_EQ(popup.SetDefaultItem(40), 0u);
  EXPECT_NE(GetMenuState(popup.GetHandle(), 40, MF_BYCOMMAND) & MFS_DEFAULT, 0u);
}

TEST(MenusTest, AnElementAttachesToOneHostAtATimeAndALinkTakesTheCachedFont) {
  TestModule module;
  const HWND first = CreateWindowExA(0, "Pavix.RedrawHV", "", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(),
                                     nullptr);
  const HWND second = CreateWindowExA(0, "Pavix.RedrawHV", "", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(),
                                      nullptr);
  HotText link(HotText::kStyleBold);
  const RECT rect{1, 2, 30, 12};
  // Detaching without a host is reported as a failure, not ignored.
  EXPECT_EQ(link.Detach(), kStatusFailed);
  EXPECT_EQ(link.Attach(first, &rect), 0u);
  // A second Attach is refused and the first host and rectangle stay in place; the element can
  // move only after Detach.
  EXPECT_EQ(link.Attach(second, nullptr), kStatusFailed);
  EXPECT_EQ(link.GetHost(), first);
  EXPECT_EQ(link.GetRect().right, 30);
  link.SetText("Visit");
  SIZE bold{};
  link.MeasureText(&bold);
  EXPECT_GT(bold.cx, 0);
  EXPECT_EQ(link.Detach(), 0u);
  EXPECT_EQ(link.Attach(second, nullptr), 0u);
  EXPECT_EQ(link.GetHost(), second);
  DestroyWindow(first);
  DestroyWindow(second);
}

}  // namespace
