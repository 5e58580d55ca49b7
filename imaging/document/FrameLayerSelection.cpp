/*
 * Copies, searches and trims the selected frame and layer lists. The searches and the test for a
 * contiguous run read the lists directly and rely on their ascending order.
 */
#include "imaging/document/FrameLayerSelection.h"

namespace {

Status CopyIndices(const SortedIndexArray& list, U32Array& array) {
  array.Clear();
  for (uint32_t index : list.Items()) {
    array.Add(index);
  }
  return kStatusOk;
}

}  // namespace

// Copies the selection only; the RefObject base is not assigned.
FrameLayerSelection& FrameLayerSelection::operator=(const FrameLayerSelection& other) {
  m_layers = other.m_layers;
  m_frames = other.m_frames;
  m_currentLayer = other.m_currentLayer;
  m_currentFrame = other.m_currentFrame;
  return *this;
}

// Empties both lists but keeps the current layer and frame.
void FrameLayerSelection::Clear() {
  m_layers.Clear();
  m_frames.Clear();
}

// With frames 2, 5 and 9 selected, 6 finds 9 forward and 5 backward; 10 forward finds 2 with wrap
// and fails without it.
Status FrameLayerSelection::NearestFrame(uint32_t frame, bool wrap, uint32_t* found, bool backward) const {
  const auto& items = m_frames.Items();
  if (items.empty()) {
    return kStatusFailed;
  }
  if (!backward) {
    for (uint32_t f : items) {
      if (f >= frame) {
        *found = f;
        return kStatusOk;
      }
    }
    if (!wrap) {
      return kStatusFailed;
    }
    *found = items.front();
    return kStatusOk;
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (*it <= frame) {
      *found = *it;
      return kStatusOk;
    }
  }
  if (!wrap) {
    return kStatusFailed;
  }
  *found = items.back();
  return kStatusOk;
}

Status FrameLayerSelection::CopyFramesTo(U32Array& array) const {
  return CopyIndices(m_frames, array);
}

Status FrameLayerSelection::CopyLayersTo(U32Array& array) const {
  return CopyIndices(m_layers, array);
}

// A negative n, or one not below the count, changes nothing.
int32_t FrameLayerSelection::TruncateFrames(int32_t n) {
  if (n < 0 || m_frames.Count() <= n) {
    return 0;
  }
  m_frames.Truncate(static_cast<size_t>(n));
  return 1;
}

int32_t FrameLayerSelection::FramesContiguous() const {
  const auto& items = m_frames.Items();
  if (items.empty()) {
    return 0;
  }
  // Holds for ascending entries without duplicates: 4, 5, 6 span 2 with 3 entries, while 4, 6 span
  // 2 with only 2.
  return items.back() - items.front() == items.size() - 1 ? 1 : 0;
}
