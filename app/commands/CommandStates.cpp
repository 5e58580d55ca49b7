/*
 * Answers whether a command is enabled, checked or radio-marked, from the snapshot alone and
 * without changing anything. CommandState first reduces the snapshot to a few shared conditions,
 * then offers the id to the family functions in turn until one gives an answer. A family that does
 * not know the id gives kStateNoAnswer, which is different from 0, the answer for a known item
 * that is greyed and unchecked.
 */
#include "app/commands/CommandStates.h"

namespace {

constexpr uint32_t kColourDepthIds = 14150;
// Indexed by the id's distance from 14150: 14154 is index 4, so 24 bits per pixel.
constexpr std::array<uint32_t, 7> kColourDepths = {1, 4, 8, 16, 24, 32, 64};
constexpr double kLargestZoom = 64.0;
constexpr double kSmallestZoom = 0.05;

// The two bits are independent, so a greyed item can still show its check.
int32_t Enabled(bool enabled, bool checked = false) {
  return (enabled ? kStateEnabled : 0) | (checked ? kStateChecked : 0);
}

bool InRange(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// The conditions every row is written in.
struct Conditions {
  // Pictures are kinds 1 and 2, and the selection conditions build on that: a document of another
  // kind has neither S nor M, whatever the snapshot says of its selection. A picture in pixel
  // format 7 has the colour channels but no alpha, while formats 8 and 9 have both.
  explicit Conditions(const CommandContext& c)
      : D(c.hasDocument),
        P(D && (c.kind == 1 || c.kind == 2)),
        A(D && c.kind == 2),
        B(D && c.kind == 1),
        I(D && !c.busy),
        W(c.hasWindow),
        S(P && c.hasSelection),
        M(S && c.selectionHasMask),
        colourFormat(P && c.pixelFormat >= 6 && c.pixelFormat <= 9),
        alphaFormat(P && (c.pixelFormat == 8 || c.pixelFormat == 9)) {}
  bool D, P, A, B, I, W, S, M, colourFormat, alphaFormat;
};

// A channel item: its flag when the format has the channel, else checked and greyed.
int32_t ChannelState(bool formatHasChannel, uint32_t flag) {
  return formatHasChannel ? Enabled(true, flag != 0) : kStateChecked;
}

// Most document commands here use I, which is false while the document is busy. Opening and
// creating files need no document, and 14173 needs only an image on the clipboard.
int32_t FileAndEditState(const CommandContext& c, const Conditions& k, uint32_t id) {
  switch (id) {
    case 57600: case 57601: case 57665: return kStateEnabled;
    case 57602: return Enabled(k.D);
    case 57603: return Enabled(k.I && c.modified);
    case 57604: case 57606: return Enabled(k.I);
    case 57605: case 57607: return Enabled(k.P && k.I);
    case 57613: return Enabled(k.I && c.anyModified);
    case 14975: case 14976: return Enabled(k.I && k.W && k.A);
    case 57643: return Enabled(k.I && c.undoText);
    case 57644: return Enabled(k.I && c.redoText);
    case 57635: case 57634: case 57632: return Enabled(k.I);
    case 57637: return Enabled(k.I && c.clipboardHasDib);
    case 14173: return Enabled(c.clipboardHasDib);
    case 14182: case 14188: case 14190: case 14192: case 14194: return Enabled(k.I);
    // These five show a preference as their check, which stays visible when the item is greyed for
    // want of a picture.
    case 14558: return Enabled(k.P, c.antialias);
    case 15009: return Enabled(k.P, c.eraserMode);
    case 15007: return Enabled(k.P, c.autoSelectLastDrawn);
    case 15006: return Enabled(k.P, c.useSelectionBrush);
    case 15028: return Enabled(k.P, c.selectionAntialias);
    case 14967: return ChannelState(k.colourFormat, c.window.editChannels[kRed]);
    case 14968: return ChannelState(k.colourFormat, c.window.editChannels[kGreen]);
    case 14966: return ChannelState(k.colourFormat, c.window.editChannels[kBlue]);
    case 14969: return ChannelState(k.alphaFormat, c.window.editChannels[kAlpha]);
    case 14970: return Enabled(k.colourFormat);
    // The check means that undo is off. With undo off in the preferences the item is checked and
    // greyed, whatever the document's own setting.
    case 14178: return c.undoEnabled ? Enabled(k.D, c.undoDisabled) : kStateChecked;
    default: return kStateNoAnswer;
  }
}

int32_t ViewState(const CommandContext& c, const Conditions& k, uint32_t id) {
  const WindowState& w = c.window;
  switch (id) {
    case 14980: return Enabled(k.I, w.gridShown);
    case 14982: return Enabled(k.I, w.snapToGrid);
    case 14981: return Enabled(k.I);
    case 14210:
      if (!k.D) return 0;
      // A picture greys the caret item while a grab is active; another kind of document greys it
      // only while busy.
      return Enabled(k.P ? !w.grabActive : k.I, w.caretShown);
    case 14442: return Enabled(k.I, w.horzRuler);
    case 14443: return Enabled(k.I, w.vertRuler);
    // This is greyed once both rulers show and the next once neither does; with one ruler showing,
    // both items are enabled.
    case 14444: return Enabled(k.I && !(w.horzRuler && w.vertRuler));
    case 14445: return Enabled(k.I && (w.horzRuler || w.vertRuler));
    // Outside an animation the answer is a plain 0, so a reelShown left true gives no check.
    case 14441: return k.A ? Enabled(k.I, w.reelShown) : 0;
    case 14446: return Enabled(k.I, w.statusStrip);
    case 14971: return ChannelState(k.colourFormat, w.viewChannels[kRed]);
    case 14972: return ChannelState(k.colourFormat, w.viewChannels[kGreen]);
    case 14973: return ChannelState(k.colourFormat, w.viewChannels[kBlue]);
    case 14974: return Enabled(k.colourFormat);
    case 14183: case 17328: return Enabled(k.S);
    // The limits are exclusive: at a zoom of exactly 64 this item greys, and at exactly 0.05 the
    // next one does.
    case 14184: case 17326: return Enabled(k.W && k.P && w.zoom < kLargestZoom);
    case 14185: case 17327: return Enabled(k.W && k.P && w.zoom > kSmallestZoom);
    case 14440: case 17329: case 17330: return Enabled(k.I);
    default: break;
  }
  // The id's distance from 14998 indexes pageVisible: 15003 gives 5 and 15011 gives 13, the last
  // of its 14 entries. A new page id beyond that needs a larger array. No document is required.
  if (InRange(id, 14998, 15003) || id == 15005 || id == 15011) return Enabled(true, c.pageVisible[id - 14998]);
  return kStateNoAnswer;
}

int32_t ImageAndLayerState(const CommandContext& c, const Conditions& k, uint32_t id) {
  const bool layers = k.P && k.I;
  switch (id) {
    case 14196: return Enabled(k.I && k.S);
    case 14197: return Enabled(k.W && c.window.showsPartOfImage);
    case 14208: return Enabled(k.I);
    case 14012: case 14013: case 14221: case 14222: case 14325: case 14326: case 14216: case 14217: case 17003:
    case 17004:
      return Enabled(layers);
    case 14212: case 14213: case 14214: case 14215: case 14218: return Enabled(layers && c.layerCount >= 2);
    case 17005: return Enabled(layers && c.layerCount >= 2 && c.panelSelectedLayers >= 1);
    // This and 14453 split on the same flag, so at most one of the two is enabled at a time.
    case 14556: return Enabled(layers && !c.currentLayerExclusive);
    case 14453: return Enabled(layers && c.currentLayerExclusive);
    case 14219: return Enabled(layers && c.shownLayerCount >= 2);
    case 14220: return Enabled(k.I && c.panelShowsActiveWindow && c.panelSelectedLayers >= 2);
    default: break;
  }
  if (InRange(id, kColourDepthIds, kColourDepthIds + 6)) {
    if (!layers) return 0;
    // The picture's present depth is checked but not enabled, so it cannot be chosen again. At 24
    // bits, 14154 answers checked with the radio mark and the other six answer enabled with it.
    return c.bitsPerPixel == kColourDepths[id - kColourDepthIds] ? kStateChecked | kStateRadio
                                                                  : kStateEnabled | kStateRadio;
  }
  if (InRange(id, 16000, 16799)) return Enabled(layers);
  if (InRange(id, 16800, 16999)) return Enabled(layers && c.recentFilters > 0);
  return kStateNoAnswer;
}

int32_t SelectionState(const CommandContext& c, const Conditions& k, uint32_t id) {
  const WindowState& w = c.window;
  switch (id) {
    case 14428: case 14430: case 17350: case 17351: return Enabled(k.I);
    case 14429: case 14961: case 17349: case 17352: return Enabled(k.S && k.I);
    // This wants a selection without a mask and 17339 one with a mask. M already implies S, so
    // 17339 need not test it.
    case 17340: return Enabled(k.S && k.I && !k.M);
    case 17339: return Enabled(k.M && k.I);
    case 15937: return Enabled(k.S && k.I && c.selectionTransformPending);
    case 14992: return k.S ? Enabled(k.I, c.selectionGrabShown) : 0;
    // The check is inverted: it shows while the selection outline is hidden.
    case 14431: return Enabled(k.S, !w.selectionOutlineShown);
    // The radio bit is added outside Enabled so that the item keeps its radio style when it is
    // greyed.
    case 15934: return Enabled(k.P && w.grabActive, w.handleMode == 0) | kStateRadio;
    case 15935: return Enabled(k.P && w.grabActive, w.handleMode == 1) | kStateRadio;
    case 15089: case 15090: case 15091: case 15936: return Enabled(k.P && !w.grabActive && w.caretShown);
    default: break;
  }
  if (InRange(id, 17355, 17455)) return Enabled(k.S && k.I);
  return kStateNoAnswer;
}

// Rows that use frames grey while the document is busy; those that test only k.A, such as 14171
// and 14172, stay enabled then.
int32_t AnimationState(const CommandContext& c, const Conditions& k, uint32_t id) {
  const WindowState& w = c.window;
  const bool frames = k.I && k.A;
  switch (id) {
    case 14157: case 14448: case 14449: return Enabled(frames);
    case 14158: return Enabled(frames && c.frameCount > 1);
    case 14450: return Enabled(frames && c.frameCount >= 2 && w.reelSelectedFrames >= 1);
    case 17456: return Enabled(frames && c.frameCount >= 2);
    case 14171: return Enabled(k.A, w.loop);
    case 14172: return Enabled(k.A);
    case 14557: case 14993: return Enabled(frames && c.frameCount >= 1);
    // Exactly one selected frame greys this item, while none or several leave it enabled.
    case 14447: return Enabled(frames && c.frameCount >= 2 && w.reelSelectedFrames != 1);
    case 14977: return Enabled(frames && c.frameCount >= 2 && w.reelSelectedFrames >= 2);
    case 14161: return Enabled(frames && k.W && w.hasReel && w.transitionRange);
    case 14162: return Enabled(k.B && k.W);
    // The modes do not follow the id order: 14199 is mode 0, 14198 mode 1 and 14200 mode 2.
    case 14199: return Enabled(k.A && k.W, w.multiFrameDraw == 0) | kStateRadio;
    case 14198: return Enabled(k.A && k.W, w.multiFrameDraw == 1) | kStateRadio;
    case 14200: return Enabled(k.A && k.W, w.multiFrameDraw == 2) | kStateRadio;
    case 17347: return Enabled(k.A && k.W && w.hasReel);
    case 17348: return Enabled(k.A && k.W && w.hasReel, w.onionSkinning);
    default: break;
  }
  if (InRange(id, 14163, 14169)) return Enabled(k.A);
  return kStateNoAnswer;
}

int32_t WindowAndHelpState(const CommandContext& c, const Conditions& k, uint32_t id) {
  if (InRange(id, 57648, 57652) || InRange(id, 17336, 17338)) return Enabled(k.D);
  switch (id) {
    case 14962: case 15092: case 15098: return Enabled(c.helpAvailable);
    case 15093: case 15094: case 15096: case 15097: case 15905: case 17464: return kStateEnabled;
    case 14027: case 14028: return Enabled(k.I);
    default: break;
  }
  if (InRange(id, 17342, 17346) || InRange(id, 14017, 14026)) return kStateEnabled;
  return kStateNoAnswer;
}

}  // namespace

// The first family to answer wins, so an id listed in two of them takes the earlier one's state.
int32_t CommandState(const CommandContext& context, uint32_t id) {
  // A pending close answers 0 for every id, even one the families do not know, so no option
  // binding is asked either.
  if (context.closePending) return 0;
  const Conditions conditions(context);
  for (auto family : {FileAndEditState, ViewState, ImageAndLayerState, SelectionState, AnimationState,
                      WindowAndHelpState}) {
    const int32_t state = family(context, conditions, id);
    if (state != kStateNoAnswer) return state;
  }
  return kStateNoAnswer;
}
