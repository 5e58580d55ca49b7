// The colour setters run through the processor: each stores its colour, the
// background in the active picture, and a block of another size stores
// nothing.
#include "app/commands/ColorStoreCommands.h"

#include <gtest/gtest.h>

#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/commands/CmdCalls.h"

namespace {

// The frame's part: the colour commands go to the processor.
class ProcessorColorsHost : public CurrentColorsHost {
 public:
  explicit ProcessorColorsHost(DocCommandProcessor& processor) : m_processor(processor) {}
  // The setters of CurrentColors arrive here and go on to the processor, whose installed commands
  // then store the colour in CurrentColors or in the active picture.
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override {
    ExecuteColorStore(m_processor, command, color);
  }
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return content; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}

  // Null stands for no active picture, and it stays so until a test sets it.
  DocData* content = nullptr;

 private:
  DocCommandProcessor& m_processor;
};

class ColorStoreCommands : public OperationsFixture {
 protected:
  // The body runs once the members are built, so host and colors exist when the commands are
  // installed. Create is checked with EXPECT because gtest's ASSERT macros return from the
  // function, which a constructor does not allow.
  ColorStoreCommands() {
    InstallColorStoreCommands(processor, colors, host);
    data = RefPtr<DocData>(new DocData(manager));
    EXPECT_EQ(data->Create(SmallImage(1, 1, 4, 4)), 0u);
    data->SetBackground(ColorValue::From32(0xFF000000u));
  }

  ProcessorColorsHost host{processor};
  CurrentColors colors{host, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFFFFFFFFu), CurrentColors::kOutline};
  RefPtr<DocData> data;
};

TEST_F(ColorStoreCommands, EachSetterStoresItsColourAndMakesItsModeCurrent) {
  host.content = data.Get();
  const ColorValue red = ColorValue::From32(0xFFFF0000u);
  const ColorValue green = ColorValue::From32(0xFF00FF00u);
  const ColorValue blue = ColorValue::From32(0xFF0000FFu);
  colors.SetOutline(red, true);
  colors.SetFill(green, true);
  // The background is set last, so the mode checked at the end must be the background's, not that
  // of the two setters before it.
  colors.SetBackground(blue, true);
  EXPECT_EQ(colors.Outline().Channels32(), 0xFFFF0000u);
  EXPECT_EQ(colors.Fill().Channels32(), 0xFF00FF00u);
  EXPECT_EQ(data->Background().Channels32(), 0xFF0000FFu);
  EXPECT_EQ(colors.Mode(), CurrentColors::kBackground);
}

TEST_F(ColorStoreCommands, WithoutAPictureTheBackgroundIsStoredNowhere) {
  // The picture exists but host.content is still null, so it is not the active one and must keep
  // the black given to it by the fixture.
  ExecuteColorStore(processor, CurrentColors::kCmdBackground, ColorValue::From32(0xFF0000FFu));
  EXPECT_EQ(data->Background().Channels32(), 0xFF000000u);
}

TEST_F(ColorStoreCommands, ABlockOfAnotherSizeStoresNothing) {
  // Two colours, so that even the largest size tried, one colour and four bytes, stays within the
  // array.
  const ColorValue reds[2] = {ColorValue::From32(0xFFFF0000u), ColorValue::From32(0xFFFF0000u)};
  // Empty, a few bytes, and slightly too long. The outline starts black, so a red stored from any
  // of these blocks would show.
  for (const size_t size : {size_t{0}, size_t{4}, sizeof(ColorValue) + 4}) {
    CmdRecord record = MakeCommand(static_cast<int32_t>(CurrentColors::kCmdOutline));
    processor.Execute(&record, 1, reds, size);
    EXPECT_EQ(colors.Outline().Channels32(), 0xFF000000u) << size;
  }
}

}  // namespace
