// Which frames and layers of a document a command applies to, and which
// frame and layer are current. A small value object, copied freely.
#pragma once

#include <cstdint>

#include "framework/core/base/Array.h"
#include "framework/core/base/RefObject.h"
#include "imaging/document/SortedIndexArray.h"

class FrameLayerSelection : public RefObject {
 public:
  FrameLayerSelection() = default;
  FrameLayerSelection& operator=(const FrameLayerSelection& other);
  virtual void Clear();

  void AssignLayers(const FrameLayerSelection& other) { m_layers = other.m_layers; }
  void AssignFrames(const FrameLayerSelection& other) { m_frames = other.m_frames; }
  Status AddLayer(uint32_t index) { return m_layers.Add(index); }
  Status AddFrame(uint32_t index) { return m_frames.Add(index); }
  Status AddLayerRange(uint32_t first, uint32_t last) { return m_layers.AddRange(first, last); }
  Status AddFrameRange(uint32_t first, uint32_t last) { return m_frames.AddRange(first, last); }
  Status IndexOfFrame(uint32_t frame, int32_t* position) const { return m_frames.IndexOf(frame, position); }
  Status IndexOfLayer(uint32_t layer, int32_t* position) const { return m_layers.IndexOf(layer, position); }
  // The first selected frame >= frame (backward: the last <= frame); with
  // wrap the first (last) selected one when none is found; else 0x40002.
  Status NearestFrame(uint32_t frame, bool wrap, uint32_t* found, bool backward) const;
  Status CopyFramesTo(U32Array& array) const;
  Status CopyLayersTo(U32Array& array) const;
  // 1 when entries were removed.
  int32_t TruncateFrames(int32_t n);
  // 1 for one run of consecutive frames (a single frame counts); 0 when empty or gapped.
  int32_t FramesContiguous() const;

  const SortedIndexArray& Layers() const { return m_layers; }
  const SortedIndexArray& Frames() const { return m_frames; }
  int32_t CurrentLayer() const { return m_currentLayer; }
  int32_t CurrentFrame() const { return m_currentFrame; }
  void SetCurrentLayer(int32_t layer) { m_currentLayer = layer; }
  void SetCurrentFrame(int32_t frame) { m_currentFrame = frame; }

 private:
  SortedIndexArray m_layers;
  SortedIndexArray m_frames;
  int32_t m_currentLayer = 0;
  int32_t m_currentFrame = 0;
};
