/*
 * Drives a ComboBoxEx32 control with messages and injected keys, and checks that it acts as a
 * shell around an inner combo box. The fixture makes the control, inserts items through
 * CBEM_INSERTITEM and owns the image list that the drawing test hands over. Plain CB_ messages go
 * to the outer window, while layout is checked against the inner one, fetched with
 * CBEM_GETCOMBOCONTROL. The commands list shows what reached the parent, and in whose name.
 */
#include <string>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"

namespace {

constexpr int kId = 11;
// 0x50A30003: child, visible, border, vertical scroll bar, group, tab stop, drop-down list.
constexpr DWORD kListStyle = 0x00A30003;

class ComboBoxEx : public ControlTest {
 protected:
  void TearDown() override {
    if (images != nullptr) ImageList_Destroy(images);
    ControlTest::TearDown();
  }
  HWND MakeEx() {
    HWND ex = Make("ComboBoxEx32", "", kListStyle, kId, {10, 10, 160, 31});
    commands.clear();
    return ex;
  }
  static LRESULT Insert(HWND ex, INT_PTR at, const char* text, int image, LPARAM data) {
    COMBOBOXEXITEMA item{};
    // The two image flags go in only for an image of 0 or more; with -1 the item is inserted
    // without one. The answer is the new item's index, or -1 when the item is refused.
    item.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_DI_SETITEM | (image >= 0 ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : 0);
    item.iItem = at;
    item.pszText = const_cast<char*>(text);
    item.iImage = item.iSelectedImage = image;
    item.lParam = data;
    return SendMessageA(ex, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  // A 16 by 16 list of one image of one colour.
  HIMAGELIST OneColourImages(COLORREF color) {
    images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    // A COLORREF keeps red in its low byte and a 32-bit bitmap keeps blue there, so the two change
    // places: RGB(255, 0, 0) is 0x000000FF and becomes 0x00FF0000.
    std::vector<DWORD> bits(16 * 16, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, bits.data());
    ImageList_Add(images, bitmap, nullptr);
    // The image list holds its own copy of the pixels, so the bitmap can go at once; the list
    // lives until TearDown.
    DeleteObject(bitmap);
    return images;
  }
  HIMAGELIST images{};
};

TEST_F(ComboBoxEx, ItemsCarryTheirDataThroughTheInnerComboBox) {
  HWND ex = MakeEx();
  struct Case {
    INT_PTR at;
    const char* text;
    LPARAM data;
    LRESULT answer;
  };
  // An index of -1 appends; one past the end or below -1 is refused. "first" goes in at 0 and
  // pushes "second" to 1, so "third" is answered with 2, and the data then reads 1, 2, -1 from the
  // top.
  const Case cases[] = {{-1, "second", 2, 0}, {0, "first", 1, 0}, {-1, "third", -1, 2}, {9, "past", 0, -1},
                        {-2, "before", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Insert(ex, c.at, c.text, -1, c.data), c.answer);
  }
  EXPECT_EQ(SendMessageA(ex, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(ex, CB_GETITEMDATA, 0, 0), 1);
  EXPECT_EQ(SendMessageA(ex, CB_GETITEMDATA, 2, 0), -1);
  EXPECT_EQ(SendMessageA(ex, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(ex, CB_SETCURSEL, 1, 0), 1);
  char text[16] = {};
  SendMessageA(ex, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "second");
  EXPECT_EQ(SendMessageA(ex, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(ex, CB_GETITEMDATA, 0, 0), 2);
  // Items come in through CBEM_INSERTITEM alone: a plain string is refused, and so is a null item.
  EXPECT_EQ(SendMessageA(ex, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("plain")), CB_ERR);
  EXPECT_EQ(SendMessageA(ex, CBEM_INSERTITEM, 0, 0), -1);
  EXPECT_TRUE(commands.empty());
}

TEST_F(ComboBoxEx, InnerComboBoxTakesTheMeasuredDropHeight) {
  HWND placeholder = Make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 5, {10, 40, 160, 160});
  RECT dropped{};
  SendMessageA(placeholder, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  HWND ex = MakeEx();
  auto inner = HWND{static_cast<uint32_t>(SendMessageA(ex, CBEM_GETCOMBOCONTROL, 0, 0))};
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(GetParent(inner), ex);
  // The placeholder was made 160 - 40 = 120 high, list included. Giving the inner box that size
  // sets how far it drops, not the height of its field.
  SetWindowPos(inner, nullptr, 0, 0, dropped.right - dropped.left, dropped.bottom - dropped.top,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT innerDropped{};
  SendMessageA(inner, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&innerDropped));
  EXPECT_EQ(innerDropped.bottom - innerDropped.top, 120);
  // Inside its border, the control is as tall as the field.
  RECT own, field;
  GetClientRect(ex, &own);
  GetWindowRect(inner, &field);
  EXPECT_EQ(own.bottom, field.bottom - field.top);
  // No room is kept for a scroll bar of its own: that is the list's.
  EXPECT_EQ(own.right, 150 - 2 * GetSystemMetrics(SM_CXBORDER));
}

TEST_F(ComboBoxEx, ChoicesReachTheParentInItsName) {
  HWND ex = MakeEx();
  Insert(ex, -1, "a", -1, 0);
  Insert(ex, -1, "b", -1, 0);
  SendMessageA(ex, CB_SETCURSEL, 0, 0);
  SetFocus(ex);
  Pump();
  // Taking the focus may have been reported too; what counts here is the key alone.
  commands.clear();
  InjectKey(VK_DOWN, true);
  InjectKey(VK_DOWN, false);
  Pump();
  EXPECT_EQ(SendMessageA(ex, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(commands, (std::vector<Command>{{kId, CBN_SELCHANGE, ex}}));
}

TEST_F(ComboBoxEx, DrawsTheImageBesideTheText) {
  HWND ex = MakeEx();
  Insert(ex, -1, "red", 0, 0);
  Insert(ex, -1, "none", -1, 0);
  RECT before;
  GetWindowRect(ex, &before);
  EXPECT_EQ(SendMessageA(ex, CBEM_SETIMAGELIST, 0, static_cast<LPARAM>(OneColourImages(RGB(255, 0, 0)).value)), 0);
  EXPECT_EQ(SendMessageA(ex, CBEM_GETIMAGELIST, 0, 0), static_cast<LRESULT>(images.value));
  // The items grew to hold the image; the control grew with its field.
  auto inner = HWND{static_cast<uint32_t>(SendMessageA(ex, CBEM_GETCOMBOCONTROL, 0, 0))};
  EXPECT_GE(SendMessageA(inner, CB_GETITEMHEIGHT, 0, 0), 18);
  RECT after;
  GetWindowRect(ex, &after);
  EXPECT_GE(after.bottom - after.top, before.bottom - before.top);
  auto redAt = [&](int x) {
    RECT field;
    GetWindowRect(ex, &field);
    return ScreenPixel(field.left + x, (field.top + field.bottom) / 2) == RGB(255, 0, 0);
  };
  SendMessageA(ex, CB_SETCURSEL, 0, 0);
  // The pixel is read from the screen, so the new choice has to be painted before redAt looks.
  // Column 12 falls within the 16-pixel image.
  UpdateWindow(inner);
  EXPECT_TRUE(redAt(12));
  SendMessageA(ex, CB_SETCURSEL, 1, 0);
  UpdateWindow(inner);
  EXPECT_FALSE(redAt(12));
}

}  // namespace
