// Image > Resize: the Resize dialog on the active picture window's content,
// then the change of the image's dimensions or its stretch to the new size.
#pragma once

#include <cstdint>

#include "app/dialogs/document/ResizeRecords.h"
#include "app/dialogs/document/ResizePage.h"
#include "imaging/document/DocData.h"

// What the dialog starts from: the content's size, resolution and depth.
ResizeSource ResizeSourceOf(const DocData& content);

// The command the dialog's choice submits: 202 changes the dimensions with
// the first page's anchor, 206 stretches with the second page's resampling;
// false for another method, which submits nothing.
struct ResizeCall {
  int32_t code = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  double resolution = 0;
  uint32_t last = 0;
};
bool ResizeCallOf(const DlgSizeRecord& record, ResizeCall& call);

class AnimFrame;
void OnImageResize(AnimFrame& frame);
