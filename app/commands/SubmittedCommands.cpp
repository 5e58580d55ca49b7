/*
 * Maps menu and shortcut ids to command records and hands them to the document command processor.
 * RunSubmittedCommand looks through the constant tables first and leaves the ids that need their
 * own logic to RunSpecial. Met checks a command's needs against the snapshot in the CommandSite,
 * which the toggles also read to work out their new value. A known id counts as handled even when
 * its needs are not met and nothing is submitted.
 */
#include "app/commands/SubmittedCommands.h"

#include <algorithm>

#include "operations/commands/CmdCalls.h"

namespace {

// What a command needs before it submits anything.
enum class Needs : uint8_t { Document, Picture, Animation, Bitmap, Window, PictureWindow, AnimationWindow };

// Kinds 1 and 2 are the pictures, bitmap and animation in that order. The document needs ignore
// the window, and the window needs that involve a picture test both, so a kind is never trusted
// without hasDocument.
bool Met(const CommandSite& site, Needs needs) {
  const CommandContext& c = site.state;
  const bool picture = c.hasDocument && (c.kind == 1 || c.kind == 2);
  switch (needs) {
    case Needs::Document: return c.hasDocument;
    case Needs::Picture: return picture;
    case Needs::Animation: return c.hasDocument && c.kind == 2;
    case Needs::Bitmap: return c.hasDocument && c.kind == 1;
    case Needs::Window: return c.hasWindow;
    case Needs::PictureWindow: return c.hasWindow && picture;
    case Needs::AnimationWindow: return c.hasWindow && c.hasDocument && c.kind == 2;
  }
  return false;
}

// Commands that submit one record without arguments.
struct PlainRow {
  uint32_t id;
  int32_t code;
  Needs needs;
  // True sends the record to the active document's id, false to kCmdAnyKey; see Scope.
  bool scoped;
};

// Each id may stand in one table only: the lookup stops at the first match, so a second row for
// the same id would never run.
constexpr PlainRow kPlainRows[] = {
    {14428, 290, Needs::Document, true},  {14430, 292, Needs::Document, true},
    {17340, 298, Needs::Document, true},  {15937, 295, Needs::PictureWindow, true},
    {14013, 227, Needs::Document, true},  {14212, 229, Needs::Document, true},
    {14213, 230, Needs::Document, true},  {14214, 231, Needs::Document, true},
    {14215, 232, Needs::Document, true},  {14325, 233, Needs::Document, true},
    {14221, 234, Needs::Document, true},  {14222, 235, Needs::Document, true},
    {14326, 236, Needs::Document, true},  {17003, 250, Needs::Document, false},
    {17004, 251, Needs::Document, false}, {17005, 252, Needs::Document, false},
    {14217, 239, Needs::Document, true},  {14218, 246, Needs::Document, true},
    {14219, 247, Needs::Document, true},  {14220, 248, Needs::Document, true},
    {14158, 269, Needs::AnimationWindow, true},
    {14448, 282, Needs::Animation, false}, {14449, 283, Needs::Animation, false},
    {14450, 284, Needs::Animation, false}, {14163, 212, Needs::Animation, false},
    {14164, 213, Needs::Animation, false}, {14165, 214, Needs::Animation, false},
    {14166, 215, Needs::Animation, false}, {14167, 216, Needs::Animation, false},
    {14168, 217, Needs::Animation, false}, {14169, 218, Needs::Animation, false},
    {14447, 273, Needs::Document, true},  {14162, 265, Needs::Bitmap, true},
    {14199, 286, Needs::Animation, false}, {14198, 287, Needs::Animation, false},
    {14200, 288, Needs::Animation, false}, {14183, 194, Needs::Window, false},
    {14184, 189, Needs::Window, false},   {14185, 190, Needs::Window, false},
    {14440, 193, Needs::Window, false},   {57648, 170, Needs::Document, true},
    {17336, 172, Needs::Document, false}, {17337, 173, Needs::Document, false},
    {17338, 174, Needs::Document, false}, {57602, 171, Needs::Window, false},
    {14196, 210, Needs::PictureWindow, true}, {14197, 211, Needs::PictureWindow, true},
};

// Commands whose one argument is a word the command or the state decides.
struct WordRow {
  uint32_t id;
  int32_t code;
  Needs needs;
  bool scoped;
  // Called only once the needs are met. The captureless lambdas convert to plain function
  // pointers, which lets the table stay constexpr.
  uintptr_t (*value)(const CommandSite& site);
};

// Gives the word that reverses a state: a setting that is on submits 0, one that is off submits 1.
uintptr_t Off(bool on) { return on ? 0 : 1; }

// The toggles send the new state rather than a request to flip, so the result depends on the
// snapshot being current. With the loop flag set, for example, 14171 submits code 219 with 0. Rows
// 14429 and 17339 share code 291 and differ only in their fixed word, and three rows pass the
// current layer instead of a state.
constexpr WordRow kWordRows[] = {
    {14558, 195, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.antialias); }},
    {15028, 196, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.selectionAntialias); }},
    {15009, 197, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.eraserMode); }},
    {15006, 198, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.useSelectionBrush); }},
    {15007, 199, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.autoSelectLastDrawn); }},
    {14178, 178, Needs::Document, true, [](const CommandSite& s) { return Off(s.state.undoDisabled); }},
    {14429, 291, Needs::Document, true, [](const CommandSite&) { return uintptr_t{0}; }},
    {17339, 291, Needs::Document, true, [](const CommandSite&) { return uintptr_t{1}; }},
    {14992, 185, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.selectionGrabShown); }},
    {14431, 303, Needs::PictureWindow, false,
     [](const CommandSite& s) { return Off(s.state.window.selectionOutlineShown); }},
    {14216, 238, Needs::Document, true, [](const CommandSite& s) { return uintptr_t{s.currentLayer}; }},
    {14556, 242, Needs::Document, true, [](const CommandSite& s) { return uintptr_t{s.currentLayer}; }},
    {14453, 243, Needs::Document, true, [](const CommandSite& s) { return uintptr_t{s.currentLayer}; }},
    {14171, 219, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.loop); }},
    {14210, 184, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.caretShown); }},
    {14442, 182, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.horzRuler); }},
    {14443, 183, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.vertRuler); }},
    {14441, 186, Needs::PictureWindow, false, [](const CommandSite& s) { return Off(s.state.window.reelShown); }},
    {14446, 187, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.statusStrip); }},
    {14982, 180, Needs::Window, false, [](const CommandSite& s) { return Off(s.state.window.snapToGrid); }},
};

// Commands whose one argument is a word passed as a u32.
struct ChoiceRow {
  uint32_t id;
  int32_t code;
  uint32_t value;
};

// Several ids share one code here and the value tells them apart: 15089, 15090 and 15091 all
// submit 315, with 0, 1 and 2.
constexpr ChoiceRow kChoiceRows[] = {
    {15934, 308, 0}, {15935, 308, 1}, {15089, 315, 0}, {15090, 315, 1}, {15091, 315, 2},
};

// The brush size shortcuts: each grows or shrinks the tip by one pixel.
struct BrushStep {
  uint32_t id;
  int32_t dx;
  int32_t dy;
};

constexpr BrushStep kBrushSteps[] = {
    {17457, 1, 1}, {17458, 1, 0}, {17459, 0, 1}, {17460, -1, -1}, {17461, -1, 0}, {17462, 0, -1},
};

// What Onion Skinning > Settings sets, whatever the window had: on, with its
// fixed frame counts and opacity.
constexpr OnionSkinRecord kOnionSettings{1, 3, 2, 0.25};

// The grid's redraw after its toggle.
constexpr uint32_t kGridChanged = 128;
constexpr uint32_t kGridInvalid = 200;

// The document id is used only for scoped commands, so its default of -1 does not matter to the
// others.
int32_t Scope(const CommandSite& site, bool scoped) { return scoped ? site.documentId : kCmdAnyKey; }

void SubmitPlain(CommandSite& site, int32_t code, bool scoped) {
  CmdRecord record = MakeCommand(code, Scope(site, scoped));
  site.processor.Execute(&record, 0);
}

// The 1 is the number of arguments that follow the record, and it has to match what is passed.
void SubmitWord(CommandSite& site, int32_t code, bool scoped, uintptr_t value) {
  CmdRecord record = MakeCommand(code, Scope(site, scoped));
  site.processor.Execute(&record, 1, value);
}

// The four flags travel as four separate words in channel order, each widened to uintptr_t like
// the word in SubmitWord.
void SubmitFlags(CommandSite& site, int32_t code, const std::array<uint32_t, 4>& flags) {
  CmdRecord record = MakeCommand(code);
  site.processor.Execute(&record, 4, uintptr_t{flags[0]}, uintptr_t{flags[1]}, uintptr_t{flags[2]},
                         uintptr_t{flags[3]});
}

// A layer needs 32 bits per pixel: below that the user is asked first
// whether to convert, and may have answered for good.
constexpr UINT kConvertTo32Text = 5213;
constexpr UINT kProgramTitle = 5033;
constexpr uint32_t kYesNoCancelQuestion = 0x23;
constexpr uint32_t kConvertBoxId = 16400;
// The box's own flags, with the remembered answer offered and used.
constexpr uint32_t kConvertBoxFlags = 0x49 | 1 | 2;
constexpr int kAnswerYes = 6;

// Submits code 226 for a picture. Below 32 bits per pixel the user has to agree first; without a
// question box there is nobody to ask, so nothing is submitted.
void NewLayer(CommandSite& site) {
  if (!Met(site, Needs::Picture)) return;
  if (site.state.bitsPerPixel < 32) {
    if (site.question == nullptr) return;
    String text;
    String caption;
    text.LoadString(kConvertTo32Text);
    caption.LoadString(kProgramTitle);
    // Only Yes goes on to the record. No and Cancel both leave the document as it is.
    if (site.question->Ask(site.mainWindow, text, caption, kYesNoCancelQuestion, kConvertBoxId, kConvertBoxFlags) !=
        kAnswerYes) {
      return;
    }
  }
  // The argument is one above the current layer, so current layer 0 sends 1. Widening comes before
  // the addition, so where uintptr_t has 64 bits the sum cannot wrap.
  SubmitWord(site, 226, true, uintptr_t{site.currentLayer} + 1);
}

// Repeat n applies the n-th recent filter again with its own parameters on
// the window's selection, without a dialog.
constexpr uint32_t kRepeatFirstId = 16800;
constexpr uint32_t kRepeatLastId = 16999;

// Needs a window, a document and all three filter pointers of the site, since each is dereferenced
// below.
void RepeatFilter(CommandSite& site, uint32_t n) {
  if (!Met(site, Needs::Window) || !Met(site, Needs::Document) || site.recentFilters == nullptr ||
      site.toolHost == nullptr || site.capturedSelection == nullptr) {
    return;
  }
  // The id range has room for 200 entries, 16800 to 16999, while the list may hold fewer. This
  // check has to come before Entry is asked for the n-th one.
  if (n >= static_cast<uint32_t>(site.recentFilters->Count())) return;
  const RecentFilterEntry* entry = site.recentFilters->Entry(static_cast<int32_t>(n));
  // The name and both parameter sets are copied into locals, so ApplyFilter is given pointers to
  // these and not into the recent list. If either set cannot be copied, nothing is applied.
  const String name = entry->name;
  ParameterSet start;
  ParameterSet end;
  if (start.CopyFrom(entry->start) != kStatusOk || end.CopyFrom(entry->end) != kStatusOk) return;
  FrameLayerSelection selection;
  selection = *site.capturedSelection;
  RefPtr<ToolSet> tools(new ToolSet);
  // The tools are captured at the moment of the repeat, so the filter runs with the present tool
  // state and not with that of its earlier use.
  tools->Capture(*site.toolHost);
  ApplyFilter(site.processor, site.documentId, &name, entry->vary, &start, &end, &selection, tools.Get());
}

// Handles the ids that need more than a table row. It returns true for each id it knows, whether
// or not anything was submitted, and false lets the caller look elsewhere.
bool RunSpecial(CommandSite& site, uint32_t id) {
  if (id >= kRepeatFirstId && id <= kRepeatLastId) {
    RepeatFilter(site, id - kRepeatFirstId);
    return true;
  }
  const CommandContext& c = site.state;
  switch (id) {
    case 14012:
      NewLayer(site);
      return true;
    case 14966: case 14967: case 14968: case 14969: {
      if (!Met(site, Needs::PictureWindow)) return true;
      // The ids do not follow the channel order: 14966 is blue, 14967 red, 14968 green and 14969
      // alpha, so the channel is chosen by hand rather than by subtraction.
      const Channel channel = id == 14967 ? kRed : id == 14968 ? kGreen : id == 14966 ? kBlue : kAlpha;
      const bool alphaEditable = c.pixelFormat == 8 || c.pixelFormat == 9;
      SubmitFlags(site, 200, ToggleEditChannel(c.window.editChannels, channel, alphaEditable));
      return true;
    }
    case 14970:
      if (Met(site, Needs::PictureWindow)) SubmitFlags(site, 200, {1, 1, 1, 1});
      return true;
    case 14971: case 14972: case 14973:
      if (Met(site, Needs::PictureWindow)) {
        // These three ids are consecutive, so the offset is the channel's index: 14972 toggles
        // channel 1.
        SubmitFlags(site, 201, ToggleViewChannel(c.window.viewChannels, static_cast<Channel>(id - 14971)));
      }
      return true;
    case 14974:
      // Turns the three colours on and passes alpha's flag through unchanged.
      if (Met(site, Needs::PictureWindow)) SubmitFlags(site, 201, {1, 1, 1, c.window.viewChannels[kAlpha]});
      return true;
    case 14980:
      if (!Met(site, Needs::Window)) return true;
      SubmitWord(site, 179, false, Off(c.window.gridShown));
      // The redraw comes after the toggle has been submitted, and only a picture gets it; other
      // windows just receive the toggle.
      if (Met(site, Needs::Picture) && site.window != nullptr) site.window->Update(kGridChanged, kGridInvalid, 0);
      return true;
    case 14444: case 14445:
      if (!Met(site, Needs::Window)) return true;
      // Both rulers are set to the same state whatever they had before: 14444 shows them and 14445
      // hides them.
      SubmitWord(site, 182, false, id == 14444 ? 1 : 0);
      SubmitWord(site, 183, false, id == 14444 ? 1 : 0);
      return true;
    case 14182:
      if (Met(site, Needs::Window)) {
        CmdRecord record = MakeCommand(188);
        // The argument is a double, unlike the words of the other commands, so it has to stay
        // written as 1.0.
        site.processor.Execute(&record, 1, 1.0);
      }
      return true;
    case 15936:
      if (Met(site, Needs::PictureWindow)) {
        CmdRecord record = MakeCommand(315);
        // The same code as ids 15089 to 15091, here with the snapshot's own colour mode. Modes
        // above 2 are sent as 2, which keeps the argument within the range those rows use.
        site.processor.Execute(&record, 1, std::min<uint32_t>(c.colorMode, 2));
      }
      return true;
    case 17348:
      if (Met(site, Needs::AnimationWindow)) {
        // Works on a copy of the window's record and flips only enabled, so the frame counts and
        // opacity are sent back as they were.
        OnionSkinRecord toggled = c.window.onionSkin;
        toggled.enabled = toggled.enabled != 0 ? 0 : 1;
        SetOnionSkin(site.processor, &toggled);
      }
      return true;
    case 17347:
      if (Met(site, Needs::AnimationWindow)) SetOnionSkin(site.processor, &kOnionSettings);
      return true;
    case 17349: case 17350: case 17351: case 17352:
      // Named and on the variant menu, but they do nothing.
      return true;
    default:
      break;
  }
  // The dynamic layer lists: the item's offset is the layer's index.
  struct LayerList {
    uint32_t first;
    uint32_t last;
    int32_t code;
  };
  // Each range covers 101 ids, both ends included. Id 14330 lies in the first and submits code 237
  // with 14330 - 14327 = 3. Neighbouring ids such as 14326 and 14428 belong to kPlainRows, so the
  // bounds cannot be widened.
  for (const LayerList& list : {LayerList{14327, 14427, 237}, LayerList{14223, 14323, 244},
                                LayerList{14455, 14555, 245}}) {
    if (id >= list.first && id <= list.last) {
      if (Met(site, Needs::Document)) SubmitWord(site, list.code, true, uintptr_t{id - list.first});
      return true;
    }
  }
  return false;
}

}  // namespace

// Flips the channel only when another counted flag is set. With {1, 0, 0, 1} and channel 0, an
// alpha that is not editable does not count and the flags stay as they are; with editable alpha
// the result is {0, 0, 0, 1}.
std::array<uint32_t, 4> ToggleEditChannel(const std::array<uint32_t, 4>& flags, Channel channel, bool alphaEditable) {
  std::array<uint32_t, 4> counted = flags;
  if (!alphaEditable) counted[kAlpha] = 0;
  bool othersOff = true;
  for (uint32_t i = 0; i < 4; ++i) {
    if (i != channel && counted[i] != 0) othersOff = false;
  }
  // Starts from the flags passed in, not from the counted copy, so that alpha's stored flag
  // survives even where it did not count.
  std::array<uint32_t, 4> result = flags;
  if (!othersOff) result[channel] = flags[channel] != 0 ? 0 : 1;
  return result;
}

// Only the three colours are compared, so a visible alpha does not allow the last colour to go.
// Toggling channel 1 in {1, 1, 0, 1} gives {1, 0, 0, 1}; toggling channel 0 after that changes
// nothing.
std::array<uint32_t, 4> ToggleViewChannel(const std::array<uint32_t, 4>& flags, Channel channel) {
  std::array<uint32_t, 4> result = flags;
  if (channel == kAlpha) return result;
  bool otherColoursOff = true;
  for (uint32_t i = 0; i < 3; ++i) {
    if (i != channel && flags[i] != 0) otherColoursOff = false;
  }
  if (!otherColoursOff) result[channel] = flags[channel] != 0 ? 0 : 1;
  return result;
}

// With direction 0, left 4294967295 and 10 frames, the offset is -4294967295 and is clamped to
// -10.
int32_t LayerSlideOffset(uint32_t direction, uint32_t left, uint32_t right, int32_t frameCount) {
  int64_t offset = 0;
  if (direction == 0) offset = -int64_t{left};
  if (direction == 1) offset = int64_t{right};
  // A negative frame count becomes 0, because std::clamp requires its lower bound not to exceed
  // the upper one.
  const int64_t limit = std::max<int64_t>(frameCount, 0);
  return static_cast<int32_t>(std::clamp(offset, -limit, limit));
}

bool RunSubmittedCommand(CommandSite& site, uint32_t id) {
  for (const PlainRow& row : kPlainRows) {
    if (row.id != id) continue;
    if (Met(site, row.needs)) SubmitPlain(site, row.code, row.scoped);
    return true;
  }
  for (const WordRow& row : kWordRows) {
    if (row.id != id) continue;
    if (Met(site, row.needs)) SubmitWord(site, row.code, row.scoped, row.value(site));
    return true;
  }
  for (const ChoiceRow& row : kChoiceRows) {
    if (row.id != id) continue;
    if (Met(site, Needs::PictureWindow)) {
      CmdRecord record = MakeCommand(row.code);
      site.processor.Execute(&record, 1, row.value);
    }
    return true;
  }
  for (const BrushStep& step : kBrushSteps) {
    if (step.id != id) continue;
    // No need is checked here: the brush steps are submitted even without a document or window.
    ChangeBrushSize(site.processor, step.dx, step.dy);
    return true;
  }
  // Reached only when no table holds the id.
  return RunSpecial(site, id);
}
