// The Current Colors bar's menu items: no outline or fill filter, or the
// solid colour filter, for the outline or the fill.
#pragma once

class AnimFrame;

void OnColorSetOutlineToNone(AnimFrame& frame);
void OnColorSetOutlineToSolidColor(AnimFrame& frame);
void OnColorSetFillToNone(AnimFrame& frame);
void OnColorSetFillToSolidColor(AnimFrame& frame);
