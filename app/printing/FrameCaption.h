// The caption printed under a frame of an animation: its number from 1, its
// name and its delay in the preferred time format.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"

void FrameCaption(const DocData& content, int64_t frame, String& out);
