/*
 * Checks what the image documents and their content report without a window: the class names and
 * icons of each kind, the undo suffix of a title, the page setup each kind starts with, and the
 * frame name, delay and plugin indices of converted content. The tests build their objects
 * directly and read the answers back through getters. A settings object lives in the fixture, so a
 * test can change a preference before it creates a document.
 */
#include "views/documents/Document.h"

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"

namespace {

// The documents read the program's one preferences object.
class DocumentTest : public testing::Test {
 protected:
  FrameSettings settings;
};

}  // namespace

TEST_F(DocumentTest, KindsDescribeTheirWindows) {
  RefPtr<DocBitmap> bitmap(new DocBitmap);
  RefPtr<DocAnimation> animation(new DocAnimation);
  WindowClassInfo info;
  // The same info is filled twice, so the second group of checks also shows that the animation
  // replaces what the bitmap wrote.
  ASSERT_EQ(bitmap->GetWindowClassInfo(info), kStatusOk);
  EXPECT_STREQ(info.className.c_str(), "Doc.Bitmap");
  EXPECT_STREQ(info.typeName.c_str(), "Image");
  EXPECT_EQ(info.iconId, 401);
  ASSERT_EQ(animation->GetWindowClassInfo(info), kStatusOk);
  EXPECT_STREQ(info.className.c_str(), "Doc.Animation");
  EXPECT_STREQ(info.typeName.c_str(), "Animation");
  EXPECT_EQ(info.iconId, 402);
  EXPECT_EQ(bitmap->Kind(), DocKind::kBitmap);
  EXPECT_EQ(animation->Kind(), DocKind::kAnimation);
  EXPECT_EQ(bitmap->SavePluginIndex(), -2);
}

TEST_F(DocumentTest, TitleSuffixNamesDisabledUndoOnlyWhenAsked) {
  struct Case {
    uint32_t flags;
    bool undoDisabled;
    const char* suffix;
  };
  // Bit 0 of the flags alone decides: 0xe sets its three neighbours and gives no suffix, while 0xf
  // adds bit 0 and gives it.
  const Case cases[] = {
      {1, true, " (Undo Disabled)"}, {0, true, ""}, {1, false, ""}, {0xe, true, ""}, {0xf, true, " (Undo Disabled)"},
  };
  for (const Case& c : cases) {
    settings.Window_TitleFlags = c.flags;
    RefPtr<DocBitmap> doc(new DocBitmap);
    doc->SetUndoDisabled(c.undoDisabled);
    String suffix;
    doc->GetTitleSuffix(suffix);
    EXPECT_STREQ(suffix.c_str(), c.suffix) << c.flags << c.undoDisabled;
  }
}

TEST_F(DocumentTest, PageSetupDefaultsOfTheKinds) {
  DocBitmapType bitmap;
  DocAnimationType animation;
  EXPECT_EQ(bitmap.layout.firstLength, 101600000);
  EXPECT_EQ(bitmap.layout.secondLength, 101600000);
  EXPECT_EQ(bitmap.printTitle, 1u);
  EXPECT_EQ(animation.layout.layoutValueB, 5u);
  EXPECT_EQ(animation.layout.firstLength, 6350000);
  EXPECT_EQ(animation.layout.secondUnit, 0x4000fu);
}

TEST_F(DocumentTest, ConvertedFrameIsNamedAfterTheFile) {
  struct Case {
    const char* title;
    const char* name;
  };
  // The name ends before the last dot, so "archive.tar.gz" loses ".gz" alone. A leading dot, or
  // one in front of a slash, starts no extension.
  const Case cases[] = {{"photo.png", "photo"}, {"archive.tar.gz", "archive.tar"}, {"Bitmap 3", "Bitmap 3"},
                        {".hidden", ".hidden"}, {"dir.d/file", "dir.d/file"},        {"", ""}};
  for (const Case& c : cases) EXPECT_STREQ(ConvertedFrameName(c.title).c_str(), c.name) << c.title;
}

TEST_F(DocumentTest, ConvertedDataHasOneTenthSecondFrameAndNoFilters) {
  BufferManager manager;
  RefPtr<DocData> data(new DocData(manager));
  ASSERT_EQ(data->Create(SmallImage(2, 1, 4, 4)), 0u);
  // With 7 and 9 set first, the -2 expected for source and export has to come from
  // PrepareConvertedData.
  data->SetSourcePlugin(7);
  data->SetExportPlugin(9);
  PrepareConvertedData(*data, "sunset.jpg");
  EXPECT_EQ(data->FrameCount(), 1);
  EXPECT_EQ(data->Frame(0).delay.nanoseconds, 100000000);
  EXPECT_STREQ(data->GetFrameName(0), "sunset");
  EXPECT_EQ(data->SourcePlugin(), -2);
  EXPECT_EQ(data->ImportPlugin(), -2);
  EXPECT_EQ(data->ExportPlugin(), -2);
  EXPECT_EQ(data->FromFile(), 1u);
}
