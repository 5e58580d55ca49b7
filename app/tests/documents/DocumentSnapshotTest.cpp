#include "app/documents/DocumentSnapshot.h"

#include <gtest/gtest.h>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

struct Row {
  uint32_t index;
  std::string name;
  bool checked;
  bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const std::vector<LayerMenuItem>& items) {
  std::vector<Row> rows;
  for (const LayerMenuItem& item : items) rows.push_back({item.index, std::string(item.name), item.checked});
  return rows;
}

// Three layers: the bottom one shown, the middle one hidden, the top one
// exclusive; each list runs from the top layer down.
TEST(DocumentSnapshotTest, LayerListsCheckTheCurrentShownAndExclusiveLayers) {
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ASSERT_EQ(content->Create(SmallImage(3, 1, 4, 4)), kStatusOk);
  const char* names[] = {"Paper", "Sketch", "Ink"};
  for (int32_t i = 0; i < 3; ++i) content->Layer(i).SetName(names[i]);
  content->Layer(0).flags = kLayerVisible;
  content->Layer(1).flags = 0;
  content->Layer(2).flags = kLayerExclusive;

  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kLayerListMenu)),
            (std::vector<Row>{{2, "Ink", false}, {1, "Sketch", true}, {0, "Paper", false}}));
  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kShownListMenu)),
            (std::vector<Row>{{2, "Ink", true}, {1, "Sketch", false}, {0, "Paper", true}}));
  EXPECT_EQ(Rows(LayerMenuItemsOf(content.Get(), 1, kExclusiveListMenu)),
            (std::vector<Row>{{2, "Ink", true}, {1, "Sketch", false}, {0, "Paper", false}}));
  EXPECT_TRUE(LayerMenuItemsOf(nullptr, 0, kLayerListMenu).empty());
}

class WindowSnapshotTest : public ViewFrameFixture {
 protected:
  CommandContext SnapshotOf(Document& document) {
    CommandContext context;
    FillDocumentSnapshot(&document, &WindowOf(document), frame.GetDocList(), context);
    return context;
  }
};

TEST_F(WindowSnapshotTest, AZoomedImageBeyondTheCanvasShowsOnlyInPart) {
  RefPtr<Document> document = Open<DocBitmap>(
      Content(1, 1, 40, 30, [](int32_t, int64_t, int32_t, int32_t) { return 0xff204060u; }).Get(), {0, 0, 300, 240});
  ImageWin& window = WindowOf(*document);
  for (const auto& [zoom, part] : {std::pair{1.0f, false}, std::pair{16.0f, true}, std::pair{2.0f, false}}) {
    window.SetZoom(zoom, nullptr, TRUE, TRUE, TRUE, TRUE);
    PumpMessages();
    EXPECT_EQ(SnapshotOf(*document).window.showsPartOfImage, part) << zoom;
  }
}

}  // namespace
