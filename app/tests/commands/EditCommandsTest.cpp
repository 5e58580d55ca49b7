#include "app/commands/EditCommands.h"

#include <gtest/gtest.h>

#include "views/render/ViewZoom.h"

namespace {

// Paste centres on the middle of the canvas, rows counted from the image's
// bottom: the middle of an odd client lies on its centre pixel, that of an
// even one on the pixel right of and above the centre line.
TEST(EditCommandsTest, PasteCentresOnTheCanvasMiddleInImagePixelsFromTheBottom) {
  struct Case {
    const char* what;
    RECT client;
    float zoom;
    int32_t scrollX, scrollY, marginX, marginY;
    POINT expected;
  };
  const Case cases[] = {
      {"the whole image at 1:1", {0, 0, 96, 64}, 1.0f, 0, 0, 0, 0, {48, 32}},
      {"an odd client", {0, 0, 97, 65}, 1.0f, 0, 0, 0, 0, {49, 31}},
      {"centred with margins", {0, 0, 200, 100}, 1.0f, 0, 0, 52, 18, {48, 32}},
      {"zoomed in twice and scrolled", {0, 0, 96, 64}, 2.0f, 40, 20, 0, 0, {44, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewZoom view;
    view.imageWidth = 96;
    view.imageHeight = 64;
    view.zoom = c.zoom;
    view.zoomedWidth = static_cast<int32_t>(96 * c.zoom);
    view.zoomedHeight = static_cast<int32_t>(64 * c.zoom);
    view.scrollX = c.scrollX;
    view.scrollY = c.scrollY;
    view.marginX = c.marginX;
    view.marginY = c.marginY;
    const POINT at = PastePoint(c.client, view);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
  }
}

}  // namespace
