// The handlers of the commands that change the image's size or colour depth:
// each builds its parameter record and submits its operation.
#pragma once

#include "operations/base/OpDocument.h"
#include "operations/params/ImageParams.h"

class DocCommandProcessor;
class DocOpSubmitter;

void InstallImageCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);

// The part of a width x height image the view area shows, in top-down rows
// as the crop record places it; each side keeps at least one pixel.
void CropToViewArea(const ViewArea& area, uint32_t width, uint32_t height, ImageSizeParams& record);
