// The records of the selection operations: transforms, feathering, the
// clipboard, and storing and loading a selection.
#pragma once

#include <cstdint>

#include "framework/core/base/Matrix2D.h"
#include "framework/core/base/String.h"
#include "imaging/document/OpParams.h"
#include "imaging/pixels/ColorValue.h"

class ClearTransformParams : public OpParams {};

class SaveSelectionParams : public OpParams {
 public:
  // A file name, or the name of a slot in the document.
  String name;
  // Above 0 writes a file, 0 stores the selection in the document.
  uint32_t toFile = 0;
};

class LoadSelectionParams : public OpParams {
 public:
  String name;
  // Above 0 reads a file, 0 recalls a stored selection.
  uint32_t fromFile = 0;
  uint32_t option = 0;
};

// The selection transform tracker's record, which the views fill while the
// user drags a handle. Assignment copies it field by field.
struct SelTransformState {
  PointD corners[4] = {};
  uint32_t mode = 0;
  Matrix2D transform;
  // Where a moved selection is placed.
  PointD target = {};
};

class SelTransformParams : public OpParams {
 public:
  // 1 lifts the selected pixels before the transform, 0 drops a floating selection into its layer.
  uint32_t floatFlag = 0;
  SelTransformState state;
  // The colour of the hole that lifted pixels leave.
  ColorValue fill;
};

class FeatherParams : public OpParams {
 public:
  int32_t amount = 0;
};

class ColorParams : public OpParams {
 public:
  // What fills the area a cut leaves.
  ColorValue color;
  // 1 removes the copied pixels from the layer; the cut writes it.
  uint32_t cut = 0;
  // Cut only: non-zero sends the pixels to the clipboard too.
  uint32_t toClipboard = 0;
  // Paste only: the point the pasted pixels are centred on, as the window
  // names it (rows counted from the bottom).
  int32_t pasteX = 0;
  int32_t pasteY = 0;
};

// Built by the caller of the frame clipboard commands; their operations read no field of it.
class CommandParams : public OpParams {
 public:
  // Cut Frames keeps its call's third value here.
  uint32_t value = 0;
};
