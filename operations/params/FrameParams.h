// The records of the operations on frames: insert, copy and move, delays,
// names, reversal, and import and export of frame files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/OpParams.h"
#include "imaging/document/ParameterSet.h"
#include "operations/params/FileList.h"
#include "platform/types.h"

class ImportFramesParams : public OpParams {
 public:
  RefPtr<FileList> files;
  uint32_t insertPosition = 0;
  uint32_t layer = 0;
};

// The export dialog's choice as it is stored and handed to the export command.
struct ExportFramesRecord {
  // 1 names the files after the frames, 0 after the base name and a number.
  uint32_t useFrameNames;
  WCHAR baseName[260];
  // 0 the current frame, 1 the selected frames, 2 all frames.
  int32_t framesMode;
  // -2 when none was chosen.
  int32_t filterIndex;
};
static_assert(sizeof(ExportFramesRecord) == 532);
static_assert(offsetof(ExportFramesRecord, baseName) == 4);
static_assert(offsetof(ExportFramesRecord, framesMode) == 524);
static_assert(offsetof(ExportFramesRecord, filterIndex) == 528);

// One file of a frame export, planned on the UI thread.
struct ExportEntry {
  String file;
  String name;
  uint32_t frame = 0;
  uint32_t occurrence = 0;
  // Cleared when the user keeps an existing file.
  bool write = true;
};

class ExportFramesParams : public OpParams {
 public:
  static constexpr size_t kBaseNameSize = 260;

  // Non-zero names each file after its frame, 0 after the base name and a frame number.
  uint32_t useFrameNames = 0;
  // Folder and base name without extension.
  char baseName[kBaseNameSize] = {};
  ParameterSet filterSettings;
  int32_t filterIndex = 0;
  std::vector<ExportEntry> plan;
};

class FramesParams : public OpParams {
 public:
  // What CopyFrames copies from.
  RefPtr<DocData> source;
  // Nanoseconds, for new frames.
  int64_t delay = 0;
  uint32_t position = 0;
  // The layer of the working copy that receives the source's first layer.
  uint32_t layerPosition = 0;
  uint32_t insertCount = 0;
  // The frame new frames copy; -1 for empty frames.
  int32_t duplicateSource = -1;
};

class ReverseFramesParams : public OpParams {};

class FrameDelayParams : public OpParams {
 public:
  // The command that asked: 274 set, 275 add, 276 subtract, 277 multiply.
  uint32_t mode = 0;
  // Nanoseconds, modes 274 to 276.
  int64_t value = 0;
  // Mode 277.
  double factor = 0;
};

class FrameNamesParams : public OpParams {
 public:
  String name;
};
