// One layer of a document's content: a cell per frame and its attributes.
#pragma once

#include <vector>

#include "imaging/buffers/BufferHandle.h"
#include "imaging/document/LayerRecord.h"

struct DocLayer {
  std::vector<BufferHandle> cells;
  LayerRecord record;
};
