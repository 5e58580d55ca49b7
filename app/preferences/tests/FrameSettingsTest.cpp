/*
 * Drives FrameSettings against a registry private to the test: raw values are planted through the
 * hive, a fresh settings object loads them, and the test checks the fields or the bytes that Save
 * leaves behind. Loaded() replaces the object, so a changed field reaches the next load only by
 * way of the registry. The custom colour table lies outside that object, so a test has to clear it
 * by hand before it can tell that a load has filled it.
 */
#include "app/preferences/FrameSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/CustomColors.h"
#include "app/preferences/tests/PreferenceTestHive.h"
#include "platform/kernel.h"

namespace {

constexpr char kDisplay[] = "Frame\\Display";
constexpr char kApp[] = "Frame\\App";
constexpr char kStartup[] = "Frame\\Startup";

std::vector<uint8_t> BytesOf(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return {bytes, bytes + size};
}

std::string SystemTempPath() {
  char path[MAX_PATH];
  // The returned length leaves out the terminator, so the string holds just the path's text.
  const DWORD length = GetTempPathA(sizeof(path), path);
  return std::string(path, length);
}

class FrameSettingsTest : public ::testing::Test {
 protected:
  // A fresh object, as a new run of the program makes it.
  FrameSettings& Restart() {
    // The old object is destroyed before the new one is made. With the assignment alone, the new
    // constructor would run while the old object still lived and the old destructor would run
    // after it.
    settings.reset();
    settings = std::make_unique<FrameSettings>();
    return *settings;
  }
  // The reference is good until the next Restart() or Loaded(), which destroys the object behind
  // it.
  FrameSettings& Loaded() {
    Restart().Load(kTestApp);
    return *settings;
  }

  // Declared before the settings, so that it is destroyed after them and the registry outlasts the
  // object that uses it.
  PreferenceTestHive hive;
  std::unique_ptr<FrameSettings> settings;
};

TEST_F(FrameSettingsTest, AnEmptyRegistryGivesTheDefaults) {
  FrameSettings& s = Loaded();
  EXPECT_EQ(&Preferences(), &s);

  EXPECT_EQ(s.ShowFileAssociations, 1u);
  EXPECT_EQ(s.SampleFile, "startup.gif");
  EXPECT_EQ(s.CtlPal_SplitterPos, -1);
  EXPECT_EQ(s.ImportFrames_WarningIfNumFrames, -1);
  EXPECT_EQ(s.Grid_Color, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(s.ImageWin_ClientRatioX, 0.95f);
  const RECT reelDeadArea{-100, -100, 100, 100};
  // RECT has no operator==, so its 16 bytes are compared instead.
  EXPECT_EQ(BytesOf(&s.CtlReel_DeadArea, 16), BytesOf(&reelDeadArea, 16));
  EXPECT_EQ(s.CtlLayer_TTPreview.cx, 125);
  // 100,000,000 ns is a tenth of a second.
  EXPECT_EQ(s.CtlReel_DropFramesWhilePlaying.nanoseconds, 100000000);
  // The outline starts as opaque black, with full alpha, while the background starts with all four
  // words 0 and so is fully transparent.
  EXPECT_EQ(s.CurrentColor_Outline, Color16::FromWords(0, 0, 0, 0xFFFF));
  EXPECT_EQ(s.CurrentColor_Background, Color16{});
  EXPECT_EQ(s.Undo_Levels, 100u);
  EXPECT_EQ(s.Progress_Tool_WaitAsync, 1000u);
  EXPECT_EQ(s.Drop_FrameToClient_Default, FrameSettings::kDropNewAnimation);
  EXPECT_EQ(s.DlgNew_NumLayersToCreate1, 1u);
  EXPECT_FALSE(s.WEB_FAQ.IsEmpty());
  EXPECT_EQ(s.CtlSelection_UpdateReelOnVisibility, 0u);
  // The outer parentheses keep the commas of the template arguments and the braces from splitting
  // the macro's arguments.
  EXPECT_EQ((s.newsDisplay), (std::array<uint32_t, 3>{0, 1, 0}));
  EXPECT_EQ(s.WinState, WinState{});
  EXPECT_TRUE(s.DrawTool.empty());
  EXPECT_EQ(s.DrawToolSize, 0u);
  EXPECT_EQ(s.DrBmpWin_ZoomActionTable[2], (KeyBinding{4, -1, 1}));
  EXPECT_EQ(s.CtlColCl_MouseAction[5], (KeyBinding{8, 0x208, 0}));
  EXPECT_EQ(s.CtlPal_MouseAction[5], kEmptyBinding);
  EXPECT_EQ(s.ZoomTool_ZoomActionTable[0], (KeyBinding{-1, 0x202, 0}));
  EXPECT_EQ(s.OnionSkinning_Settings, (OnionSkinRecord{0, 3, 0, 0.25}));
  // Asserted before the comparison below, which walks the default palette for as many entries as
  // the vector has.
  ASSERT_EQ(s.CtlPal_Entries.size(), 256u);
  EXPECT_TRUE(std::equal(s.CtlPal_Entries.begin(), s.CtlPal_Entries.end(), FrameSettings::DefaultPalette().begin()));
  EXPECT_EQ(s.TemporaryFolder, SystemTempPath().c_str());
  EXPECT_EQ(s.TemporaryFolder[s.TemporaryFolder.GetLength() - 1], '/');
  EXPECT_EQ(CustomColors(), CustomColorTable{});

  // Save writes what is marked saved and nothing of the read-only keys.
  s.Save(kTestApp);
  // The exact counts pin which values are marked saved: marking one more or one fewer changes its
  // key's number. The -1 for Dialogs and Online means that neither the load nor the save created
  // those keys.
  EXPECT_EQ(hive.ValueCount(kStartup), 2);
  EXPECT_EQ(hive.ValueCount(kDisplay), 94);
  EXPECT_EQ(hive.ValueCount(kApp), 36);
  EXPECT_EQ(hive.ValueCount("Frame\\File"), 1);
  EXPECT_EQ(hive.ValueCount("Frame20\\OnionSkinning"), 3);
  EXPECT_EQ(hive.ValueCount("Frame\\Dialogs"), -1);
  EXPECT_EQ(hive.ValueCount("Frame\\Online"), -1);
  // 256 entries of 4 bytes each.
  EXPECT_EQ(hive.Stored(kApp, "CtlPal.Entries").bytes.size(), 1024u);
}

TEST_F(FrameSettingsTest, TheDefaultPaletteHasItsRampsAndGreys) {
  const auto& palette = FrameSettings::DefaultPalette();
  // Indexes are written as row times 16 plus column. A ramp climbs by 0x11 a column, so column 15
  // reaches 15 × 0x11 = 0xFF; in row 11 blue is added to yellow, and column 2 gives 2 × 0x11 =
  // 0x22. The last row holds greys from 0xC0 to 0xFF.
  const struct {
    int index;
    uint32_t color;
  } cases[] = {
      {0, 0xFF000000}, {15, 0xFFFF0000}, {16 + 15, 0xFF00FF00}, {3 * 16 + 1, 0xFF001111},
      {6 * 16, 0xFFFF0000}, {6 * 16 + 15, 0xFFFFFFFF}, {11 * 16 + 2, 0xFFFFFF22}, {12 * 16 + 15, 0xFF3F3F3F},
      {15 * 16, 0xFFC0C0C0}, {15 * 16 + 15, 0xFFFFFFFF}, {13 * 16 + 7, 0xFF5D5D5D},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(palette[c.index], c.color) << c.index;
  }
}

TEST_F(FrameSettingsTest, ADwordIsTakenOnlyAsFourBytesOfAnyType) {
  // The first four bytes are 7 in little-endian order. The 9s go into the registry only in the
  // 8-byte case, which must yield the default of 100 and not a cut-off 7.
  const uint8_t eight[8] = {7, 0, 0, 0, 9, 9, 9, 9};
  const struct {
    DWORD type;
    size_t size;
    uint32_t expected;
  } cases[] = {
      {REG_DWORD, 4, 7},
      {REG_BINARY, 4, 7},
      {REG_BINARY, 8, 100},  // needs more room than the field has
      {REG_BINARY, 2, 100},  // would leave stale upper bytes
      {REG_BINARY, 1, 100},
      {REG_SZ, 4, 7},
  };
  for (const auto& c : cases) {
    // Each round overwrites the same value with a new type and size, so no case depends on what
    // the one before it left.
    hive.Store(kApp, "Undo.Levels", c.type, eight, c.size);
    EXPECT_EQ(Loaded().Undo_Levels, c.expected) << c.type << " " << c.size;
  }
}

TEST_F(FrameSettingsTest, RecordsAreTakenOnlyAsBinaryOfTheirSize) {
  const float two = 2.0f;
  const double twoDouble = 2.0;
  // These are the same four bytes as `two`, so the REG_DWORD case can be refused for nothing but
  // its type. The 1.0f it then expects is the default zoom.
  const uint32_t asDword = 0x40000000;  // 2.0f as bits
  struct Case {
    DWORD type;
    const void* data;
    size_t size;
    float expected;
  };
  const Case cases[] = {
      {REG_BINARY, &two, 4, 2.0f},
      {REG_DWORD, &asDword, 4, 1.0f},
      {REG_BINARY, &twoDouble, 8, 1.0f},
  };
  for (const Case& c : cases) {
    hive.Store(kDisplay, "ImageWin.Zoom", c.type, c.data, c.size);
    EXPECT_FLOAT_EQ(Loaded().ImageWin_Zoom, c.expected) << c.type << " " << c.size;
  }

  const RECT rect{1, 2, 3, 4};
  // 12 of the 16 bytes cover left, top and right. Had the short value been copied in part, right
  // would be 3; the default 400 shows that it was refused as a whole.
  hive.Store(kDisplay, "ImageWin.WinSize", REG_BINARY, &rect, 12);
  EXPECT_EQ(Loaded().ImageWin_WinSize.right, 400);
  hive.StoreBinary(kDisplay, "ImageWin.WinSize", rect);
  EXPECT_EQ(Loaded().ImageWin_WinSize.right, 3);
}

TEST_F(FrameSettingsTest, TextIsTakenAsRegSzThatFits) {
  // The limit of 260 bytes includes the terminator: 259 characters take 260 bytes and fit, 260
  // characters take 261 and fall back to the default.
  const struct {
    std::string text;
    bool binary;
    std::string expected;
  } cases[] = {
      {"intro.gif", false, "intro.gif"},
      {std::string(259, 'a'), false, std::string(259, 'a')},
      {std::string(260, 'a'), false, "startup.gif"},
      {"intro.gif", true, "startup.gif"},
  };
  for (const auto& c : cases) {
    // The terminator is stored in the binary case too, so that case differs from the first one
    // only in its type.
    hive.Store(kStartup, "SampleFile", c.binary ? REG_BINARY : REG_SZ, c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(Loaded().SampleFile, c.expected.c_str()) << c.text.size();
  }
}

TEST_F(FrameSettingsTest, ToolRecordsFollowTheirStoredSizes) {
  const uint8_t record[6] = {1, 2, 3, 4, 5, 6};
  hive.Store(kDisplay, "DrawTool", REG_BINARY, record, sizeof(record));

  // A size of 0 neither reads the record nor writes it back.
  FrameSettings& none = Loaded();
  EXPECT_TRUE(none.DrawTool.empty());
  none.Save(kTestApp);
  // The six planted bytes are still there, so a save with size 0 leaves an existing record alone
  // instead of emptying it.
  EXPECT_EQ(hive.Stored(kDisplay, "DrawTool").bytes, BytesOf(record, sizeof(record)));

  hive.StoreDword(kDisplay, "DrawToolSize", 6);
  // Now that the stored size equals the record's length, the same bytes are accepted.
  EXPECT_EQ(Loaded().DrawTool, BytesOf(record, sizeof(record)));

  // A record of another size gives zeros of the stored size.
  hive.StoreDword(kDisplay, "DrawToolSize", 8);
  EXPECT_EQ(Loaded().DrawTool, std::vector<uint8_t>(8, 0));

  // A size past the cap counts as absent and allocates nothing.
  hive.StoreDword(kDisplay, "PixelFilterSize", FrameSettings::kMaxToolRecordBytes + 1);
  FrameSettings& capped = Loaded();
  EXPECT_EQ(capped.PixelFilterSize, 0u);
  EXPECT_TRUE(capped.PixelFilter.empty());
  // The cap itself is allowed. No record is stored under this size, yet the vector still gets its
  // full length.
  hive.StoreDword(kDisplay, "PixelFilterSize", FrameSettings::kMaxToolRecordBytes);
  EXPECT_EQ(Loaded().PixelFilter.size(), FrameSettings::kMaxToolRecordBytes);
  // Back to 0, so that the loads and the save below do not carry a record of the full cap size.
  hive.StoreDword(kDisplay, "PixelFilterSize", 0);

  FrameSettings& panel = Loaded();
  // The bytes and their size are separate settings and have to be set together: with the size left
  // at 0, Save would skip the record.
  panel.FillFilter = {9, 8, 7};
  panel.FillFilterSize = 3;
  panel.Save(kTestApp);
  EXPECT_EQ(Loaded().FillFilter, (std::vector<uint8_t>{9, 8, 7}));
}

TEST_F(FrameSettingsTest, ThePaletteFollowsItsCappedEntryCount) {
  const uint32_t two[2] = {0x11223344, 0x55667788};
  struct Case {
    uint32_t count;
    size_t storedBytes;
    size_t expectedSize;
    uint32_t expectedFirst;
    uint32_t expectedLast;
  };
  const uint32_t black = FrameSettings::DefaultPalette()[0];
  // The stored bytes count only if they are exactly four times the entry count. Two entries match
  // 8 bytes; with 4 bytes stored, the first two default colours are used. 300 entries would need
  // 1200 bytes, so the 256 default colours are followed by 44 zeros. 0x40000001 × 4 is
  // 0x100000004, whose low 32 bits are 4 and would match the 4 stored bytes, so the count must be
  // checked before it is multiplied. A count over the cap gives the whole default palette.
  const Case cases[] = {
      {0, 8, 0, 0, 0},
      {2, 8, 2, 0x11223344, 0x55667788},
      {2, 4, 2, black, FrameSettings::DefaultPalette()[1]},
      {300, 8, 300, black, 0},  // past the default palette: transparent black
      {0x40000001, 4, 256, black, FrameSettings::DefaultPalette()[255]},  // ×4 would wrap to 4
      {FrameSettings::kMaxPaletteEntries + 1, 8, 256, black, FrameSettings::DefaultPalette()[255]},
  };
  for (const Case& c : cases) {
    hive.StoreDword(kApp, "CtlPal.NumEntries", c.count);
    hive.Store(kApp, "CtlPal.Entries", REG_BINARY, two, c.storedBytes);
    FrameSettings& s = Loaded();
    // Fatal on a mismatch, because front() and back() below must not be called on an empty vector.
    ASSERT_EQ(s.CtlPal_Entries.size(), c.expectedSize) << c.count;
    if (c.expectedSize != 0) {
      EXPECT_EQ(s.CtlPal_Entries.front(), c.expectedFirst) << c.count;
      EXPECT_EQ(s.CtlPal_Entries.back(), c.expectedLast) << c.count;
    }
  }
}

TEST_F(FrameSettingsTest, DropDefaultsOutsideTheirCommandsAreReplaced) {
  // 17334 and 17335 are kept, while 17331 and 17336 are refused. The two settings fall back to
  // different commands, 17332 for layers and 17333 for frames, so a mix-up between them would
  // show.
  const struct {
    uint32_t layer, frame, expectedLayer, expectedFrame;
  } cases[] = {
      {17000, 17000, 17332, 17333},
      {17335, 17334, 17335, 17334},
      {17331, 17336, 17332, 17333},
  };
  for (const auto& c : cases) {
    hive.StoreDword(kApp, "Drop.LayerToClient.Default", c.layer);
    hive.StoreDword(kApp, "Drop.FrameToClient.Default", c.frame);
    FrameSettings& s = Loaded();
    EXPECT_EQ(s.Drop_LayerToClient_Default, c.expectedLayer);
    EXPECT_EQ(s.Drop_FrameToClient_Default, c.expectedFrame);
  }
}

TEST_F(FrameSettingsTest, TheTemporaryFolderEndsInASlash) {
  const std::string system = SystemTempPath();
  // The stored folder counts only with the override on and the text not empty; otherwise the
  // system's folder is used. A missing slash is added, and one already there is not doubled.
  const struct {
    uint32_t override;
    const char* stored;
    std::string expected;
  } cases[] = {
      {1, "/srv/corv-temp", "/srv/corv-temp/"},
      {1, "/srv/corv-temp/", "/srv/corv-temp/"},
      {1, "", system},
      {0, "/srv/corv-temp/", system},
  };
  for (const auto& c : cases) {
    hive.StoreDword(kApp, "OverrideDefaultTempFolder", c.override);
    hive.StoreText(kApp, "TemporaryFolder", c.stored);
    FrameSettings& s = Loaded();
    EXPECT_EQ(s.TemporaryFolder, c.expected.c_str()) << c.stored;
    s.Save(kTestApp);
    // Save writes the folder in effect, not the one that was planted. In the last case the
    // override is off, so the custom path in the registry is replaced by the system folder.
    const StoredValue saved = hive.Stored(kApp, "TemporaryFolder");
    EXPECT_EQ(saved.type, REG_SZ);
    // Comparing as a C string relies on the terminator having been stored with the text.
    EXPECT_STREQ(reinterpret_cast<const char*>(saved.bytes.data()), c.expected.c_str());
  }
}

TEST_F(FrameSettingsTest, ValuesReadOnlyAtStartSurviveARun) {
  const float half = 0.5f;
  hive.StoreBinary(kDisplay, "ImageWin.ClientRatioX", half);
  hive.StoreDword(kApp, "CountNumLastFilters", 7);
  hive.StoreText("Frame\\Online", "WEB.FAQ", "faq.example");

  FrameSettings& s = Loaded();
  EXPECT_FLOAT_EQ(s.ImageWin_ClientRatioX, 0.5f);
  EXPECT_EQ(s.WEB_FAQ, "faq.example");
  // The new values differ from the planted ones, so a Save that wrote one of these settings would
  // be caught by the checks below.
  s.ImageWin_ClientRatioX = 0.25f;
  s.CountNumLastFilters = 1;
  s.WEB_FAQ = "changed";
  s.Save(kTestApp);

  EXPECT_EQ(hive.Stored(kDisplay, "ImageWin.ClientRatioX").bytes, BytesOf(&half, 4));
  // 7 as a little-endian DWORD, untouched by the 1 set above.
  EXPECT_EQ(hive.Stored(kApp, "CountNumLastFilters").bytes, (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(Loaded().WEB_FAQ, "faq.example");
}

TEST_F(FrameSettingsTest, SaveThenLoadGivesEqualValues) {
  // The fields hold different numbers, so two of them swapped on the way through the registry
  // would break the comparison.
  const WinState placement{44, 2, 3, {4, 5}, {6, 7}, {8, 9, 10, 11}};
  const OnionSkinRecord onion{1, 3, 2, 0.75};
  FrameSettings& s = Loaded();
  s.ShowSampleFile = 0;
  s.CtlColCl_SplitterPos = 123;
  s.ImageWin_Zoom = 3.5f;
  s.ImageWin_WinSize = RECT{5, 6, 700, 800};
  s.CtlLayer_TTPreview = SIZE{64, 32};
  s.CurrentColor_Fill = Color16::FromWords(1, 2, 3, 4);
  s.WinState = placement;
  s.DrBmpWin_PickColorTable[0] = KeyBinding{4, 0x205, 1};
  s.ZoomTool_ZoomActionTable[4] = KeyBinding{0x20, 0x208, 0};
  // Minus five seconds needs more than 32 bits, so losing the upper half or the sign would show.
  s.CtlReel_DragCopyFramesDefaults.frameDelayNs = -5000000000;
  s.OnionSkinning_Settings = onion;
  // The count and the entries go together: on loading, 3 entries are expected as exactly 12 bytes.
  s.CtlPal_NumEntries = 3;
  s.CtlPal_Entries = {1, 2, 3};
  s.TemporaryFolder = "/srv/swap/";
  // Without the override the next load would ignore the saved path and give the system's folder.
  s.OverrideDefaultTempFolder = 1;
  s.IgnoreGamma = 1;
  s.CtlSelection_TTPreview = SIZE{10, 20};
  CustomColors()[15] = 0x00123456;
  s.Save(kTestApp);
  // Cleared so that the colour checked at the end can only have come from the registry.
  CustomColors() = {};

  // This load destroys the object behind `s`; from here on only `r` and the local copies may be
  // used.
  FrameSettings& r = Loaded();
  EXPECT_EQ(r.ShowSampleFile, 0u);
  EXPECT_EQ(r.CtlColCl_SplitterPos, 123);
  EXPECT_FLOAT_EQ(r.ImageWin_Zoom, 3.5f);
  EXPECT_EQ(r.ImageWin_WinSize.bottom, 800);
  EXPECT_EQ(r.CtlLayer_TTPreview.cy, 32);
  EXPECT_EQ(r.CurrentColor_Fill, Color16::FromWords(1, 2, 3, 4));
  EXPECT_EQ(r.WinState, placement);
  EXPECT_EQ(r.DrBmpWin_PickColorTable[0], (KeyBinding{4, 0x205, 1}));
  EXPECT_EQ(r.ZoomTool_ZoomActionTable[4], (KeyBinding{0x20, 0x208, 0}));
  EXPECT_EQ(r.CtlReel_DragCopyFramesDefaults.frameDelayNs, -5000000000);
  EXPECT_EQ(r.OnionSkinning_Settings, onion);
  EXPECT_EQ(r.CtlPal_Entries, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(r.TemporaryFolder, "/srv/swap/");
  EXPECT_EQ(r.IgnoreGamma, 1u);
  EXPECT_EQ(r.CtlSelection_TTPreview.cx, 10);
  EXPECT_EQ(CustomColors()[15], 0x00123456u);
}

TEST_F(FrameSettingsTest, CustomColorsAreTakenOnlyAsSixtyFourBytes) {
  const char* const key = "Dialogs\\ChooseColorDlg";
  CustomColorTable stored;
  for (size_t i = 0; i < stored.size(); ++i) {
    // Each entry differs from the others, and the multiplication never carries between bytes: the
    // sixteenth is 0x00102030.
    stored[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
  }
  // 60 bytes are 15 whole colours, one short of the table. They must be refused together, and the
  // white put into entry 0 shows that a refused value resets the table instead of leaving it as it
  // was.
  hive.Store(key, "Custom Colors", REG_BINARY, stored.data(), 60);
  CustomColors()[0] = 0x00FFFFFF;
  LoadCustomColors(kTestApp);
  EXPECT_EQ(CustomColors(), CustomColorTable{});

  hive.Store(key, "Custom Colors", REG_BINARY, stored.data(), 64);
  LoadCustomColors(kTestApp);
  EXPECT_EQ(CustomColors(), stored);
  // A short value replaces the good one first; otherwise the 64 bytes already stored would pass
  // the check even if the save wrote nothing.
  hive.Store(key, "Custom Colors", REG_BINARY, stored.data(), 4);
  SaveCustomColors(kTestApp);
  EXPECT_EQ(hive.Stored(key, "Custom Colors").bytes, BytesOf(stored.data(), 64));
  // The table is not part of the fixture, so it is emptied for the tests that follow.
  CustomColors() = {};
}

TEST_F(FrameSettingsTest, InsertOptionsAndTheOnionRecordKeepTheirBytes) {
  // Method and location are 0. The delay at byte 8 is 00 E1 F5 05, or 0x05F5E100 = 100,000,000 ns,
  // with its upper half 0. The unit kind at 16 is 1, dimensions at 20 is 0, placement at 24 is 1,
  // the anchor at 28 is column 1 and row 1, and keepAspect at 32 is 0.
  const std::vector<uint8_t> insertDefault = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE1, 0xF5, 0x05,
                                              0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  Loaded().Save(kTestApp);
  EXPECT_EQ(hive.Stored(kDisplay, "CtlReel.DragCopyFramesDefaults").bytes, insertDefault);

  // Both records get a pattern in which no byte repeats, so a field read from or written to the
  // wrong offset alters the bytes that Save returns.
  OnionSkinRecord::Bytes onion;
  for (size_t i = 0; i < onion.size(); ++i) {
    onion[i] = static_cast<uint8_t>(0x11 * (i + 1));
  }
  InsertOptions::Bytes insert;
  for (size_t i = 0; i < insert.size(); ++i) {
    insert[i] = static_cast<uint8_t>(0xF0 - i);
  }
  hive.StoreBinary("Frame20\\OnionSkinning", "Settings", onion);
  hive.StoreBinary(kDisplay, "CtlReel.DragCopyFramesDefaults", insert);
  // Four bytes short of the 44 that WinState needs. Its first bytes are not 0, so a partial copy
  // would differ from the zeros expected below.
  const uint8_t shortPlacement[40] = {1, 2, 3};
  hive.Store(kDisplay, "WinState", REG_BINARY, shortPlacement, sizeof(shortPlacement));
  FrameSettings& s = Loaded();
  EXPECT_EQ(s.WinState, WinState{});
  uint32_t delayLow;
  // Bytes 8 to 11 of the pattern are E8 E7 E6 E5, so the low half of the delay must be 0xE5E6E7E8.
  // This ties the field to its offset; the round trip alone would also pass if Store and Restore
  // shared the same wrong one.
  std::memcpy(&delayLow, insert.data() + InsertOptions::kDelayOffset, 4);
  EXPECT_EQ(static_cast<uint32_t>(s.CtlReel_DragCopyFramesDefaults.frameDelayNs), delayLow);
  // The pattern gives fields values outside their listed choices, such as method 0xEDEEEFF0. They
  // must come back unchanged, so neither loading nor saving may correct them.
  s.Save(kTestApp);
  EXPECT_EQ(hive.Stored("Frame20\\OnionSkinning", "Settings").bytes, BytesOf(onion.data(), onion.size()));
  EXPECT_EQ(hive.Stored(kDisplay, "CtlReel.DragCopyFramesDefaults").bytes, BytesOf(insert.data(), insert.size()));
}

}  // namespace
