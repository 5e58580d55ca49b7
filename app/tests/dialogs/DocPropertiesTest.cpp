// The document properties sheet over real document windows: its pages per
// document kind and the rows they list.
#include "app/dialogs/document/DocPropertiesSheet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/tests/helpers/SheetInput.h"
#include "pluginhost/host/ColorText.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

using namespace sheet_input;

struct Row {
  std::string attribute;
  std::string value;
  bool operator==(const Row&) const = default;
};

// The message takes the row as its parameter and the column from the item, and it writes into the
// buffer the item points to. Text beyond 259 characters is cut off.
std::string CellText(HWND list, int row, int column) {
  char text[260] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// The rows of a page's list, shown or not.
std::vector<Row> Rows(int listId) {
  // Each page is a child window of the sheet, so a list can be read without turning to its tab.
  // The first page that has the control wins. An absent page gives no rows, which is how a test
  // sees that there is no animation page.
  for (HWND page = GetWindow(Sheet(), GW_CHILD); page != HWND{}; page = GetWindow(page, GW_HWNDNEXT)) {
    const HWND list = GetDlgItem(page, listId);
    if (list == HWND{}) continue;
    std::vector<Row> rows;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int n = 0; n < count; ++n) rows.push_back({CellText(list, n, 0), CellText(list, n, 1)});
    return rows;
  }
  return {};
}

// Lets a test look up a value by its label. A label that occurs twice keeps its last value, and
// one that is missing reads as an empty string, so the comparison fails with a readable message.
std::map<std::string, std::string> Values(const std::vector<Row>& rows) {
  std::map<std::string, std::string> values;
  for (const Row& row : rows) values[row.attribute] = row.value;
  return values;
}

// Keeps the order of the list, so one comparison covers which rows are there, which are not and
// how they are arranged.
std::vector<std::string> Attributes(const std::vector<Row>& rows) {
  std::vector<std::string> names;
  for (const Row& row : rows) names.push_back(row.attribute);
  return names;
}

// The top byte is alpha, followed by red, green and blue; both colours are fully opaque.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class DocProperties : public ViewFrameFixture {
 protected:
  // Holds copies of what the sheet displayed, because its windows are gone by the time Run
  // returns.
  struct Shown {
    int tabs = 0;
    std::string tab;
    std::vector<Row> document;
    std::vector<Row> image;
    std::vector<Row> animation;
  };

  // The top row red, the rest blue.
  RefPtr<DocData> Picture(uint32_t frames) {
    // An 8x6 picture with a single differing row, so a reader that counted rows from the wrong end
    // would report blue where red is expected.
    return Content(1, frames, 8, 6, [](int32_t, int64_t, int32_t, int32_t y) { return y == 0 ? kRed : kBlue; });
  }

  // Opens the sheet on the document, reads all its pages in one script step and closes it with
  // Return. The document needs an open window, since the context is captured from it.
  Shown Show(Document& document) {
    Shown shown;
    ModalScript script({[&] {
                          shown.tabs = static_cast<int>(
                              SendMessageA(GetDlgItem(Sheet(), PropSheet::kTabControlId), TCM_GETITEMCOUNT, 0, 0));
                          shown.tab = CurrentTab();
                          shown.document = Rows(PPDocumentProperties::kLayout.listId);
                          shown.image = Rows(PPImageProperties::kLayout.listId);
                          shown.animation = Rows(PPAnimationProperties::kLayout.listId);
                          SaveSheet("corv-properties.png");
                        },
                        [] { PressKey(VK_RETURN); }});
    script.Start();
    // The context is captured here, so a caret or selection has to be set on the window before
    // Show is called. The first source is null, so the sheet has to manage without it.
    DocPropertiesSheet sheet(CaptureContext(document, WindowOf(document)), PropertySources{nullptr, &processor, &settings});
    EXPECT_EQ(sheet.Run(HWND{}), IDOK);
    // A step left over would mean that the sheet closed early, and the values in shown could then
    // be incomplete.
    EXPECT_EQ(script.Remaining(), 0u);
    return shown;
  }
};

TEST_F(DocProperties, ANewBitmapHasTwoPagesAndNoFileYet) {
  RefPtr<DocData> data = Picture(1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 160});
  // Turns the caret off so that the two cursor rows have no position or colour to report.
  WindowOf(*document).ShowPixelCaret(FALSE);
  const Shown shown = Show(*document);
  EXPECT_EQ(shown.tabs, 2);
  EXPECT_EQ(shown.tab, "Image");
  EXPECT_TRUE(shown.animation.empty());
  // Compares the whole list in order, so an extra row fails the test as surely as a missing one.
  EXPECT_EQ(Attributes(shown.document),
            (std::vector<std::string>{"Document type", "Uncompressed document size", "Title", "Location",
                                      "Source file on disk", "File size on disk (compressed size)",
                                      "Undo buffers allocated", "Redo buffers allocated"}))
      << "no format rows without a save format";
  auto values = Values(shown.document);
  EXPECT_EQ(values["Document type"], "Bitmap");
  EXPECT_EQ(values["Source file on disk"], "-");
  EXPECT_EQ(values["File size on disk (compressed size)"], "Unknown");
  // 8 x 6 pixels at 4 bytes each make 192 bytes. The number is searched for within the text, which
  // may hold more than that.
  EXPECT_NE(values["Uncompressed document size"].find("192 bytes"), std::string::npos)
      << values["Uncompressed document size"];
  values = Values(shown.image);
  EXPECT_EQ(values["Image dimensions"], "8x6");
  EXPECT_EQ(values["Number of layers"], "1");
  EXPECT_EQ(values["Bit depth"], "32");
  EXPECT_EQ(values["Image format"], "16M Colors (32-bit)");
  EXPECT_EQ(values["Cursor position"], "Cursor not shown");
  EXPECT_EQ(values["Color under cursor (current layer)"], "Cursor not shown");
  EXPECT_EQ(values["Selection present"], "No");
}

TEST_F(DocProperties, TheColourUnderACaretInTheTopRowIsThatRowsPixel) {
  RefPtr<DocData> data = Picture(1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 160});
  ImageWin& window = WindowOf(*document);
  SetFocus(window.GetCanvas()->GetHandle());
  window.ShowPixelCaret(TRUE);
  // Lets pending messages be handled after the focus and caret changes, before the position is
  // read.
  PumpMessages();
  // Starts outside the picture, so a position that was never filled in fails the check for row 0.
  POINT caret{-1, -1};
  ASSERT_EQ(window.GetCanvas()->Tracker().GetCaretPoint(&caret), kStatusOk);
  ASSERT_EQ(caret.y, 0) << "the caret starts in the top row";
  // Red is the third of the four 16-bit values and alpha the last, both at their maximum.
  const uint16_t red[4] = {0, 0, 0xFFFF, 0xFFFF};
  const ColorValue expected = ColorValue::From64(red, ColorType::Rgba16);
  String text;
  // The expected text is made with the same display settings the sheet is given, so the test does
  // not fix one colour format.
  FormatColorText(&expected, text, settings.Colors_Display_Type, settings.Colors_Display_Format,
                  static_cast<int>(settings.Colors_Display_DecimalPlaces));
  const Shown shown = Show(*document);
  auto values = Values(shown.image);
  EXPECT_EQ(values["Cursor position"], "(" + std::to_string(caret.x) + ",0)");
  EXPECT_EQ(values["Color under cursor (current layer)"], std::string(text));
}

TEST_F(DocProperties, AnAnimationListsItsFramesAndWhetherTheSelectionIsOneRun) {
  struct Case {
    std::vector<uint32_t> selected;
    const char* continuous;
    const char* range;
  };
  // The range runs from the start of the first selected frame to the end of the last, gaps
  // included. Frames 1, 2 and 4 at 100 ms each reach from 100 to 500 ms and give 400, although
  // their own delays add up to 300. An empty selection has length zero and does not count as
  // continuous.
  for (const Case& c : {Case{{1, 2, 4}, "No", "00:00:00.400"}, Case{{1, 2, 3}, "Yes", "00:00:00.300"},
                        Case{{}, "No", "00:00:00.000"}}) {
    RefPtr<DocData> data = Picture(5);
    // The delay is given in nanoseconds: 100000000 is 100 ms, so five frames last 500 ms.
    for (int64_t f = 0; f < 5; ++f) data->SetFrameDelay(f, TimeSpan(int64_t{100000000}));
    // Frames are numbered from zero here, so the name goes to the second frame. The current frame
    // is the first, which the sheet shows as 1, and it stays "Unnamed".
    data->SetFrameName(1, "Walk");
    RefPtr<Document> document = Open<DocAnimation>(data.Get(), {0, 0, 200, 160});
    FrameLayerSelection selection;
    for (uint32_t f : c.selected) selection.AddFrame(f);
    WindowOf(*document).GetImageView()->SetSelection(selection);
    const Shown shown = Show(*document);
    EXPECT_EQ(shown.tabs, 3);
    EXPECT_EQ(shown.tab, "Image");
    auto values = Values(shown.animation);
    EXPECT_EQ(values["Number of frames"], "5");
    EXPECT_EQ(values["Current frame"], "1");
    EXPECT_EQ(values["Current frame start time"], "00:00:00.000") << "the first frame starts at zero";
    EXPECT_EQ(values["Current frame end time"], "00:00:00.100");
    EXPECT_EQ(values["Animation length"], "00:00:00.500");
    EXPECT_EQ(values["Current frame delay"], "100 ms");
    EXPECT_EQ(values["Selection range length"], c.range);
    EXPECT_EQ(values["Selection continuous"], c.continuous) << c.selected.size();
    EXPECT_EQ(values["Number of frames in selection"], std::to_string(c.selected.size()));
    EXPECT_EQ(values["Current frame name"], "Unnamed");
    EXPECT_EQ(Values(shown.document)["Document type"], "Animation");
    EXPECT_EQ(Values(shown.image)["Frame dimensions"], "8x6");
    // Closes the windows of this case and lets the messages run out, so the next pass starts with
    // a new document and window.
    document->CloseAllWindows(1);
    PumpMessages();
  }
}

}  // namespace
