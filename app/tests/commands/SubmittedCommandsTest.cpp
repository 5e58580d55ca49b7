/*
 * Checks which command records a menu id submits, without running the commands. The fixture puts a
 * recording handler on the processor for each code it expects; Run sends an id through
 * RunSubmittedCommand and returns what was recorded, in order. The tests change the shared context
 * first, since it decides whether a command applies and with which arguments. Channel toggles and
 * slide offsets are tested as plain functions, and Repeat has a handler of its own because it
 * passes pointers.
 */
#include "app/commands/SubmittedCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "imaging/document/CurrentColors.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "pluginhost/catalog/PluginCatalog.h"

namespace {

struct Submitted {
  int32_t code;
  // The first key of the record: the 7 given to the site for commands on the document, or
  // kCmdAnyKey.
  int32_t scope;
  std::vector<int64_t> args;
  bool operator==(const Submitted&) const = default;
};

// Every code these commands submit, recorded instead of run.
class SubmittedCommands : public OperationsFixture {
 protected:
  SubmittedCommands() {
    // A code that is not listed here is never recorded, so a new command needs its code added
    // before a test can see it.
    for (int32_t code : {170, 172, 226, 173, 174, 178, 179, 180, 182, 183, 184, 185, 186, 187, 188, 189, 190, 193, 194,
                         195, 196, 197, 198, 199, 200, 201, 212, 213, 214, 215, 216, 217, 218, 219, 227, 229, 230, 231,
                         232, 233, 234, 235, 236, 237, 238, 239, 242, 243, 244, 245, 246, 247, 248, 250, 251, 252,
                         265, 269, 273, 282, 283, 284, 286, 287, 288, 289, 290, 291, 292, 295, 298, 303, 308, 315,
                         327}) {
      processor.SetHandler(code, [this](CmdContext& context) {
        Submitted seen{context.record.code, context.record.key[0], {}};
        for (int32_t i = 0; i < context.args.Count(); ++i) {
          // Doubles are stored times ten to fit the integer list: a zoom of 1.0 is recorded as 10.
          seen.args.push_back(context.args[i].type == kCmdArgDouble ? static_cast<int64_t>(context.args[i].real * 10)
                                                                     : context.args[i].integer);
        }
        // Some codes take their values from the variable arguments and not from the typed list.
        // Each va_arg moves that list on, so the reads must match the submitted arguments in
        // number and order.
        if (context.record.code == 291 && context.call) {
          seen.args.push_back(static_cast<int64_t>(va_arg(*context.call, uintptr_t)));
        }
        if (context.record.code == 327 && context.call) {
          for (int i = 0; i < 2; ++i) {
            // Read as unsigned but converted through the signed type, so a step of -1 is recorded
            // as -1.
            seen.args.push_back(static_cast<intptr_t>(va_arg(*context.call, uintptr_t)));
          }
        }
        if (context.record.code == 289 && context.call) {
          const auto* onion = reinterpret_cast<const OnionSkinRecord*>(va_arg(*context.call, uintptr_t));
          // Replaces the arguments instead of adding to them, and scales the opacity by 100: 0.25
          // becomes 25.
          seen.args = {onion->enabled, onion->framesBefore, onion->framesAfter,
                       static_cast<int64_t>(onion->opacity * 100)};
        }
        submitted.push_back(seen);
        return kStatusOk;
      });
    }
    state.hasDocument = true;
    state.kind = 2;
    state.pixelFormat = 8;
    state.hasWindow = true;
    state.colorMode = 1;
  }

  // Expects the id to be accepted even when nothing is submitted. An empty result therefore means
  // a command that was recognised and had nothing to do.
  std::vector<Submitted> Run(uint32_t id) {
    submitted.clear();
    // The 7 returns as the key of document commands. The 2 is the current layer: 14216 submits it
    // as it is, and a new layer goes to 3.
    CommandSite site{processor, state, 7, 2};
    EXPECT_TRUE(RunSubmittedCommand(site, id)) << id;
    return submitted;
  }

  CommandContext state;
  std::vector<Submitted> submitted;
};

// Turning off the last channel that counts leaves the flags as they were. Whether alpha counts
// depends on alphaEditable: with red and alpha on, red can be turned off only when alpha is
// editable.
TEST(ChannelToggles, EditChannelsStayOnWhenAlone) {
  using Flags = std::array<uint32_t, 4>;
  struct Case {
    Flags flags;
    Channel channel;
    bool alphaEditable;
    Flags result;
  };
  for (const Case& c : {
           Case{{1, 0, 0, 0}, kRed, true, {1, 0, 0, 0}},    // the only channel stays on
           Case{{1, 1, 0, 0}, kRed, true, {0, 1, 0, 0}},
           Case{{0, 1, 0, 0}, kRed, true, {1, 1, 0, 0}},
           Case{{1, 0, 0, 1}, kRed, false, {1, 0, 0, 1}},   // alpha does not count in 24 bits, and is kept
           Case{{1, 0, 0, 1}, kRed, true, {0, 0, 0, 1}},
           Case{{0, 0, 0, 1}, kAlpha, true, {0, 0, 0, 1}},
           Case{{1, 0, 0, 1}, kAlpha, true, {1, 0, 0, 0}},
       }) {
    EXPECT_EQ(ToggleEditChannel(c.flags, c.channel, c.alphaEditable), c.result);
  }
}

TEST(ChannelToggles, ViewChannelsNeverTouchAlpha) {
  using Flags = std::array<uint32_t, 4>;
  // The alpha flag is set but does not count, so red is the last visible channel and stays on.
  EXPECT_EQ(ToggleViewChannel({1, 0, 0, 1}, kRed), (Flags{1, 0, 0, 1})) << "red alone stays";
  EXPECT_EQ(ToggleViewChannel({1, 0, 0, 0}, kGreen), (Flags{1, 1, 0, 0}));
  EXPECT_EQ(ToggleViewChannel({1, 1, 1, 0}, kBlue), (Flags{1, 1, 0, 0}));
  EXPECT_EQ(ToggleViewChannel({1, 1, 1, 0}, kAlpha), (Flags{1, 1, 1, 0}));
}

TEST(LayerSlide, OffsetsAreSignedAndKeptWithinTheFrames) {
  // The direction picks the amount, 0 the first with a minus sign and 1 the second; the last
  // argument limits the size of the result.
  EXPECT_EQ(LayerSlideOffset(0, 3, 9, 10), -3);
  EXPECT_EQ(LayerSlideOffset(1, 3, 9, 10), 9);
  EXPECT_EQ(LayerSlideOffset(2, 3, 9, 10), 0);
  // An amount beyond the frames no longer wraps into the other direction.
  EXPECT_EQ(LayerSlideOffset(0, std::numeric_limits<uint32_t>::max(), 0, 10), -10);
  EXPECT_EQ(LayerSlideOffset(1, 0, std::numeric_limits<uint32_t>::max(), 10), 10);
  // As a signed 32-bit value this amount would be negative, so the limit has to be applied before
  // the conversion.
  EXPECT_EQ(LayerSlideOffset(1, 0, 0x80000000u, 5), 5);
}

TEST_F(SubmittedCommands, RecordsOfTheCommands) {
  constexpr int32_t any = kCmdAnyKey;
  struct Case {
    uint32_t id;
    std::vector<Submitted> records;
  };
  for (const Case& c : {
           Case{14444, {{182, any, {1}}, {183, any, {1}}}},  // always both, even when shown
           Case{14445, {{182, any, {0}}, {183, any, {0}}}},
           Case{14429, {{291, 7, {0}}}},                      // Deselect and Defloat differ in the argument
           Case{17339, {{291, 7, {1}}}},
           Case{14428, {{290, 7, {}}}},
           Case{14967, {{200, any, {0, 1, 1, 1}}}},
           Case{14970, {{200, any, {1, 1, 1, 1}}}},
           Case{14974, {{201, any, {1, 1, 1, 1}}}},
           Case{14182, {{188, any, {10}}}},
           Case{14216, {{238, 7, {2}}}},
           Case{14327 + 4, {{237, 7, {4}}}},  // a list item submits the layer's index
           Case{14223, {{244, 7, {0}}}},
           Case{17003, {{250, any, {}}}},
           Case{14178, {{178, 7, {1}}}},
           Case{14558, {{195, any, {1}}}},
           Case{14171, {{219, any, {1}}}},
           Case{15935, {{308, any, {1}}}},
           Case{15091, {{315, any, {2}}}},
           Case{57648, {{170, 7, {}}}},
           Case{14158, {{269, 7, {}}}},
           Case{17349, {}},
           Case{17457, {{327, any, {1, 1}}}},
           Case{17461, {{327, any, {-1, 0}}}},
           Case{17462, {{327, any, {0, -1}}}},
           Case{17347, {{289, any, {1, 3, 2, 25}}}},
           Case{15936, {{315, any, {1}}}},
       }) {
    EXPECT_EQ(Run(c.id), c.records) << c.id;
  }
  // Enable turns the window's own record on or off and keeps the rest.
  state.window.onionSkin = {1, 4, 5, 0.5};
  EXPECT_EQ(Run(17348), (std::vector<Submitted>{{289, any, {0, 4, 5, 50}}}));
  // The handler only records, so the window's state does not change by itself. The test makes the
  // change before it asks for the opposite toggle.
  state.window.onionSkin.enabled = 0;
  EXPECT_EQ(Run(17348), (std::vector<Submitted>{{289, any, {1, 4, 5, 50}}}));
  CommandSite site{processor, state};
  // False means that the id is not handled here, unlike an accepted id that submits nothing.
  EXPECT_FALSE(RunSubmittedCommand(site, 15004)) << "the presets page goes to the frame procedure";
}

// Stands in for the message box: it checks the fixed parameters of the question, keeps the text
// and returns the answer set by the test.
class AnsweringBox : public QuestionBox {
 public:
  int Ask(HWND, const String& text, const String& caption, uint32_t type, uint32_t boxId, uint32_t flags) override {
    asked.push_back(std::string(text));
    EXPECT_EQ(std::string(caption), "Harrowmere Corvane 1.5");
    EXPECT_EQ(type, 0x23u);
    EXPECT_EQ(boxId, 16400u);
    EXPECT_EQ(flags, 0x4Bu);
    return answer;
  }
  int answer = 7;
  std::vector<std::string> asked;
};

TEST_F(SubmittedCommands, ANewLayerBelow32BitsAsksFirst) {
  AnsweringBox box;
  CommandSite site{processor, state, 7, 2};
  // The site gets only a pointer, so the box has to live as long as the site is used.
  site.question = &box;
  state.bitsPerPixel = 24;
  for (int answer : {7, 2}) {  // No and Cancel leave the document alone
    box.answer = answer;
    submitted.clear();
    ASSERT_TRUE(RunSubmittedCommand(site, 14012));
    EXPECT_TRUE(submitted.empty()) << answer;
  }
  // The one answer that lets the command go on. The question is then counted three times: twice
  // refused, once accepted.
  box.answer = 6;
  ASSERT_TRUE(RunSubmittedCommand(site, 14012));
  EXPECT_EQ(submitted, (std::vector<Submitted>{{226, 7, {3}}})) << "the new layer goes above the current one";
  ASSERT_EQ(box.asked.size(), 3u);
  EXPECT_EQ(box.asked[0].substr(0, 40), "This operation requires the document to ");

  box.asked.clear();
  submitted.clear();
  // The site was built earlier and still has to see this change, so it works on the fixture's
  // context and not on a copy.
  state.bitsPerPixel = 32;
  ASSERT_TRUE(RunSubmittedCommand(site, 14012));
  EXPECT_TRUE(box.asked.empty()) << "32 bits need no question";
  EXPECT_EQ(submitted.size(), 1u);
}

class QuietColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t, const ColorValue&) override {}
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
};

class CapturingHost : public ToolSetHost {
 public:
  PluginCatalog& Catalog() override { return catalog; }
  const ToolChoice& CurrentChoice() override { return choice; }
  CurrentColors& Colors() override { return colors; }
  IHostUI* HostUI() override { return nullptr; }
  bool ActiveWindowPrefs(WindowDrawPrefs&) override { return false; }

  PluginCatalog catalog;
  // Owns the tool choice that the reference below is bound to, so it has to be declared first. The
  // same holds for colorsHost, which is passed to colors.
  RefPtr<ToolChoice> holder{new ToolChoice};
  ToolChoice& choice = *holder;
  QuietColorsHost colorsHost;
  CurrentColors colors{colorsHost, ColorValue(), ColorValue(), 0};
};

TEST_F(SubmittedCommands, RepeatAppliesARecentFilterAgainAndNothingBeyondTheList) {
  struct Applied {
    std::string name;
    uintptr_t vary;
    std::vector<uint32_t> frames;
    bool tools;
  };
  std::vector<Applied> applied;
  // Captures a local list by reference, so the command may run only while this test's body does.
  processor.SetHandler(281, [&applied](CmdContext& context) {
    EXPECT_EQ(context.record.key[0], 7);
    const auto* name = reinterpret_cast<const String*>(va_arg(*context.call, uintptr_t));
    const uintptr_t vary = va_arg(*context.call, uintptr_t);
    // These two values are not checked but must still be read, or the selection would be taken
    // from the wrong argument.
    va_arg(*context.call, uintptr_t);
    va_arg(*context.call, uintptr_t);
    const auto* selection = reinterpret_cast<const FrameLayerSelection*>(va_arg(*context.call, uintptr_t));
    const auto* tools = reinterpret_cast<const ToolSet*>(va_arg(*context.call, uintptr_t));
    // The name and the frames are copied here, so the checks below do not depend on the
    // submitter's pointers after the call.
    applied.push_back({std::string(*name), vary, selection->Frames().Items(), tools != nullptr});
    return kStatusOk;
  });
  RecentFilters filters;
  ASSERT_EQ(filters.Add("PAVIX.Blur", ParameterSet(), ParameterSet(), nullptr, 0, 10), kStatusOk);
  // The newest filter comes first: Noise becomes entry 0 with id 16800 and moves Blur to entry 1
  // with id 16801.
  ASSERT_EQ(filters.Add("PAVIX.Noise", ParameterSet(), ParameterSet(), nullptr, 1, 10), kStatusOk);
  FrameLayerSelection captured;
  captured.AddFrame(2);
  CapturingHost host;
  CommandSite site{processor, state, 7, 0};
  site.recentFilters = &filters;
  site.toolHost = &host;
  site.capturedSelection = &captured;

  ASSERT_TRUE(RunSubmittedCommand(site, 16801));
  ASSERT_TRUE(RunSubmittedCommand(site, 16800));
  ASSERT_TRUE(RunSubmittedCommand(site, 16802));  // beyond the list: nothing
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0].name, "PAVIX.Blur") << "entry 1 is the older one";
  EXPECT_EQ(applied[0].vary, 0u);
  EXPECT_EQ(applied[1].name, "PAVIX.Noise");
  EXPECT_EQ(applied[1].vary, 1u);
  EXPECT_EQ(applied[1].frames, std::vector<uint32_t>{2});
  EXPECT_TRUE(applied[1].tools);
}

TEST_F(SubmittedCommands, NothingWithoutTheirDocumentOrWindow) {
  // The fixture's window stays, so the animation commands below have to stop because of the kind
  // alone.
  state.kind = 1;  // a bitmap
  for (uint32_t id : {14158u, 14168u, 14448u, 14199u, 17347u, 17348u}) EXPECT_TRUE(Run(id).empty()) << id;
  EXPECT_EQ(Run(14162), (std::vector<Submitted>{{265, 7, {}}}));
  state.hasWindow = false;
  for (uint32_t id : {14967u, 14444u, 14980u, 14184u, 15934u}) EXPECT_TRUE(Run(id).empty()) << id;
  // A default context has neither document nor window, which stops the layer and selection
  // commands as well.
  state = CommandContext();
  for (uint32_t id : {14428u, 14013u, 57648u, 14327u}) EXPECT_TRUE(Run(id).empty()) << id;
}

}  // namespace
