/*
 * Holds one frame pointer, without ownership, for later callers.
 */
#include "pluginhost/ui/colors/UiFrame.h"

namespace {

UiFrame* g_frame = nullptr;

}  // namespace

void SetUiFrame(UiFrame* frame) { g_frame = frame; }

UiFrame* GetUiFrame() { return g_frame; }
