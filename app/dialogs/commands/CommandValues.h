// What the command dialogs work out from their records: the new delay of a
// frame, the largest grid offset, the characters a frame name may hold and the
// frame Go To goes to.
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"

constexpr int64_t kShortestFrameDelay = 1000000;

// By the record's mode; decreasing and scaling never go below 1 ms.
int64_t NewFrameDelay(const FrameDelayRecord& record, int64_t current);

// An offset lies within one spacing and within the image: 0 to
// min(spacing, image size) - 1 pixels.
int32_t LargestGridOffset(int32_t spacing, int32_t imageSize);

// The characters the frame name field refuses as they are typed.
constexpr char kFrameNameRefused[] = "\\/:\"|*?\n\r\t><&";
// The field keeps 39 characters, so the stored name keeps its zero.
constexpr uint32_t kFrameNameLength = FrameNameRecord::kNameBytes - 1;
bool IsFrameNameCharacter(char c);

// The 0-based frame of a 1-based record frame held to 1 .. frame count.
uint32_t GotoFrameIndex(const GotoRecord& record, uint32_t frameCount);
