/*
 * Binds command ids to the functions that run them. The table is constant data, reached as a span
 * through CommandHandlerRows and searched by FindCommandHandler. It holds no enable state:
 * CommandState works that out separately, so a handler has to check for itself that it has a
 * document to work on, as OnEditClear and OnEditUndo do.
 */
#include "app/commands/ColorFilterCommands.h"
#include "app/commands/CommandHandlers.h"
#include "app/commands/DocumentCommands.h"
#include "app/commands/EditCommands.h"
#include "app/commands/FocusCommand.h"
#include "app/commands/FrameScopeCommands.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/InsertFramesCommand.h"
#include "app/commands/LayerSlideCommand.h"
#include "app/commands/PluginApplyCommands.h"
#include "app/commands/PluginDialogCommands.h"
#include "app/commands/ResizeCommand.h"
#include "app/commands/ViewDialogCommands.h"
#include "app/dialogs/document/PropertiesCommand.h"
#include "app/dialogs/files/FileMenuCommands.h"
#include "app/dialogs/frames/FrameExportCommand.h"
#include "app/dialogs/frames/FrameImportCommand.h"
#include "app/dialogs/preferences/PreferencesCommand.h"
#include "app/documents/FrameFileDialogs.h"

namespace {

// A handler receives the frame but not the id, so two items that differ only by id need a function
// each, as 17343 and 17345 do. The search stops at the first match, so a second row with the same
// id would not be reached.
constexpr CommandHandlerRow kRows[] = {
    {57601, OnFileOpen}, {57603, OnFileSave}, {57604, OnFileSaveAs}, {57643, OnEditUndo},   {57644, OnEditRedo},
    {14190, OnEditFlip}, {14192, OnEditMirror}, {57632, OnEditClear},
    {14173, OnEditPasteAsNewImage},
    {57635, OnEditCut}, {57634, OnEditCopy}, {57637, OnEditPaste},
    {17343, OnColorSetOutlineToNone}, {17344, OnColorSetOutlineToSolidColor},
    {17345, OnColorSetFillToNone}, {17346, OnColorSetFillToSolidColor},
    {14194, OnImageResize},
    {14324, OnImageMove},
    {14161, OnAnimationTransition},
    {14157, OnInsertFrames},
    {14557, OnChangeFrameDelays},
    {14993, OnChangeFrameName},
    {17456, OnAdvancedFrameSelection},
    {14977, OnSlideLayers},
    {14981, OnGridSettings},
    {14172, OnGoTo},
    {14961, OnSelectionModify},
    {15921, OnOptionsPreferences},
    {14208, OnImageProperties},
    {14975, OnImportFrames},
    {14976, OnExportFrames},
    {57600, OnFileNew},
    {57613, OnFileSaveAll},
    {57605, OnPageSetup},
    {57607, OnFilePrint},
    {57606, OnFilePrintSetup},
    {14188, OnViewFocusToImageWindow},
    {14962, OnHelpContents}, {15092, OnHelpKeyboardShortcuts}, {15098, OnHelpTroubleshooting},
    {57664, OnHelpAbout},
};

}  // namespace

// The span points at static storage, so it and the row pointers taken from it stay valid while the
// program runs.
std::span<const CommandHandlerRow> CommandHandlerRows() { return kRows; }
