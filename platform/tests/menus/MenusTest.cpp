/*
 * Checks the menu calls as data, without opening a menu: building, lookup by position or command,
 * states, item info, insertion, removal and who destroys what, then the link between a window and
 * its bar. The fixture gives each test a fresh tree of four menus, and lookups by command search
 * the submenus as well, so a test can start from the bar or from a popup. A destroyed menu is
 * recognised by an item count of -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/menus.h"
#include "platform/window.h"

namespace {

// The failure answer of GetMenuItemID, GetMenuState, EnableMenuItem and CheckMenuItem, which is -1
// seen as unsigned. SetMenuDefaultItem takes it to mean no default item.
constexpr UINT kNoItem = 0xFFFFFFFFu;

// File (New 100, Open 101, separator, Recent > (A 110, B 111)), View (Small 200,
// Medium 201, Large 202).
struct MenuFixture : ::testing::Test {
  // Created with the fixture object, which the test framework makes anew for each test, so changes
  // do not carry over.
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU recent = CreatePopupMenu();
  HMENU view = CreatePopupMenu();

  void SetUp() override {
    ASSERT_TRUE(AppendMenuA(file, MF_STRING, 100, "&New"));
    ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "&Open..."));
    ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(recent, MF_STRING, 110, "A"));
    ASSERT_TRUE(AppendMenuA(recent, MF_STRING, 111, "B"));
    ASSERT_TRUE(AppendMenuA(file, MF_POPUP, static_cast<UINT_PTR>(recent.raw()), "&Recent"));
    ASSERT_TRUE(AppendMenuA(view, MF_STRING, 200, "Small"));
    ASSERT_TRUE(AppendMenuA(view, MF_STRING, 201, "Medium"));
    ASSERT_TRUE(AppendMenuA(view, MF_STRING, 202, "Large"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.raw()), "&File"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(view.raw()), "&View"));
  }
  // Destroys what still hangs below the bar as well. A menu that a test has detached must be
  // destroyed by that test.
  void TearDown() override { DestroyMenu(bar); }

  std::string Text(HMENU menu, UINT item, UINT flags) {
    // Zeroed so that a missing item gives an empty string rather than leftover bytes.
    char buffer[64] = {};
    GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
    return buffer;
  }
};

TEST_F(MenuFixture, StructureByPositionAndCommand) {
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(file, 3), recent);
  // A plain command and a position past the end give the same null answer.
  EXPECT_EQ(GetSubMenu(file, 0), nullptr);
  EXPECT_EQ(GetSubMenu(bar, 5), nullptr);
  EXPECT_EQ(GetMenuItemID(file, 1), 101u);
  EXPECT_EQ(GetMenuItemID(file, 3), kNoItem);  // opens a submenu
  EXPECT_EQ(GetMenuItemID(file, 9), kNoItem);
  // By command, items are found in submenus at any depth.
  EXPECT_EQ(Text(bar, 111, MF_BYCOMMAND), "B");
  EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), "&File");
  EXPECT_EQ(Text(bar, 999, MF_BYCOMMAND), "");
}

TEST_F(MenuFixture, MenuStringBufferRules) {
  char small[4] = "xxx";
  // Four bytes hold three characters and the terminator, and the answer counts the characters
  // copied.
  EXPECT_EQ(GetMenuStringA(file, 101, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Op");
  // Without a buffer the answer is the full length. "&Open..." gives 8 because the ampersand
  // counts.
  EXPECT_EQ(GetMenuStringA(file, 101, nullptr, 0, MF_BYCOMMAND), 8);
  EXPECT_EQ(GetMenuStringA(file, 999, small, sizeof small, MF_BYCOMMAND), 0);
}

TEST_F(MenuFixture, StatesAnswerThePreviousState) {
  struct Case {
    const char* what;
    // A plain function pointer is enough as the lambdas capture nothing. They bring both calls to
    // one signature, since CheckMenuItem has another return type.
    UINT (*change)(HMENU, UINT, UINT);
    UINT item;
    UINT flags;
    UINT previous;
    UINT stateAfter;
  };
  auto enable = [](HMENU m, UINT i, UINT f) { return EnableMenuItem(m, i, f); };
  auto check = [](HMENU m, UINT i, UINT f) { return static_cast<UINT>(CheckMenuItem(m, i, f)); };
  // The order matters, as the cases work on one menu. The second enables 101, which is why the
  // third finds the same item, now named by position 1, enabled; "check again" likewise needs the
  // check before it.
  const Case cases[] = {
      {"gray an enabled item", enable, 100, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
      {"enable a grayed item", enable, 101, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_ENABLED},
      {"by position", enable, 1, MF_BYPOSITION | MF_DISABLED, MF_ENABLED, MF_DISABLED},
      {"check", check, 110, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"check again", check, 110, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_CHECKED},
      {"missing item", enable, 999, MF_BYCOMMAND | MF_GRAYED, kNoItem, kNoItem},
      {"missing position", check, 7, MF_BYPOSITION | MF_CHECKED, kNoItem, kNoItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.change(file, c.item, c.flags), c.previous);
    // Only the lookup mode is passed on; the state bits in the flags are no part of the question.
    EXPECT_EQ(GetMenuState(file, c.item, c.flags & MF_BYPOSITION), c.stateAfter);
  }
}

TEST_F(MenuFixture, StateOfASubmenuItemCountsItsItems) {
  // For a submenu item the high byte holds the number of its items: Recent has two, so 2 << 8.
  EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
}

TEST_F(MenuFixture, RadioGroupChecksExactlyOne) {
  // Small is checked beforehand, so the test also shows that the radio call clears the other
  // members.
  CheckMenuItem(view, 200, MF_CHECKED);
  ASSERT_TRUE(CheckMenuRadioItem(view, 200, 202, 201, MF_BYCOMMAND));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  const UINT expected[] = {0, MFS_CHECKED, 0};
  for (UINT i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(GetMenuItemInfoA(view, i, TRUE, &info));
    EXPECT_EQ(info.fState, expected[i]);
    // Only the chosen item carries the radio type; the others go back to the plain type, which is
    // 0.
    EXPECT_EQ(info.fType, expected[i] ? MFT_RADIOCHECK : MFT_STRING);
  }
  // The same group by position, moving the mark to Large. Medium then loses both the check and the
  // radio type, hence 0.
  ASSERT_TRUE(CheckMenuRadioItem(view, 0, 2, 2, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(view, 202, MF_BYCOMMAND), MFT_RADIOCHECK | MF_CHECKED);
  EXPECT_EQ(GetMenuState(view, 201, MF_BYCOMMAND), 0u);
  // An id outside the group, or a group spread over two menus, is refused.
  EXPECT_FALSE(CheckMenuRadioItem(view, 200, 201, 202, MF_BYCOMMAND));
  // 100 lives in File and 200 in View, so they form no group.
  EXPECT_FALSE(CheckMenuRadioItem(bar, 100, 200, 100, MF_BYCOMMAND));
}

TEST_F(MenuFixture, DefaultItemIsOnePerMenu) {
  ASSERT_TRUE(SetMenuDefaultItem(file, 100, FALSE));
  // By position this time: item 1 is Open, 101. It takes the default mark away from New.
  ASSERT_TRUE(SetMenuDefaultItem(file, 1, TRUE));
  EXPECT_EQ(GetMenuState(file, 100, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND), MF_GRAYED | MF_DEFAULT);
  EXPECT_FALSE(SetMenuDefaultItem(file, 999, FALSE));
  // Clears the default mark and leaves the gray state alone.
  ASSERT_TRUE(SetMenuDefaultItem(file, kNoItem, FALSE));
  EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(MenuFixture, ItemInfoRoundTrip) {
  MENUITEMINFOA set{};
  set.cbSize = sizeof set;
  set.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA;
  set.fState = MFS_DEFAULT | MFS_CHECKED;
  set.wID = 150;
  // The field is a non-const pointer because the same structure is used for reading; setting does
  // not write through it.
  set.dwTypeData = const_cast<LPSTR>("Renamed");
  set.dwItemData = 0x1234;
  // Looked up from the bar, found in File. The call changes the id itself, so from here on the
  // item answers to 150 and no longer to 100.
  ASSERT_TRUE(SetMenuItemInfoA(bar, 100, FALSE, &set));

  char text[4];
  MENUITEMINFOA get{};
  get.cbSize = sizeof get;
  get.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU;
  get.dwTypeData = text;
  // On the way in cch is the buffer size with the terminator, so four bytes cut "Renamed" to
  // "Ren".
  get.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(bar, 150, FALSE, &get));
  EXPECT_EQ(get.fState, MFS_DEFAULT | MFS_CHECKED);
  EXPECT_EQ(get.wID, 150u);
  EXPECT_EQ(get.dwItemData, 0x1234u);
  EXPECT_EQ(get.hSubMenu, nullptr);
  EXPECT_STREQ(text, "Ren");
  // With no buffer the call reports the length of the text in cch, 7, which is how a caller sizes
  // its buffer.
  get.dwTypeData = nullptr;
  ASSERT_TRUE(GetMenuItemInfoA(bar, 150, FALSE, &get));
  EXPECT_EQ(get.cch, 7u);

  // A structure size that is not the expected one is refused even though the item exists.
  get.cbSize = sizeof get - 1;
  EXPECT_FALSE(GetMenuItemInfoA(bar, 150, FALSE, &get));
  EXPECT_FALSE(GetMenuItemInfoA(bar, 100, FALSE, &set));
}

TEST_F(MenuFixture, InsertBeforeAnItem) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_TYPE;
  info.fType = MFT_STRING;
  info.wID = 99;
  info.dwTypeData = const_cast<LPSTR>("First");
  ASSERT_TRUE(InsertMenuItemA(file, 100, FALSE, &info));
  ASSERT_TRUE(InsertMenuA(recent, 111, MF_BYCOMMAND | MF_STRING, 105, "Between"));
  // A position past the end appends, so the new item lands at 3. A command that does not exist is
  // an error instead, as the next call shows.
  ASSERT_TRUE(InsertMenuA(view, 50, MF_BYPOSITION | MF_STRING, 203, "Last"));
  EXPECT_FALSE(InsertMenuA(view, 999, MF_BYCOMMAND | MF_STRING, 204, "Nowhere"));
  EXPECT_EQ(GetMenuItemID(file, 0), 99u);
  EXPECT_EQ(GetMenuItemID(recent, 1), 105u);
  EXPECT_EQ(GetMenuItemID(view, 3), 203u);
  EXPECT_EQ(GetMenuItemCount(view), 4);
}

TEST_F(MenuFixture, DeleteDestroysSubmenusRemoveKeepsThem) {
  HMENU extra = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(extra, MF_STRING, 300, "X"));
  ASSERT_TRUE(AppendMenuA(view, MF_POPUP, static_cast<UINT_PTR>(extra.raw()), "Extra"));

  // Removing only detaches the submenu: it keeps its item and the test has to destroy it.
  ASSERT_TRUE(RemoveMenu(view, 3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(extra), 1);
  EXPECT_TRUE(DestroyMenu(extra));

  // Deleting destroys the submenu and what hangs below it, so Recent goes together with File.
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetMenuItemCount(recent), -1);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_FALSE(DeleteMenu(bar, 999, MF_BYCOMMAND));
}

TEST_F(MenuFixture, ModifyReplacesTheItemAndItsSubmenu) {
  ASSERT_TRUE(ModifyMenuA(file, 3, MF_BYPOSITION | MF_STRING | MF_CHECKED, 120, "Plain"));
  // Replacing a submenu item with a plain one destroys the old submenu, as deleting it would.
  EXPECT_EQ(GetMenuItemCount(recent), -1);
  EXPECT_EQ(GetMenuItemID(file, 3), 120u);
  EXPECT_EQ(GetMenuState(file, 120, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(Text(file, 120, MF_BYCOMMAND), "Plain");
  EXPECT_FALSE(ModifyMenuA(file, 999, MF_BYCOMMAND, 1, "x"));
}

TEST(Menus, DestroyTakesTheWholeTree) {
  HMENU top = CreateMenu();
  HMENU middle = CreatePopupMenu();
  HMENU leaf = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(middle, MF_POPUP, static_cast<UINT_PTR>(leaf.raw()), "Leaf"));
  ASSERT_TRUE(AppendMenuA(top, MF_POPUP, static_cast<UINT_PTR>(middle.raw()), "Middle"));
  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_EQ(GetMenuItemCount(middle), -1);
  EXPECT_EQ(GetMenuItemCount(leaf), -1);
  // A destroyed handle is refused by later calls instead of being destroyed twice.
  EXPECT_FALSE(DestroyMenu(top));
  EXPECT_FALSE(AppendMenuA(top, MF_STRING, 1, "x"));
}

TEST(WindowMenus, TheBarTakesRoomFromTheClientArea) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "MenuFrame";
  RegisterClassA(&windowClass);
  HWND frame = CreateWindowExA(0, "MenuFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                               nullptr);
  // The 7 is the child's id, not a menu. Child windows cannot have a bar, so the calls on it below
  // must fail and GetMenu must not hand the id back as a menu.
  HWND child = CreateWindowExA(0, "MenuFrame", "", WS_CHILD, 0, 0, 10, 10, frame, HMENU(7u), nullptr, nullptr);
  ASSERT_TRUE(frame);
  RECT before;
  GetClientRect(frame, &before);
  HMENU bar = CreateMenu();
  ASSERT_TRUE(SetMenu(frame, bar));
  EXPECT_EQ(GetMenu(frame), bar);
  RECT with;
  GetClientRect(frame, &with);
  // The bar takes its height from the client area, while the window keeps its size.
  EXPECT_EQ(with.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  EXPECT_TRUE(DrawMenuBar(frame));

  EXPECT_FALSE(SetMenu(child, bar));
  EXPECT_EQ(GetMenu(child), nullptr);
  EXPECT_FALSE(DrawMenuBar(child));
  // A handle that names no menu is refused, unlike null, which takes the bar off.
  EXPECT_FALSE(SetMenu(frame, HMENU(0x12345678u)));

  // Detaching gives the height back and returns the menu to the caller, who must destroy it; the
  // window would otherwise have done so.
  ASSERT_TRUE(SetMenu(frame, nullptr));
  RECT after;
  GetClientRect(frame, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(GetMenuItemCount(bar), 0);  // still the caller's
  DestroyMenu(bar);
  DestroyWindow(frame);
}

}  // namespace
