/*
 * Checks the services a host offers its plug-ins: copying texts into caller buffers, path handles,
 * colour conversion and formatting, mouse hints, status texts and the frame's button bitmaps. The
 * fixture installs a fake frame in state shared through HostServicesBase before each of its tests
 * and clears it afterwards; calls then go through services_, and frame_ records what reaches the
 * frame. The worker test installs a queue as well and has to serve messages on its own thread for
 * the texts to arrive. The colour text and bitmap tests work without the fixture.
 */
#include "pluginhost/host/HostServicesBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "imaging/pixels/ColorValue.h"
#include "pluginhost/tests/helpers/ServeMessagesUntil.h"
#include "pluginhost/host/ColorText.h"
#include "pluginhost/host/FrameBitmaps.h"
#include "platform/gdi.h"
#include "pluginhost/host/UIThreadQueue.h"
#include "pluginhost/tests/helpers/FakeHostSite.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"

namespace {

// Adds nothing of its own; it only gives the tests an object on which to call the base's methods.
class Services : public HostServicesBase {};

class HostServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { HostServicesBase::Install({&frame_, nullptr}); }
  // Runs before the fixture's members are destroyed, so the shared state no longer refers to
  // frame_ when it goes away.
  void TearDown() override { HostServicesBase::Install({}); }

  FakeHostFrame frame_;
  HostTestSettings settings_;
  Services services_;
};

TEST_F(HostServicesTest, TextsAreCutToTheBufferAndAlwaysTerminated) {
  // The size counts the terminating null: 3 leaves room for "Le", 5 holds "Left" exactly, and 1
  // holds only the null. Size 0 has no room even for that and is refused.
  struct Case {
    uint32_t size;
    HRESULT result;
    const char* text;
  } cases[] = {{1, S_OK, ""}, {3, S_OK, "Le"}, {5, S_OK, "Left"}, {6, S_OK, "Left"}, {0, E_INVALIDARG, "####"}};
  for (const Case& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Ends the filler inside the array, so reading it as a string stays in bounds even when the
    // call writes nothing.
    buffer[7] = 0;
    EXPECT_EQ(HostServicesBase::CopyText(buffer, c.size, "Left"), c.result) << c.size;
    EXPECT_EQ(std::string(buffer).substr(0, std::strlen(c.text)), c.text) << c.size;
    if (c.size == 0) {
      // The refused call must leave all seven filler characters in place, not just the four
      // compared above.
      EXPECT_EQ(std::string(buffer), "#######");
    }
  }
  char buffer[4] = "abc";
  EXPECT_EQ(services_.GetZoomHint(buffer, 0), E_INVALIDARG);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(services_.GetZoomHint(nullptr, 4), E_INVALIDARG);
}

TEST_F(HostServicesTest, PathsAreBuiltWalkedAndDeletedThroughTheirHandles) {
  PathHandle path = nullptr;
  ASSERT_EQ(services_.CreatePath(&path), S_OK);
  ASSERT_NE(path, nullptr);
  uint32_t cursor = 0;
  POINT from, to;
  // A path without segments ends the walk at once with S_FALSE, which is not an error.
  EXPECT_EQ(services_.NextPathSegment(&path, &cursor, &from, &to), S_FALSE);

  // Coordinates are whole steps of 1 << 14. The shift of (1, 2) moves the first segment from (0,
  // 0)-(10, 0) to (1, 2)-(11, 2), which gives the from.x and to.y expected below.
  const POINT a{0, 0}, b{10 << 14, 0}, c{10 << 14, 10 << 14}, shift{1 << 14, 2 << 14};
  EXPECT_EQ(services_.AddLine(&path, &a, &b), S_OK);
  EXPECT_EQ(services_.AddLine(&path, &b, &c), S_OK);
  uint32_t count = 0;
  EXPECT_EQ(services_.GetPathSegmentCount(&path, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(services_.OffsetPath(&path, &shift), S_OK);
  // The cursor holds the position of the walk, so it has to be zero again to start from the first
  // segment.
  cursor = 0;
  ASSERT_EQ(services_.NextPathSegment(&path, &cursor, &from, &to), S_OK);
  EXPECT_EQ(from.x, 1 << 14);
  EXPECT_EQ(to.y, 2 << 14);
  EXPECT_EQ(services_.ClearPath(&path), S_OK);
  EXPECT_EQ(services_.GetPathSegmentCount(&path, &count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(services_.DeletePath(&path), S_OK);
  // Deleting also clears the caller's handle, which is why the second delete finds a null handle
  // and succeeds.
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(services_.DeletePath(&path), S_OK);

  // A null handle, or the null address of one, is refused by every other call.
  PathHandle none = nullptr;
  for (PathHandle* handle : {&none, static_cast<PathHandle*>(nullptr)}) {
    EXPECT_EQ(services_.ClearPath(handle), E_INVALIDARG);
    EXPECT_EQ(services_.AddLine(handle, &a, &b), E_INVALIDARG);
    EXPECT_EQ(services_.AddBezier(handle, &a, &b, &c, &a), E_INVALIDARG);
    EXPECT_EQ(services_.OffsetPath(handle, &shift), E_INVALIDARG);
    EXPECT_EQ(services_.NextPathSegment(handle, &cursor, &from, &to), E_INVALIDARG);
    // The count answers a bad handle with E_FAIL, unlike the E_INVALIDARG of its neighbours.
    EXPECT_EQ(services_.GetPathSegmentCount(handle, &count), E_FAIL);
  }
  EXPECT_EQ(services_.DeletePath(nullptr), E_INVALIDARG);
  EXPECT_EQ(services_.CreatePath(nullptr), E_INVALIDARG);
}

TEST_F(HostServicesTest, ColoursConvertBetweenRgbAndHsl) {
  const uint16_t grey[4] = {0x8080, 0x8080, 0x8080, 0x1234};
  uint16_t hsl[4] = {}, back[4] = {};
  EXPECT_EQ(services_.RgbToHsl(hsl, grey), S_OK);
  // A grey has no saturation, the fourth word passes through unchanged, and the way back restores
  // 0x8080 exactly.
  EXPECT_EQ(hsl[1], 0);
  EXPECT_EQ(hsl[2], 43690);
  EXPECT_EQ(hsl[3], 0x1234);
  EXPECT_EQ(services_.HslToRgb(back, hsl), S_OK);
  EXPECT_EQ(back[0], 0x8080);
  EXPECT_EQ(services_.RgbToHsl(nullptr, grey), E_INVALIDARG);
  EXPECT_EQ(services_.HslToRgb(back, nullptr), E_INVALIDARG);
}

TEST(ColorTextTest, StylesAndModelsFormatEachChannel) {
  const uint16_t channels[4] = {0x1111, 0x8000, 0xABCD, 0xFFFF};  // blue, green, red, alpha
  const ColorValue color = ColorValue::From64(channels);
  // The channels are stored blue first but printed red first. Red 0xABCD appears as 171 (0xAB) in
  // eight bits, 43981 in sixteen and 67.1% as 43981 / 65535. The unknown style 9 falls back to the
  // sixteen-bit decimals, while the unknown model 7 gives an empty text and still succeeds.
  struct Case {
    uint32_t model, style;
    const char* text;
  } cases[] = {
      {0, 0, "R: 171, G: 128, B: 17"},
      {1, 1, "R: 43981, G: 32768, B: 4369, A: 65535"},
      {0, 2, "R: AB, G: 80, B: 11"},
      {0, 3, "R: ABCD, G: 8000, B: 1111"},
      {1, 4, "R: 67.1%, G: 50.0%, B: 6.7%, A: 100.0%"},
      {0, 9, "R: 43981, G: 32768, B: 4369"},
      {7, 0, ""},
  };
  for (const Case& c : cases) {
    String text;
    EXPECT_EQ(FormatColorText(&color, text, c.model, c.style, 1), kStatusOk);
    EXPECT_EQ(std::string(text.c_str()), c.text) << c.model << " " << c.style;
  }
  const uint16_t red[4] = {0, 0, 0xFFFF, 0xFFFF};
  const ColorValue pure = ColorValue::From64(red);
  String hsl;
  FormatColorText(&pure, hsl, 3, 0, 0);
  // Pure red has half lightness, 127.5 of 255, which is printed as 128.
  EXPECT_EQ(std::string(hsl.c_str()), "H: 0, S: 255, L: 128, A: 255");
  String none;
  FormatColorText(nullptr, none, 2, 0, 0);
  // Without a colour the labels stay and each value becomes a dash.
  EXPECT_EQ(std::string(none.c_str()), "H: -, S: -, L: -");
}

TEST_F(HostServicesTest, FormatColorAndHintsFollowThePreferences) {
  const uint16_t rgba[4] = {0x1111, 0x8000, 0xABCD, 0xFFFF};
  char buffer[64];
  EXPECT_EQ(services_.FormatColor(buffer, sizeof buffer, rgba), S_OK);
  EXPECT_STREQ(buffer, "R: 171, G: 128, B: 17, A: 255");
  EXPECT_EQ(services_.FormatColor(buffer, sizeof buffer, nullptr), E_INVALIDARG);

  EXPECT_EQ(services_.GetEyedropperHint(buffer, sizeof buffer), S_OK);
  EXPECT_STREQ(buffer, "Left click to set current color, right click for options");
  // The hints read the preference on each call, so a changed setting shows at once without a new
  // Install.
  settings_.Eyedropper_ContextOnRightClick = 0;
  EXPECT_EQ(services_.GetEyedropperHint(buffer, sizeof buffer), S_OK);
  EXPECT_STREQ(buffer, "Left: pick outline");
  EXPECT_EQ(services_.GetZoomHint(buffer, sizeof buffer), S_OK);
  EXPECT_STREQ(buffer, "Left: zoom in");
  settings_.ZoomTool_ContextOnRightClick = 1;
  EXPECT_EQ(services_.GetZoomHint(buffer, sizeof buffer), S_OK);
  EXPECT_STREQ(buffer, "Left click to zoom in, right click for options");
  EXPECT_EQ(services_.GetSelectionHint(buffer, sizeof buffer), S_OK);
  EXPECT_STREQ(buffer, "Shift to add to selection, Alt to subtract from selection");
}

TEST_F(HostServicesTest, StatusTextsFromAWorkerArriveOnTheUserInterfaceThreadInOrder) {
  UIThreadQueue queue;
  // Replaces the fixture's installation, which has no queue, so that calls from another thread
  // have a way to this one.
  HostServicesBase::Install({&frame_, &queue});
  EXPECT_EQ(services_.ShowStatusText(nullptr), E_INVALIDARG);
  EXPECT_EQ(services_.SetStatusPaneText(nullptr), E_INVALIDARG);

  // A manual-reset event stays signalled, so it does not matter whether the worker finishes before
  // or after the wait begins.
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    services_.ShowStatusText("first");
    services_.SetStatusPaneText("second");
    services_.ShowStatusText("third");
    SetEvent(done);
  });
  // Comes before the join because this thread has to run the work handed over; if a worker's call
  // waits for it, joining first would never end.
  ServeMessagesUntil(done);
  worker.join();
  CloseHandle(done);

  // Exactly three calls also shows that the two refused null texts did not reach the frame.
  ASSERT_EQ(frame_.calls.size(), 3u);
  EXPECT_EQ(frame_.calls[0].what, "message:first");
  EXPECT_EQ(frame_.calls[1].what, "pane:second");
  EXPECT_EQ(frame_.calls[2].what, "message:third");
  for (const auto& call : frame_.calls) EXPECT_EQ(call.thread, GetCurrentThreadId());
}

TEST(FrameBitmapsTest, LoadsTheFourButtonBitmapsOfTheProgram) {
  FrameBitmaps bitmaps;
  // A null name means the running program, so the test executable itself must carry the bitmap
  // resources.
  ASSERT_EQ(bitmaps.Load(GetModuleHandleA(nullptr)), kStatusOk);
  const SIZE sizes[FrameBitmaps::kCount] = {{16, 16}, {11, 9}, {7, 9}, {7, 9}};
  for (int i = 0; i < FrameBitmaps::kCount; ++i) {
    BITMAP info = {};
    ASSERT_NE(GetObjectA(bitmaps.Get(i), sizeof info, &info), 0) << i;
    EXPECT_EQ(info.bmWidth, sizes[i].cx) << i;
    EXPECT_EQ(info.bmHeight, sizes[i].cy) << i;
  }
  // An index past the last bitmap gives a null handle, as does a valid one after Free.
  EXPECT_FALSE(bitmaps.Get(4));
  EXPECT_EQ(bitmaps.Free(), kStatusOk);
  EXPECT_FALSE(bitmaps.Get(0));
}

// The test plug-in server carries none of the frame's bitmaps.
TEST(FrameBitmapsTest, AModuleWithoutTheBitmapsFailsAndHoldsNone) {
  HMODULE server = LoadLibraryA(ServerPath().c_str());
  ASSERT_TRUE(server);
  FrameBitmaps bitmaps;
  EXPECT_EQ(bitmaps.Load(server), kStatusFailed);
  for (int i = 0; i < FrameBitmaps::kCount; ++i) EXPECT_FALSE(bitmaps.Get(i)) << i;
  FreeLibrary(server);
}

}  // namespace
