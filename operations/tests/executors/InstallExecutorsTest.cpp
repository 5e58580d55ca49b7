// The one call the application makes fills the pool's table with every
// executor of the frame, layer, size, depth, plug-in, selection, clipboard, save, frame import and export, and drop operations.
#include <gtest/gtest.h>

#include "operations/executors/ClipboardExecutors.h"
#include "operations/executors/DropPrintExecutors.h"
#include "operations/executors/ExportExecutor.h"
#include "operations/executors/FrameExecutors.h"
#include "operations/executors/FrameImportExecutors.h"
#include "operations/executors/ImageExecutors.h"
#include "operations/executors/InstallExecutors.h"
#include "operations/executors/LayerExecutors.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/executors/SaveExecutor.h"
#include "operations/executors/SelectionExecutors.h"

namespace {

// The list below is written by hand, so a newly built operation is covered only once its code is
// added here. A code missing from both the list and the installer would go unnoticed.
TEST(InstallExecutorsTest, EveryBuiltOperationHasItsExecutor) {
  DocOpExecutors executors;
  PluginCatalog catalog;
  // The catalog has not been loaded and the third argument is null. That is enough here because
  // executors are only looked up and none is run, so installing has to work before any plug-in is
  // known.
  InstallDocOpExecutors(executors, catalog, nullptr);
  // kDocOpPrint is left out on purpose: the last check expects it to have no executor, so adding
  // it here would contradict that check.
  const UINT built[] = {kDocOpInsertFrames,      kDocOpInsertDuplicateFrames,   kDocOpDeleteFrames,
                        kDocOpCopyFrames,        kDocOpMoveFrames,              kDocOpChangeFrameDelays,
                        kDocOpChangeFrameNames,  kDocOpReverseFrameOrder,       kDocOpMergeLayers,
                        kDocOpChangeLayerName,   kDocOpAddLayer,                kDocOpDeleteLayer,
                        kDocOpMoveLayerToTop,    kDocOpMoveLayerToBottom,       kDocOpMoveLayerUp,
                        kDocOpMoveLayerDown,     kDocOpSlideLayers,             kDocOpChangeLayerAttributes,
                        kDocOpCopyMoveLayers,    kDocOpSelectAll,               kDocOpDeselect,
                        kDocOpInvertSelection,   kDocOpFeatherSelection,        kDocOpFloatSelection,
                        kDocOpDefloatSelection,  kDocOpClearSelectionTransforms, kDocOpSaveSelection,
                        kDocOpLoadSelection,     kDocOpSaveFile,                kDocOpImportFrames,
                        kDocOpInsertSpecial,     kDocOpExportFrames,            kDocOpNewDocFromDrop,
                        kDocOpMoveSelection,     kDocOpRotateSelection,         kDocOpResizeSelection,
                        kDocOpSkewSelection,     kDocOpChangeImageSize,         kDocOpResizeImage,
                        kDocOpChangeColorDepth,  kDocOpTransition,              kDocOpApplyFilter,
                        kDocOpModifySelection,   kDocOpCutSelection,            kDocOpCopySelection,
                        kDocOpPasteSelection,    kDocOpCutFramesToClip,         kDocOpCopyFramesToClip,
                        kDocOpPasteFramesFromClip};
  for (UINT code : built) {
    // A non-fatal check lets one run report every missing executor instead of stopping at the
    // first. The code is streamed because the loop would otherwise give no hint which operation
    // failed.
    EXPECT_NE(executors.Find(code), nullptr) << code;
  }
  // Printing waits for the main frame's print job.
  EXPECT_EQ(executors.Find(kDocOpPrint), nullptr);
}

}  // namespace
