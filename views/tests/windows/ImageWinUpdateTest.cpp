/*
 * Checks how three bit masks (what changed, what is invalid, what to repaint now) turn into calls
 * on the parts of an image window, without creating one. The recording parts answer the questions
 * about what exists and append a word per call to a log, so one string comparison covers which
 * calls are made, their arguments and their order. Changes are handled first, then invalidations,
 * then immediate repaints, so that a repaint finds everything already marked.
 */
#include "views/windows/ImageWinUpdate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes down every call, so a case shows the order too.
class RecordingParts : public ImageWinParts {
 public:
  bool HasReel() const override { return reel; }
  bool HasCanvas() const override { return canvas; }
  bool HasStrip() const override { return strip; }
  bool IsPlaying() const override { return playing; }
  bool DocumentHasSelection() const override { return selection; }
  void RelayoutReel() override { log += "reel-layout "; }
  void RecomputeCanvas() override { log += "canvas-zoom "; }
  void RefreshReel(bool allStale) override { log += allStale ? "reel-stale " : "reel-items "; }
  void RefreshStrip(bool full) override { log += full ? "strip-full " : "strip-position "; }
  void InvalidateBox(uint32_t box) override { log += "box" + std::to_string(box) + " "; }
  void InvalidateCanvas(bool trackerOnly) override { log += trackerOnly ? "canvas-tracker " : "canvas "; }
  void InvalidateRuler(bool vertical) override { log += vertical ? "vruler " : "hruler "; }
  void ShowCurrentFrameInReel(uint32_t flags) override { log += "reel-current" + std::to_string(flags) + " "; }
  void RepaintContainer() override { log += "now-container "; }
  void RepaintCanvas() override { log += "now-canvas "; }
  void RepaintRuler(bool vertical) override { log += vertical ? "now-vruler " : "now-hruler "; }
  void RepaintStrip() override { log += "now-strip "; }

  // The default is a window with all its parts, not playing and without a selection; a case
  // switches off or on what it is about.
  bool reel = true, canvas = true, strip = true, playing = false, selection = false;
  // Each entry ends in a space, so the expected strings do too.
  std::string log;
};

}  // namespace

TEST(ImageWinUpdate, MasksBecomeCallsInOrder) {
  struct Case {
    const char* what;
    uint32_t changed, invalid, now;
    bool reel, playing, selection;
    const char* log;
  };
  // Bits can be read off by comparing rows. In the zoom change, 0x180 is 0x100, which recomputes
  // the canvas, plus 0x80, which refreshes the whole strip. Adding 0x200 to 0x40 makes the reel's
  // pictures stale instead of just refilling its items. In the invalid mask 8 is the canvas, but
  // with 0x8000 it shrinks to the tracker, and to nothing without a selection. 0x40 is the current
  // reel cell, left out during playback or when a refill covers it.
  const Case cases[] = {
      {"redraw all", 0, 0xff, 0xff, true, false, false,
       "box1 box2 box4 canvas hruler vruler reel-current3 now-container now-canvas now-hruler now-vruler now-strip "},
      {"zoom change", 0x180, 0x3f, 8, false, false, false,
       "canvas-zoom strip-full box1 box2 box4 canvas hruler vruler now-canvas "},
      {"frame change", 0, 8, 0x48, true, false, false, "canvas now-canvas "},
      {"reel frame chosen", 0x80, 0x88, 0x80, true, false, false, "strip-full canvas now-strip "},
      {"stroke while playing", 0, 0x2040, 0, true, true, false, ""},
      {"stroke after playback", 0, 0x2040, 0, true, false, false, "reel-current17 "},
      {"reel refill drops its invalidation", 0x40, 0x48, 0x48, true, false, false, "reel-items canvas now-canvas "},
      {"thumbnails", 0x240, 0, 0, true, false, false, "reel-stale "},
      {"selection on another layer", 0, 0x8008, 0, true, false, true, "canvas-tracker "},
      {"no selection, no tracker area", 0, 0x8008, 0, true, false, false, ""},
      {"position pane only", 0x1000, 0, 0, true, false, false, "strip-position "},
      {"full strip wins", 0x1080, 0, 0, true, false, false, "strip-full "},
      {"preference refresh", 0x4000, 0, 0, true, false, false, "reel-layout "},
      {"grid changed", 0x80, 0xc8, 0, true, false, false, "strip-full canvas reel-current1 "},
      {"no reel", 0x4040, 0x40, 0x40, false, false, false, ""},
      {"selection follows, no scroll", 0xc00, 0x40, 0, true, false, false, "reel-current8 "},
  };
  for (const Case& c : cases) {
    RecordingParts parts;
    parts.reel = c.reel;
    parts.playing = c.playing;
    parts.selection = c.selection;
    UpdateImageWin(parts, c.changed, c.invalid, c.now);
    EXPECT_EQ(parts.log, c.log) << c.what;
  }
}

TEST(ImageWinUpdate, MissingPartsAreLeftAlone) {
  RecordingParts parts;
  parts.reel = parts.canvas = parts.strip = false;
  UpdateImageWin(parts, 0xffff, 0xffff, 0xffff);
  // Missing parts silence the changes and the canvas and reel invalidations, but not the immediate
  // repaints: now-canvas and now-strip still arrive, so an implementation of the parts has to cope
  // with them itself.
  EXPECT_EQ(parts.log, "box1 box2 box4 hruler vruler now-container now-canvas now-hruler now-vruler now-strip ");
}
