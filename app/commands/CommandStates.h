// The enable and check state of every command of the program, worked out
// from one snapshot of the active document, its window and the frame, so
// menus, toolbars and shortcuts all see the same answer.
#pragma once

#include <array>
#include <cstdint>

#include "app/preferences/PreferenceRecords.h"

// State word: bit 0 enabled, bit 1 checked, bit 30 radio mark; no answer
// leaves the item as it is (and lets the option binding answer).
constexpr int32_t kStateEnabled = 1;
constexpr int32_t kStateChecked = 2;
constexpr int32_t kStateRadio = 0x40000000;
constexpr int32_t kStateNoAnswer = static_cast<int32_t>(0x80000000u);

enum Channel : uint32_t { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

// What the active window shows of its document.
struct WindowState {
  bool gridShown = false;
  bool snapToGrid = false;
  bool caretShown = false;
  bool horzRuler = false;
  bool vertRuler = false;
  bool hasReel = false;
  bool reelShown = false;
  bool statusStrip = false;
  bool loop = false;
  bool onionSkinning = false;
  OnionSkinRecord onionSkin{};
  bool selectionOutlineShown = true;
  bool grabActive = false;
  uint32_t handleMode = 0;
  uint32_t multiFrameDraw = 0;
  double zoom = 1.0;
  // The client area is smaller than the zoomed image on either axis.
  bool showsPartOfImage = false;
  std::array<uint32_t, 4> editChannels{1, 1, 1, 1};
  std::array<uint32_t, 4> viewChannels{1, 1, 1, 1};
  int32_t reelSelectedFrames = 0;
  // The reel can form a transition range from its selection.
  bool transitionRange = false;
};

struct CommandContext {
  bool closePending = false;
  bool hasDocument = false;
  uint32_t kind = 0;  // 1 bitmap, 2 animation, others not pictures
  bool busy = false;
  bool modified = false;
  bool anyModified = false;
  bool undoText = false;
  bool redoText = false;
  bool undoDisabled = false;
  bool clipboardHasDib = false;
  bool helpAvailable = false;
  uint32_t pixelFormat = 0;
  uint32_t bitsPerPixel = 0;
  bool hasSelection = false;
  bool selectionHasMask = false;
  bool selectionTransformPending = false;
  int32_t layerCount = 0;
  int32_t shownLayerCount = 0;
  bool currentLayerExclusive = false;
  // The Layers panel's list: rows selected, and whether it shows the active window.
  int32_t panelSelectedLayers = 0;
  bool panelShowsActiveWindow = false;
  int32_t frameCount = 0;
  int32_t recentFilters = 0;
  bool hasWindow = false;
  WindowState window;
  // The dock panels' visibility, by command id 14998 + n (15011 is the Swatches).
  std::array<bool, 14> pageVisible{};
  // Preferences.
  bool undoEnabled = true;
  bool antialias = false;
  bool eraserMode = false;
  bool autoSelectLastDrawn = false;
  bool useSelectionBrush = false;
  bool selectionAntialias = false;
  bool selectionGrabShown = false;
  // The current colour of the colour panel: 0 outline, 1 fill, 2 background.
  uint32_t colorMode = 0;
};

// The state word of the command, or kStateNoAnswer for an id the table does
// not name.
int32_t CommandState(const CommandContext& context, uint32_t id);
