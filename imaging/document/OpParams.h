// Parameter records of document operations: reference counted, handed to
// the operation's thread as one reference and released when the operation
// has been committed or has failed.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/document/DocData.h"
#include "platform/types.h"

// The base of every kind; a plain one serves operations that need none.
class OpParams : public RefObject {};

// A new document from frames or layers dropped on the workspace.
class NewDocFromDropParams : public OpParams {
 public:
  static constexpr uint32_t kBitmap = 1;
  static constexpr uint32_t kAnimation = 2;
  static constexpr UINT kCreateBitmap = 17332;
  static constexpr UINT kCreateAnimation = 17333;
  static constexpr UINT kCreateMergedBitmap = 17334;
  static constexpr UINT kCreateMergedAnimation = 17335;

  // Kind and merging of the drop menu's command; 0x40002 for any other.
  Status SetFromDropCommand(UINT command);

  RefPtr<DocData> source;
  uint32_t kind = 0;
  uint32_t merged = 0;
  // Where it was dropped, in the workspace's client coordinates: the new
  // window is centred there.
  POINT point{};
};
