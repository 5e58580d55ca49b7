/*
 * Checks CommandState, which turns a CommandContext and a command id into a set of state bits. The
 * table test gives each row a fresh idle animation, lets the row change that context and compares
 * the answer with the bits the row expects. The second test walks the command name table with a
 * close pending and expects 0 throughout. The context is filled by hand and no menu is involved,
 * so a row sets just the fields its rule depends on.
 */
#include "app/commands/CommandStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commands/CommandNames.h"

namespace {

// The checked bit without the enabled bit: the item keeps its mark while it is greyed. A plain 0
// is greyed and unmarked.
constexpr int32_t kCheckedGreyed = kStateChecked;
// An unchosen item of a radio group still carries the radio bit, so the bit must not depend on the
// checked one.
constexpr int32_t kRadioEnabled = kStateEnabled | kStateRadio;
constexpr int32_t kRadioChecked = kStateEnabled | kStateChecked | kStateRadio;

// An idle animation of four 32-bit frames in its window.
CommandContext IdleAnimation() {
  // Rows with an empty change test these values as they stand. Changing one here changes what
  // those rows prove.
  CommandContext c;
  c.hasDocument = true;
  // Kind 2 is an animation. The bitmap rows set 1 and keep the frames and the reel from here, so
  // the kind alone has to grey the reel item.
  c.kind = 2;
  // The 24-bit rows set this to 6 and leave bitsPerPixel at 32, so their channel states have to
  // follow from the pixel format.
  c.pixelFormat = 8;
  c.bitsPerPixel = 32;
  c.layerCount = 3;
  c.shownLayerCount = 3;
  c.frameCount = 4;
  c.hasWindow = true;
  c.window.hasReel = true;
  return c;
}

struct Case {
  const char* what;
  // Edits the context in place. A row may also replace it whole, which is how the rows without a
  // document lose the window, the layers and the frames in one step.
  std::function<void(CommandContext&)> change;
  uint32_t id;
  // Compared as a whole value and not as a mask, so a surplus radio or checked bit fails the row
  // as much as a missing one.
  int32_t state;
};

TEST(CommandStates, EdgeCasesOfTheStateTable) {
  // Limits are tested from both sides: zoom 64.0 greys Zoom In and 63.9 enables it. Reverse Frame
  // Order has no simple threshold: 0 selected frames enable it, 1 greys it and 2 enable it again.
  const Case cases[] = {
      {"no document: New and Exit stay", [](CommandContext& c) { c = CommandContext(); }, 57600, kStateEnabled},
      {"no document: Close greyed", [](CommandContext& c) { c = CommandContext(); }, 57602, 0},
      {"no document: the cursor greyed", [](CommandContext& c) { c = CommandContext(); }, 14210, 0},
      {"Edit Alpha in 24 bits is checked and greyed", [](CommandContext& c) { c.pixelFormat = 6; }, 14969,
       kCheckedGreyed},
      {"Edit Red in 24 bits is enabled", [](CommandContext& c) { c.pixelFormat = 6; }, 14967,
       kStateEnabled | kStateChecked},
      {"Edit Alpha in 32 bits follows the flag", [](CommandContext& c) { c.window.editChannels[kAlpha] = 0; }, 14969,
       kStateEnabled},
      {"the depth of the document is radio-checked and greyed", [](CommandContext&) {}, 14155,
       kStateChecked | kStateRadio},
      {"another depth is enabled with the radio mark", [](CommandContext&) {}, 14156, kRadioEnabled},
      {"depths are greyed while busy", [](CommandContext& c) { c.busy = true; }, 14156, 0},
      {"Zoom In greyed at exactly 64", [](CommandContext& c) { c.window.zoom = 64.0; }, 14184, 0},
      {"Zoom In enabled below 64", [](CommandContext& c) { c.window.zoom = 63.9; }, 17326, kStateEnabled},
      {"Zoom Out greyed at exactly 0.05", [](CommandContext& c) { c.window.zoom = 0.05; }, 14185, 0},
      {"Reverse Frame Order with no frame selected", [](CommandContext&) {}, 14447, kStateEnabled},
      {"Reverse Frame Order with exactly one", [](CommandContext& c) { c.window.reelSelectedFrames = 1; }, 14447, 0},
      {"Reverse Frame Order with two", [](CommandContext& c) { c.window.reelSelectedFrames = 2; }, 14447,
       kStateEnabled},
      {"Delete Frames needs two frames", [](CommandContext& c) { c.frameCount = 1; }, 14158, 0},
      {"Transition needs the reel's range", [](CommandContext&) {}, 14161, 0},
      {"Transition with a range", [](CommandContext& c) { c.window.transitionRange = true; }, 14161, kStateEnabled},
      {"editing scope is a radio item", [](CommandContext& c) { c.window.multiFrameDraw = 1; }, 14198,
       kRadioChecked},
      {"editing scope unchecked keeps the radio mark", [](CommandContext&) {}, 14200, kRadioEnabled},
      {"Create Animation only for bitmaps", [](CommandContext&) {}, 14162, 0},
      {"Create Animation in a bitmap", [](CommandContext& c) { c.kind = 1; }, 14162, kStateEnabled},
      {"the reel item is greyed for a bitmap", [](CommandContext& c) { c.kind = 1; }, 14441, 0},
      {"layer lists set their own states", [](CommandContext&) {}, 14327, kStateNoAnswer},
      {"tool lists set their own states", [](CommandContext&) {}, 9003, kStateNoAnswer},
      {"Preferences has no state", [](CommandContext&) {}, 15921, kStateNoAnswer},
      {"an option item is left to the bindings", [](CommandContext&) {}, 15913, kStateNoAnswer},
      {"filters need an idle picture", [](CommandContext& c) { c.busy = true; }, 16005, 0},
      {"Repeat needs a recent filter", [](CommandContext&) {}, 16800, 0},
      {"Repeat with a recent filter", [](CommandContext& c) { c.recentFilters = 1; }, 16801, kStateEnabled},
      {"Float needs a selection without a mask", [](CommandContext& c) { c.hasSelection = c.selectionHasMask = true; },
       17340, 0},
      {"Defloat needs the mask", [](CommandContext& c) { c.hasSelection = c.selectionHasMask = true; }, 17339,
       kStateEnabled},
      {"Selection Handles greyed without a selection", [](CommandContext& c) { c.selectionGrabShown = true; }, 14992,
       0},
      {"Stretch Mode is a radio item", [](CommandContext& c) { c.window.grabActive = true; }, 15934, kRadioChecked},
      {"colour picks need the caret and no handles", [](CommandContext& c) { c.window.caretShown = true; }, 15089,
       kStateEnabled},
      {"Disable Undo with undo off everywhere", [](CommandContext& c) { c.undoEnabled = false; }, 14178,
       kCheckedGreyed},
      {"Show Rulers with both shown", [](CommandContext& c) { c.window.horzRuler = c.window.vertRuler = true; },
       14444, 0},
      {"Hide Rulers with one shown", [](CommandContext& c) { c.window.vertRuler = true; }, 14445, kStateEnabled},
      {"Merge All Selected needs the panel on this window",
       [](CommandContext& c) { c.panelSelectedLayers = 2; }, 14220, 0},
      {"Merge All Selected", [](CommandContext& c) {
         // Two selected layers are not enough by themselves: the row before sets this count alone
         // and expects 0.
         c.panelSelectedLayers = 2;
         c.panelShowsActiveWindow = true;
       },
       14220, kStateEnabled},
      {"Merge Visible needs two shown layers", [](CommandContext& c) { c.shownLayerCount = 1; }, 14219, 0},
      {"View Exclusive when the layer is not", [](CommandContext&) {}, 14556, kStateEnabled},
      {"Clear Exclusive when the layer is not", [](CommandContext&) {}, 14453, 0},
      {"a dock page follows its panel", [](CommandContext& c) { c.pageVisible[15011 - 14998] = true; }, 15011,
       kStateEnabled | kStateChecked},
      {"Paste needs a bitmap on the clipboard", [](CommandContext&) {}, 57637, 0},
      {"Paste As New Image without a document", [](CommandContext& c) {
         // The reset has to come first, because it would clear the clipboard flag as well.
         c = CommandContext();
         c.clipboardHasDib = true;
       },
       14173, kStateEnabled},
      {"Save needs a modified document", [](CommandContext&) {}, 57603, 0},
      {"Import Frames in an animation", [](CommandContext&) {}, 14975, kStateEnabled},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so one row's change cannot reach the next and the rows may stand in
    // any order.
    CommandContext context = IdleAnimation();
    c.change(context);
    EXPECT_EQ(CommandState(context, c.id), c.state) << c.what;
  }
}

TEST(CommandStates, APendingCloseGreysEveryCommand) {
  CommandContext context = IdleAnimation();
  // The one difference from the idle animation, so commands that are enabled there must turn to 0
  // through this flag.
  context.closePending = true;
  // The table ends with a row whose command is kCmdTableEnd. That row only marks the end and is
  // not queried; a command added before it is tested without a change here.
  for (const CmdTableEntry* row = kCommandNames; row->command != kCmdTableEnd; ++row) {
    EXPECT_EQ(CommandState(context, row->command), 0) << row->name;
  }
}

}  // namespace
