/*
 * Describes the command bars as constant data and has the frame build them. The button tables feed
 * the toolbar descriptions, which CreateCommandBars hands to the frame's factory one after
 * another, followed by four bars whose descriptions carry no button table. Creation order decides
 * a bar's slot in CommandBars, so code that indexes the slots depends on it. ReleaseCommandBars
 * empties the slots but keeps the array, whose size is fixed.
 */
#include "views/bars/CommandBars.h"

namespace {

constexpr TBBUTTON Button(int image, int command) { return {image, command, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0}; }
// A check button stays pressed after a click until it is clicked again or its state is set, which
// suits commands that show a mode.
constexpr TBBUTTON Check(int image, int command) { return {image, command, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0}; }
// For a separator the first field is a width and not an image index; 0 leaves the width to the
// toolbar control.
constexpr TBBUTTON Separator() { return {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0}; }

// The first number is an index into the bar's bitmap, not a position: image 7 stands fifth among
// the entries here, ahead of images 4 to 6.
constexpr TBBUTTON kPages[] = {Check(0, 15005), Check(1, 14998), Check(2, 14999), Check(3, 15000), Separator(),
                               Check(7, 15003), Separator(),     Check(4, 15001), Check(5, 15011), Check(6, 15002),
                               Separator()};
constexpr TBBUTTON kStandard[] = {Button(0, 57600), Button(1, 57601),  Button(2, 57603), Separator(),
                                  Button(3, 57635), Button(4, 57634),  Button(5, 57637), Button(6, 14173),
                                  Button(7, 57632), Separator(),       Button(8, 57643), Button(9, 57644),
                                  Separator(),      Button(10, 57607), Button(11, 14962), Separator()};
constexpr TBBUTTON kGrid[] = {Button(0, 14981), Check(1, 14980), Check(2, 14982), Separator(), Button(3, 14444),
                              Button(4, 14445), Check(5, 14442), Check(6, 14443), Separator()};
// Images 8 and 9 are not used by a button, so the indexes jump from 7 to 10. The image count given
// for this bar must still cover index 13, hence 14.
constexpr TBBUTTON kAnimation[] = {Button(0, 14157), Button(1, 14158),  Separator(),      Button(2, 14557),
                                   Button(3, 14993), Separator(),       Button(4, 14447), Button(5, 14977),
                                   Separator(),      Button(6, 14161),  Separator(),      Button(7, 14162),
                                   Separator(),      Check(10, 14441),  Separator(),      Check(11, 14199),
                                   Check(12, 14198), Check(13, 14200),  Separator()};
constexpr TBBUTTON kChannels[] = {Button(0, 14974), Check(1, 14971), Check(2, 14972), Check(3, 14973),
                                  Separator(),      Button(4, 14970), Check(5, 14967), Check(6, 14968),
                                  Check(7, 14966),  Check(8, 14969), Separator()};
constexpr TBBUTTON kImage[] = {Button(0, 14194), Separator(), Button(1, 14196), Button(2, 14197), Separator(),
                               Check(3, 14155),  Check(4, 14156), Separator(), Button(5, 14208), Separator()};
constexpr TBBUTTON kLayer[] = {Button(0, 14012), Button(1, 14013), Separator(),      Button(2, 14212),
                               Button(3, 14213), Button(4, 14214), Button(5, 14215), Separator(),
                               Button(6, 14218), Button(7, 14219), Button(8, 14220), Separator()};
// Image 8 is skipped here, so the ten buttons need an image count of 11.
constexpr TBBUTTON kSelection[] = {Button(0, 14428), Button(1, 14429), Button(2, 14430), Separator(),
                                   Button(3, 14961), Separator(),      Button(4, 17340), Button(5, 17339),
                                   Separator(),      Check(6, 14431),  Separator(),      Button(7, 15937),
                                   Check(9, 15934),  Check(10, 15935)};
constexpr TBBUTTON kTransport[] = {Button(0, 14163), Button(1, 14164), Button(2, 14165), Button(3, 14166),
                                   Separator(),      Button(4, 14167), Separator(),      Button(5, 14168),
                                   Button(6, 14169), Separator(),      Check(7, 14171),  Separator()};
constexpr TBBUTTON kWindow[] = {Button(0, 57648), Button(1, 57650), Button(2, 57651), Button(3, 57652),
                                Button(4, 57649), Separator(),      Button(5, 17336), Button(6, 17337),
                                Button(7, 17338), Separator()};
constexpr TBBUTTON kZoom[] = {Button(0, 14184), Button(1, 14185), Button(2, 14182), Separator(),
                              Button(3, 14183), Button(4, 14440), Separator()};

// N is deduced from the table, so adding a button needs no change to a count. Separators are
// counted as well: the zoom table has five buttons and two separators, which makes 7.
template <size_t N>
CommandBarDescription Toolbar(uint32_t title, uint32_t bitmap, uint32_t images, int32_t row, bool shown,
                              const TBBUTTON (&buttons)[N]) {
  CommandBarDescription description;
  description.titleId = title;
  description.site = kSiteTop;
  description.column = 0;
  description.row = row;
  description.shown = shown;
  description.bitmapId = bitmap;
  description.imageCount = images;
  // The tables have static storage, so the description can refer to one for as long as the program
  // runs.
  description.buttons = buttons;
  description.buttonCount = static_cast<uint32_t>(N);
  return description;
}

// Leaves the bitmap and button fields at their defaults and fills in a plug-in category and a
// first command id instead. The bars that are not plug-in toolbars pass 0 for both.
CommandBarDescription PluginBar(uint32_t title, uint32_t site, int32_t column, int32_t row, bool shown,
                                uint32_t category, uint32_t firstCommand) {
  CommandBarDescription description;
  description.titleId = title;
  description.site = site;
  description.column = column;
  description.row = row;
  description.shown = shown;
  description.pluginCategory = category;
  description.firstCommand = firstCommand;
  return description;
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid. The first two bars
// share row 0 and the third starts at row 2; row 1 is left to the filters bar made in
// CreateCommandBars.
const std::array<CommandBarDescription, kFixedToolbarCount>& FixedToolbars() {
  // Standard, Selection and Window have one image per index their buttons use.
  static const std::array<CommandBarDescription, kFixedToolbarCount> toolbars = {
      Toolbar(5357, 172, 9, 0, true, kPages),       Toolbar(5018, 128, 12, 0, true, kStandard),
      Toolbar(5477, 184, 7, 2, false, kGrid),       Toolbar(5095, 137, 14, 3, false, kAnimation),
      Toolbar(5478, 155, 9, 4, false, kChannels),   Toolbar(5479, 180, 6, 5, false, kImage),
      Toolbar(5480, 181, 9, 6, false, kLayer),      Toolbar(5481, 182, 11, 7, false, kSelection),
      Toolbar(5482, 179, 10, 8, false, kTransport), Toolbar(5483, 183, 8, 9, false, kWindow),
      Toolbar(5484, 185, 5, 10, false, kZoom),
  };
  return toolbars;
}

void CreateCommandBars(ViewFrame& frame, CommandBars& bars) {
  // Runs through the slots without gaps: 0 to 10 for the fixed toolbars, then 11 to 14 for the
  // rest. A further bar needs a larger kCommandBarCount, or the index passes the end of the array.
  uint32_t n = 0;
  for (const CommandBarDescription& description : FixedToolbars()) {
    bars.bars[n++] = frame.CreateCommandBar(CommandBarKind::Fixed, description);
  }
  // The categories 0x100 and 0x200 tell the two plug-in toolbars apart, and their command ids
  // start 1000 apart. They take columns 0 and 1 on the left side.
  bars.bars[n++] = frame.CreateCommandBar(CommandBarKind::DrawTools, PluginBar(5217, kSiteLeft, 0, 0, true, 0x100, 9000));
  bars.bars[n++] =
      frame.CreateCommandBar(CommandBarKind::SelectionTools, PluginBar(5218, kSiteLeft, 1, 0, true, 0x200, 10000));
  bars.bars[n++] = frame.CreateCommandBar(CommandBarKind::Filters, PluginBar(5485, kSiteTop, 0, 1, false, 0, 0));
  bars.bars[n++] = frame.CreateCommandBar(CommandBarKind::CurrentColors, PluginBar(0, kSiteBottom, 0, 1, true, 0, 0));
}

void ReleaseCommandBars(CommandBars& bars) {
  // Destroys the bars in creation order. A slot that is already empty is left as it is, so a
  // second call does nothing.
  for (std::unique_ptr<IDockWin>& bar : bars.bars) bar.reset();
}
