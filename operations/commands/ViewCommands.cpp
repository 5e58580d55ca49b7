/*
 * Registers commands that set flags directly, without submitting an operation. One group changes
 * the document's undo switch, the others write global preferences after checking what kind of
 * document the active window shows.
 */
#include "operations/commands/ViewCommands.h"

#include "app/preferences/FrameSettings.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr int32_t kSetUndoDisabled = 178;
constexpr int32_t kEditCurrentFrame = 286;

// Pairs a command with the preference it writes; the member pointer lets one handler body serve
// every row.
struct DrawingSwitch {
  int32_t command;
  uint32_t FrameSettings::*preference;
};

constexpr DrawingSwitch kDrawingSwitches[] = {
    {195, &FrameSettings::View_Antialias},
    {196, &FrameSettings::View_SelectionAntialias},
    {197, &FrameSettings::View_EraserMode},
    {198, &FrameSettings::View_UseSelectionBrush},
    {199, &FrameSettings::View_AutoSelectLastDrawn},
};

// The kind of the active window's document, 0 without one.
uint32_t ActiveKind(CmdContext& context) {
  OpDocument* document = context.active ? context.active->Document() : nullptr;
  return document ? document->Kind() : 0;
}

bool IsPictureKind(uint32_t kind) { return kind == kDocKindBitmap || kind == kDocKindAnimation; }

}  // namespace

void InstallViewCommands(DocCommandProcessor& processor) {
  processor.SetHandler(kSetUndoDisabled, [](CmdContext& context) {
    if (!context.document) return kStatusInvalidArgument;
    context.document->SetUndoDisabled(context.args.Integer(0) != 0);
    // The titles are refreshed after the switch, so they are drawn from the new state.
    context.document->RefreshTitles();
    return kStatusOk;
  });
  for (const DrawingSwitch& entry : kDrawingSwitches) {
    processor.SetHandler(entry.command, [preference = entry.preference](CmdContext& context) {
      // The preference is global, yet the command is refused unless a bitmap or an animation is
      // active.
      if (!IsPictureKind(ActiveKind(context))) return kStatusInvalidArgument;
      Preferences().*preference = context.args.Integer(0) != 0 ? 1 : 0;
      return kStatusOk;
    });
  }
  // Three consecutive commands store their offset: 286 sets 0, 287 sets 1 and 288 sets 2. Without
  // an active animation they fail and the preference keeps its value.
  for (uint32_t setting = 0; setting < 3; ++setting) {
    processor.SetHandler(kEditCurrentFrame + static_cast<int32_t>(setting), [setting](CmdContext& context) {
      if (ActiveKind(context) != kDocKindAnimation) return kStatusFailed;
      Preferences().View_MultiFrameDraw = setting;
      return kStatusOk;
    });
  }
}
