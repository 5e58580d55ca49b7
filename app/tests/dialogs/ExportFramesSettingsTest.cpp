/*
 * Checks the record behind the frame export: its packed byte layout, its trip through the
 * registry, the preview line built from file names, and the rules for base names. A record starts
 * from its defaults, has its name set, is packed to a fixed number of bytes to be saved, and is
 * unpacked again on loading. The name is UTF-8 to callers but UTF-16 in the stored bytes. Tests
 * that save use a temporary registry.
 */
#include "app/dialogs/frames/ExportFramesSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

TEST(ExportFramesSettingsTest, TheRecordIsStoredFieldByFieldWithAUtf16Name) {
  TemporaryRegistry registry;
  TestAppServices services;
  ExportFramesRecord record = DefaultExportFramesRecord();
  EXPECT_EQ(record.useFrameNames, 1u);
  EXPECT_EQ(record.framesMode, 1);
  EXPECT_EQ(record.filterIndex, -2);
  SetBaseName(record, "Walk\xc3\xa9");  // "Walké"
  record.framesMode = 2;
  record.filterIndex = 7;
  const ExportFramesBytes bytes = PackExportFramesRecord(record);
  EXPECT_EQ(bytes[0], 1);
  // The length 10 is given explicitly because every second byte is zero and would end a C string.
  // The two UTF-8 bytes c3 a9 become the one unit e9 00.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4), 10), std::string("W\0a\0l\0k\0\xe9\0", 10));
  // The name field spans bytes 4 to 523, which is 260 units of two bytes, so the mode follows at
  // 524 and the type at 528.
  EXPECT_EQ(bytes[524], 2);
  EXPECT_EQ(bytes[528], 7);
  SaveExportFramesRecord(record);
  const ExportFramesRecord loaded = LoadExportFramesRecord();
  EXPECT_EQ(std::memcmp(&loaded, &record, sizeof record), 0);
  EXPECT_EQ(std::string(BaseNameOf(loaded)), "Walk\xc3\xa9");

  ExportFramesRecord untouched = record;
  // The last field ends at byte 532, so 531 bytes are one too few and are refused.
  EXPECT_FALSE(UnpackExportFramesRecord(bytes.data(), 531, untouched));
  ExportFramesBytes unterminated = bytes;
  // Setting the low byte of each unit leaves no terminator in the field. The name then comes back
  // with 259 characters, the last unit being kept for the end.
  for (size_t i = 4; i < 524; i += 2) unterminated[i] = 'x';
  ASSERT_TRUE(UnpackExportFramesRecord(unterminated.data(), unterminated.size(), untouched));
  EXPECT_EQ(BaseNameOf(untouched).GetLength(), 259);
}

TEST(ExportFramesSettingsTest, PreviewListsAtMost25NamesWithin260Characters) {
  std::vector<String> forty;
  for (int n = 1; n <= 40; ++n) {
    String name;
    name.Format("F%02d.bmp", n);
    forty.push_back(name);
  }
  const std::string cut(ExportPreviewText(forty));
  EXPECT_EQ(cut.substr(0, 17), "F01.bmp, F02.bmp,");
  // 25 names of 7 characters with their separators take 223 characters, so here the count ends the
  // list and not the length.
  EXPECT_NE(cut.find("F25.bmp..."), std::string::npos) << cut;
  EXPECT_EQ(cut.find("F26"), std::string::npos);

  const std::vector<String> long_names(5, String(std::string(100, 'n').c_str()));
  const std::string text(ExportPreviewText(long_names));
  // 100 + 100 + 100 passes 260 with the third name, which is still shown.
  EXPECT_EQ(text, std::string(100, 'n') + ", " + std::string(100, 'n') + ", " + std::string(100, 'n') + "...");
  EXPECT_EQ(std::string(ExportPreviewText({String("Walk.bmp"), String("Walk (1).bmp")})), "Walk.bmp, Walk (1).bmp");
}

TEST(ExportFramesSettingsTest, BaseNamesAreCheckedAndPlacedInTheChosenFolder) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (Case c : {Case{"Frame", true}, Case{"a:b", false}, Case{"a/b", false}, Case{"..\\x", false},
                 Case{"q?", false}, Case{"\"", false}, Case{"Walk (1)", true}}) {
    EXPECT_EQ(IsValidExportBaseName(c.name), c.valid) << c.name;
  }
  ExportFramesRecord record = DefaultExportFramesRecord();
  SetBaseName(record, "Frame");
  ASSERT_TRUE(PlaceBaseNameInFolder(record, "/tmp/out"));
  EXPECT_EQ(std::string(BaseNameOf(record)), "/tmp/out/Frame");
  SetBaseName(record, "Frame");
  ASSERT_TRUE(PlaceBaseNameInFolder(record, "/"));
  // A folder that already ends in a slash gets no second one.
  EXPECT_EQ(std::string(BaseNameOf(record)), "/Frame");
  SetBaseName(record, "Frame");
  // The folder alone has 301 characters, more than the 259 the name field can hold.
  EXPECT_FALSE(PlaceBaseNameInFolder(record, ("/" + std::string(300, 'd')).c_str())) << "too long for the record";
}

}  // namespace
