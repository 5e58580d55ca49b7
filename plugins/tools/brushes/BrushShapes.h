// The round and rectangular tip masks: a falloff from the centre by
// hardness, scaled by opacity, thinned by density.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ParamValue.h"

// The shape value 0..65535 at normalised distance m (1 at the edge).
uint32_t BrushFalloff(double m, double hardness);
void GenerateRoundTip(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels);
void GenerateRectangleTip(const ParamValue* params, int32_t width, int32_t height, uint16_t* pixels);
