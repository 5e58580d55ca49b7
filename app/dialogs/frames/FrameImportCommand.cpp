/*
 * Turns the files chosen in the import dialog into an insert command on the active animation.
 * Place and layer are read from the view before the modal dialog opens, and the insert options
 * travel inside the file list.
 */
#include "app/dialogs/frames/FrameImportCommand.h"

#include <new>

#include "app/dialogs/files/FileCommands.h"
#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/frames/DlgFrameImport.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/FileList.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int32_t kImportFramesCode = 167;
// Bitmaps and animations.
constexpr uint32_t kImageKinds = 3;

}  // namespace

void OnImportFrames(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  // The cast gives null for a child window of another kind, which ends the command below.
  auto* window = dynamic_cast<ImageWin*>(frame.GetActiveChild());
  if (document == nullptr || window == nullptr || document->Kind() != DocKind::kAnimation) return;
  const RefPtr<ImageView> view = window->GetImageView();
  const uint32_t position = view->CurrentFrame();
  const uint32_t layer = view->CurrentLayer();
  PluginCatalog& catalog = frame.Catalog();
  DlgFrameImport dialog(&catalog);
  const uint32_t preselected =
      AddOpenTypes(dialog, catalog, RememberedImportType(catalog, DlgFrameImport::kKeyName), kImageKinds);
  if (dialog.Run(preselected) != 1) return;
  // Reached after an accepted dialog, so a cancelled one leaves the remembered file type as it
  // was.
  RememberImportType(dialog, catalog, DlgFrameImport::kKeyName);
  // A failed allocation gives null here instead of throwing, and the command ends without
  // inserting.
  RefPtr<FileList> files(new (std::nothrow) FileList);
  if (!files) return;
  files->SetInsertOptions(dialog.Options());
  for (const String& name : dialog.GetChosenNames()) files->AddFile(name);
  InsertFileList(*frame.Processor(), kImportFramesCode, static_cast<int32_t>(document->GetId()), files.Get(), position,
                 layer);
}
