/*
 * Checks how the current outline, fill and background colours are set, announced, cycled and
 * saved, with a fake host in place of the real command processor. A setter sends the host a
 * command, and the host calls back into CurrentColors to store the value, so a test that sets a
 * colour must point host.colors at the object first. Listeners then hear the colour together with
 * its mode: 0 for outline, 1 for fill, 2 for background. The background lives in the host's active
 * content, so a null content covers the case without a document.
 */
#include "imaging/document/CurrentColors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "platform/window.h"

namespace {

// Plays the command processor: each colour command calls back to store it.
class RecordingHost : public CurrentColorsHost {
 public:
  // The colors pointer is used unchecked, so it must be set before one of the three known commands
  // arrives; other commands are only recorded.
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override {
    commands.push_back(command);
    if (command == CurrentColors::kCmdOutline) colors->StoreOutline(color);
    if (command == CurrentColors::kCmdFill) colors->StoreFill(color);
    if (command == CurrentColors::kCmdBackground) colors->StoreBackground(color);
  }
  void SelectSolidFilter(uint32_t which) override { filters.push_back(which); }
  DocData* ActiveContent() override { return content; }
  void UpdateColorWells() override { ++wellUpdates; }
  void SaveColors(const ColorValue& outline, const ColorValue&, uint32_t mode) override {
    savedOutline = outline;
    savedMode = mode;
  }

  // Set after construction, because CurrentColors takes the host in its own constructor and the
  // two cannot be linked in one step.
  CurrentColors* colors = nullptr;
  DocData* content = nullptr;
  std::vector<uint32_t> commands;
  std::vector<uint32_t> filters;
  int wellUpdates = 0;
  ColorValue savedOutline;
  // Starts outside the modes 0 to 2, so a save that never happened cannot look like a real one.
  uint32_t savedMode = 99;
};

class Listener : public CurColorListener {
 public:
  // Keeps the colour as a 32-bit number, so expected calls can be written as plain literals.
  void OnCurrentColorChanged(const ColorValue& color, uint32_t mode) override {
    calls.emplace_back(color.Channels32(), mode);
  }
  std::vector<std::pair<uint32_t, uint32_t>> calls;
};

// Alpha is the top byte, then red, green and blue. The tests start with red as the outline and
// blue as the fill.
const ColorValue kRed = ColorValue::From32(0xFFFF0000u);
const ColorValue kBlue = ColorValue::From32(0xFF0000FFu);

TEST(CurrentColorsTest, SettersGoThroughTheCommandsAndNotify) {
  RecordingHost host;
  CurrentColors colors(host, kRed, kBlue, CurrentColors::kOutline);
  host.colors = &colors;
  Listener listener;
  colors.AddListener(&listener);
  colors.SetFill(kRed, true);
  EXPECT_EQ(colors.Fill().Channels32(), 0xFFFF0000u);
  // Passing true made fill the current mode, and with it solid filter 1 was selected. One call is
  // enough here, because the colour that was set is also the current one.
  EXPECT_EQ(colors.Mode(), CurrentColors::kFill);
  EXPECT_EQ(host.commands, (std::vector<uint32_t>{262}));
  EXPECT_EQ(host.filters, (std::vector<uint32_t>{1}));
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0], (std::pair<uint32_t, uint32_t>{0xFFFF0000u, 1}));

  // No document: nothing stored, listeners still hear the all-zero background.
  colors.SetBackground(kBlue, true);
  EXPECT_EQ(host.commands.back(), 263u);
  // Still one filter from the fill before: setting the background sends its command but selects no
  // solid filter.
  EXPECT_EQ(host.filters.size(), 1u);
  EXPECT_EQ(listener.calls.back(), (std::pair<uint32_t, uint32_t>{0u, 2}));
  EXPECT_EQ(colors.GetBackground().type, ColorType::Rgba8);
}

// A colour set beside the current one still reaches the listeners under its
// own mode, so its well shows it; the current colour is told last.
TEST(CurrentColorsTest, AColourSetBesideTheCurrentOneIsToldUnderItsMode) {
  using Call = std::pair<uint32_t, uint32_t>;
  const ColorValue kGreen = ColorValue::From32(0xFF00FF00u);
  struct Case {
    uint32_t mode, which;
    bool makeCurrent;
    std::vector<Call> calls;
  };
  // In the first row outline is current and fill turns green, so listeners get green under 1, then
  // the unchanged red outline under 0. The background row reports 0 instead of green because there
  // is no document to store it. Where the colour set is the current one, or becomes it, a single
  // call remains.
  const Case cases[] = {
      {CurrentColors::kOutline, CurrentColors::kFill, false, {{0xFF00FF00u, 1}, {0xFFFF0000u, 0}}},
      {CurrentColors::kFill, CurrentColors::kOutline, false, {{0xFF00FF00u, 0}, {0xFF0000FFu, 1}}},
      {CurrentColors::kOutline, CurrentColors::kBackground, false, {{0u, 2}, {0xFFFF0000u, 0}}},
      {CurrentColors::kOutline, CurrentColors::kFill, true, {{0xFF00FF00u, 1}}},
      {CurrentColors::kFill, CurrentColors::kFill, false, {{0xFF00FF00u, 1}}},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    CurrentColors colors(host, kRed, kBlue, c.mode);
    host.colors = &colors;
    Listener listener;
    colors.AddListener(&listener);
    colors.SetColor(kGreen, c.which, c.makeCurrent);
    EXPECT_EQ(listener.calls, c.calls) << c.mode << c.which << c.makeCurrent;
  }
}

TEST(CurrentColorsTest, TheBackgroundIsTheActiveDocuments) {
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->Create(SmallImage(1, 1)), 0u);
  RecordingHost host;
  host.content = doc.Get();
  CurrentColors colors(host, kRed, kBlue, CurrentColors::kOutline);
  host.colors = &colors;
  colors.SetBackground(kBlue, false);
  // With false the mode stays where it was, although the colour has reached the document.
  EXPECT_EQ(colors.Mode(), CurrentColors::kOutline);
  EXPECT_EQ(doc->Background().Channels32(), 0xFF0000FFu);
  EXPECT_EQ(colors.GetBackground().Channels32(), 0xFF0000FFu);
}

TEST(CurrentColorsTest, NotifyAllModesReportsTheCurrentModeLast) {
  RecordingHost host;
  CurrentColors colors(host, kRed, kBlue, CurrentColors::kFill);
  Listener listener;
  colors.AddListener(&listener);
  colors.NotifyAllModes();
  ASSERT_EQ(listener.calls.size(), 3u);
  // The fixed order would be 0, 1, 2; with fill current, mode 1 moves to the end, so the last
  // thing a listener hears is the current colour.
  EXPECT_EQ(listener.calls[0].second, 2u);
  EXPECT_EQ(listener.calls[1], (std::pair<uint32_t, uint32_t>{0xFFFF0000u, 0}));
  EXPECT_EQ(listener.calls[2], (std::pair<uint32_t, uint32_t>{0xFF0000FFu, 1}));
  EXPECT_EQ(colors.Mode(), CurrentColors::kFill);
}

TEST(CurrentColorsTest, CyclingSkipsTheBackgroundWithoutADocument) {
  BufferManager manager;
  // No image is ever created in it: cycling only depends on the active content being non-null.
  RefPtr<DocData> doc(new DocData(manager));
  struct Case {
    bool document, backwards;
    uint32_t from, to;
  };
  // Forwards the modes run 0, 1, 2 and back to 0. From 1 without a document, 2 is passed over and
  // 0 comes next; with a document, 2 is reached. Backwards from 0 gives 1 or 2 in the same way.
  for (const Case& c : {Case{false, false, 1, 0}, Case{true, false, 1, 2}, Case{true, false, 2, 0},
                        Case{false, true, 0, 1}, Case{true, true, 0, 2}, Case{true, true, 2, 1}}) {
    RecordingHost host;
    host.content = c.document ? doc.Get() : nullptr;
    CurrentColors colors(host, kRed, kBlue, c.from);
    colors.CycleMode(c.backwards);
    EXPECT_EQ(colors.Mode(), c.to) << c.from << c.backwards << c.document;
    EXPECT_EQ(host.wellUpdates, 1);
  }
}

TEST(CurrentColorsTest, ColoursGoBackToThePreferencesAtSixteenBits) {
  RecordingHost host;
  {
    // Destroying the object at the end of this scope is what saves the colours, so the host is
    // declared outside to outlive it.
    CurrentColors colors(host, kRed, kBlue, CurrentColors::kFill);
  }
  EXPECT_EQ(host.savedMode, 1u);
  EXPECT_EQ(host.savedOutline.type, ColorType::Rgba16);
  uint16_t channels[4];
  host.savedOutline.Channels64(channels);
  // Index 2 is red and index 0 is blue; the 8-bit 0xFF of the red outline widens to the full
  // 0xFFFF.
  EXPECT_EQ(channels[2], 0xFFFF);
  EXPECT_EQ(channels[0], 0);
}

// Global because the window procedure receives no pointer to the test's own state.
std::vector<HWND> swatchesRepainted;

LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CurrentColors::kMsgColorsChanged) swatchesRepainted.push_back(window);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CurrentColorsTest, RegisteredSwatchesHearOfChangesInOrderAndAtOnce) {
  WNDCLASSA swatchClass{};
  swatchClass.lpfnWndProc = SwatchProc;
  swatchClass.lpszClassName = "ColorSwatchTest";
  ASSERT_NE(RegisterClassA(&swatchClass), 0);
  const auto swatch = [] {
    return CreateWindowExA(0, "ColorSwatchTest", "", WS_POPUP, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  };
  HWND a = swatch(), b = swatch(), never = swatch();
  ASSERT_TRUE(a && b && never);

  RecordingHost host;
  CurrentColors colors(host, kRed, kBlue, CurrentColors::kOutline);
  colors.RegisterWindow(a);
  colors.RegisterWindow(b);
  // A second registration is kept as a separate entry. The list is a, b, a; unregistering a once
  // removes the first entry and leaves b, a, the order expected below.
  colors.RegisterWindow(a);
  colors.UnregisterWindow(a);
  // Removing a window that was never registered must leave the list as it is.
  colors.UnregisterWindow(never);
  // Sent, not posted: every swatch has it before the call returns.
  colors.BroadcastChanged();
  EXPECT_EQ(swatchesRepainted, (std::vector<HWND>{b, a}));
  for (HWND window : {a, b, never}) DestroyWindow(window);
}

}  // namespace
