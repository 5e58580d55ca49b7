/*
 * Splits the drop menu's command into a document kind and a merge flag; an unknown command leaves
 * both fields as they were.
 */
#include "imaging/document/OpParams.h"

Status NewDocFromDropParams::SetFromDropCommand(UINT command) {
  switch (command) {
    case kCreateBitmap:
    case kCreateMergedBitmap:
      kind = kBitmap;
      break;
    case kCreateAnimation:
    case kCreateMergedAnimation:
      kind = kAnimation;
      break;
    default:
      return kStatusFailed;
  }
  merged = command == kCreateMergedBitmap || command == kCreateMergedAnimation ? 1 : 0;
  return 0;
}
