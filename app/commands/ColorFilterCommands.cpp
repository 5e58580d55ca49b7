/*
 * Maps four menu items to two frame calls: clearing takes true for the outline and false for the
 * fill, the solid filter takes a target code.
 */
#include "app/commands/ColorFilterCommands.h"

#include "app/frame/AnimFrame.h"

void OnColorSetOutlineToNone(AnimFrame& frame) { frame.ClearOutlineFillFilter(true); }

void OnColorSetOutlineToSolidColor(AnimFrame& frame) { frame.SelectSolidFilter(CurrentColors::kOutline); }

void OnColorSetFillToNone(AnimFrame& frame) { frame.ClearOutlineFillFilter(false); }

void OnColorSetFillToSolidColor(AnimFrame& frame) { frame.SelectSolidFilter(CurrentColors::kFill); }
