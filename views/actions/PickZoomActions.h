// What a pick or zoom click does: the action its binding table gives for the
// button and keys, the action carried out on the main frame's colours or its
// active picture window, the context-menu commands that name an action, and
// the hint texts the tools show.
#pragma once

#include <cstdint>

#include "app/preferences/PreferenceRecords.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "imaging/pixels/ColorValue.h"

// Colour-pick actions.
constexpr int32_t kPickOutline = 0, kPickFill = 1, kPickBackground = 2, kPickCurrent = 3, kPickNext = 4,
                  kPickPrevious = 5;
// Zoom actions.
constexpr int32_t kZoomActionIn = 0, kZoomActionOut = 1, kZoomActionOne = 2, kZoomActionFit = 3,
                  kZoomActionSelection = 4;

int32_t FindColorPickAction(const PickColorTable& table, uint32_t message, uint32_t modifiers);
int32_t FindZoomAction(const ZoomActionTable& table, uint32_t message, uint32_t modifiers);

// -1 does nothing; 0x30002 for an action that does not exist.
Status DoColorPickAction(int32_t action, const ColorValue& color);
// Commands 17019 to 17024; false for any other id.
bool DoColorPickCommand(uint32_t command, const ColorValue& color);
// Needs an active picture window with a canvas, else 0x40002. The point is
// the image point (rows from the top) the zoom keeps in place.
Status DoZoomAction(int32_t action, int32_t x, int32_t y);
// Commands 17326 to 17330; false for any other id.
bool DoZoomCommand(uint32_t command, int32_t x, int32_t y);

Status ColorPickHint(String& text, const PickColorTable& table);
Status ZoomHint(String& text, const ZoomActionTable& table);
