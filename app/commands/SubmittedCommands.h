// The commands that only submit records: the toggles, layer, frame,
// transport, selection, view and window commands. Each reads the snapshot of
// the active document and window and hands its records to the command
// processor; a command whose document or window is missing does nothing.
#pragma once

#include <array>
#include <cstdint>

#include "app/commands/CommandStates.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/progress/ProgressFrame.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/actions/RecentFilters.h"

// What a submitting command works on: the processor, the snapshot of the
// active document and window, and the active document's id.
struct CommandSite {
  DocCommandProcessor& processor;
  const CommandContext& state;
  int32_t documentId = -1;
  // The active window's current layer.
  uint32_t currentLayer = 0;
  // The active window, null when none; its redraws follow the grid toggles.
  OpWindow* window = nullptr;
  // Asks the questions of the commands (a new layer in a document below 32
  // bits per pixel) over the main window; without one they are not asked
  // and the command does nothing.
  QuestionBox* question = nullptr;
  HWND mainWindow{};
  // What the filter commands need: the recent filters, the host the tool
  // set of each application is captured from, and the active window's
  // captured frame and layer selection.
  const RecentFilters* recentFilters = nullptr;
  ToolSetHost* toolHost = nullptr;
  const FrameLayerSelection* capturedSelection = nullptr;
};

// Runs the command when it is one of these; false for any other id.
bool RunSubmittedCommand(CommandSite& site, uint32_t id);

// The four flags after a channel toggle. An edit toggle leaves its channel on
// when it is the only one edited (alpha counting only in a format that edits
// alpha); a view toggle leaves a colour channel on when it is the only colour
// shown, and never changes alpha.
std::array<uint32_t, 4> ToggleEditChannel(const std::array<uint32_t, 4>& flags, Channel channel, bool alphaEditable);
std::array<uint32_t, 4> ToggleViewChannel(const std::array<uint32_t, 4>& flags, Channel channel);

// The frame offset of Slide Layers: direction 0 slides left by `left`, 1
// right by `right`, anything else by 0; computed in 64 bits and kept within
// the frame count, so an amount of up to 2^32 - 1 never wraps into the
// other direction.
int32_t LayerSlideOffset(uint32_t direction, uint32_t left, uint32_t right, int32_t frameCount);
