/*
 * Copies the state of documents, windows, preferences and the Layers panel into plain structures
 * that commands and menus read. FillDocumentSnapshot does the bulk, passing the content to
 * FillContent and the window to FillWindow, then sets the one field that needs both.
 * FillWindowDrawPrefs, FillLayerListSnapshot and LayerMenuItemsOf are called on their own. Missing
 * objects are skipped without resetting their fields, so the caller's starting values matter.
 */
#include "app/documents/DocumentSnapshot.h"

#include <algorithm>
#include <iterator>

#include "app/preferences/FrameSettings.h"
#include "imaging/pixels/PixelFormat.h"
#include "panels/lists/CtlLayer.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/canvas/DrBmpWin.h"

namespace {

void FillContent(DocData& content, CommandContext& context) {
  context.pixelFormat = content.Info().pixelFormat;
  // Derived from the format stored on the line before, so the two must stay in this order.
  context.bitsPerPixel = PixelFormatBits(static_cast<PixelFormat>(context.pixelFormat));
  BitmapSurface& selection = content.Selection();
  context.hasSelection = selection.HasSelection() != 0;
  context.selectionHasMask = selection.IsFloating() != 0;
  context.selectionTransformPending = selection.HasPendingTransform();
  context.layerCount = content.LayerCount();
  context.frameCount = content.FrameCount();
  // Reset first because the loop only adds; a context filled twice would otherwise count the shown
  // layers twice. With three layers of which one is hidden the result is 2.
  context.shownLayerCount = 0;
  for (int32_t i = 0; i < content.LayerCount(); ++i) {
    if (content.Layer(i).IsShown()) ++context.shownLayerCount;
  }
}

void FillWindow(ImageWin& window, CommandContext& context) {
  WindowState& state = context.window;
  state.gridShown = window.IsGridShown() != 0;
  state.snapToGrid = window.IsSnapToGrid() != 0;
  state.statusStrip = window.IsStatusStripShown() != 0;
  state.caretShown = window.IsPixelCaretOn() != 0;
  state.horzRuler = window.IsHorzRulerShown() != 0;
  state.vertRuler = window.IsVertRulerShown() != 0;
  state.loop = window.GetLoop() != 0;
  state.selectionOutlineShown = window.IsSelectionShown() != 0;
  context.selectionGrabShown = window.IsSelectionGrabShown() != 0;
  // Comes from the preferences, not from the window, although it is kept among the window's
  // fields.
  state.multiFrameDraw = Preferences().View_MultiFrameDraw;
  // Without a reel these four fields keep what the context already held.
  if (CtlReel* reel = window.GetReel()) {
    state.hasReel = true;
    state.reelShown = window.IsReelShown();
    state.reelSelectedFrames = static_cast<int32_t>(reel->Items().Selected().size());
    // GetTransitionRange reports success as 0. Only the fact that a range exists is wanted, so
    // both outputs are null.
    state.transitionRange = reel->GetTransitionRange(nullptr, nullptr) == 0;
  }
  if (const RefPtr<ImageView> view = window.GetImageView()) {
    state.zoom = view->zoom;
    for (size_t i = 0; i < state.viewChannels.size(); ++i) state.viewChannels[i] = view->viewChannels[i];
    for (size_t i = 0; i < state.editChannels.size(); ++i) state.editChannels[i] = view->editChannels[i];
    state.onionSkin = view->onionSkin;
    state.onionSkinning = view->onionSkin.enabled != 0;
    if (DrBmpWin* canvas = window.GetCanvas()) {
      state.grabActive = canvas->IsGrabActive();
      state.handleMode = canvas->Handles().GetMode();
      RECT client{};
      GetClientRect(canvas->GetHandle(), &client);
      // One axis is enough: a client of 800 x 600 over a zoomed picture of 1000 x 500 shows only
      // part of it, since 800 is less than 1000. Equal sizes count as showing the whole.
      state.showsPartOfImage = client.right - client.left < view->zoomedWidth || client.bottom - client.top < view->zoomedHeight;
    }
  }
}

}  // namespace

// The preferences and the modified state of the whole list are filled even when both document and
// window are null, so commands that depend on them alone still get their values.
void FillDocumentSnapshot(Document* document, ImageWin* window, DocList& documents, CommandContext& context) {
  context.anyModified = documents.AnyModified() != 0;
  const FrameSettings& settings = Preferences();
  context.undoEnabled = settings.Undo_Enable != 0;
  context.antialias = settings.View_Antialias != 0;
  context.selectionAntialias = settings.View_SelectionAntialias != 0;
  context.eraserMode = settings.View_EraserMode != 0;
  context.autoSelectLastDrawn = settings.View_AutoSelectLastDrawn != 0;
  context.useSelectionBrush = settings.View_UseSelectionBrush != 0;
  if (document) {
    context.busy = document->IsBusy() != 0;
    context.modified = document->IsModified() != 0;
    context.undoDisabled = document->UndoDisabled() != 0;
    if (DocData* content = document->Data()) FillContent(*content, context);
  }
  if (window) FillWindow(*window, context);
  DocData* content = document ? document->Data() : nullptr;
  const RefPtr<ImageView> view = window ? window->GetImageView() : RefPtr<ImageView>();
  // The view's current layer may lie outside the content, so it is checked against the count
  // before use: with 3 layers, index 3 is skipped and the exclusive field stays as it was.
  if (content && view && view->CurrentLayer() < static_cast<uint32_t>(content->LayerCount())) {
    context.currentLayerExclusive = (content->Layer(static_cast<int32_t>(view->CurrentLayer())).flags & kLayerExclusive) != 0;
  }
}

bool FillWindowDrawPrefs(ImageWin* window, WindowDrawPrefs& prefs) {
  const RefPtr<ImageView> view = window ? window->GetImageView() : RefPtr<ImageView>();
  // A null window yields a null view, so the first test also guards the two calls on the window
  // after it. On false, prefs is left untouched.
  if (!view || (window->GetDocKind() != 1 && window->GetDocKind() != 2)) return false;
  std::copy(std::begin(view->editChannels), std::end(view->editChannels), prefs.editChannels);
  std::copy(std::begin(view->viewChannels), std::end(view->viewChannels), prefs.viewChannels);
  const FrameSettings& settings = Preferences();
  prefs.antialias = settings.View_Antialias;
  prefs.selectionAntialias = settings.View_SelectionAntialias;
  prefs.autoSelectLastDrawn = settings.View_AutoSelectLastDrawn;
  prefs.useSelectionBrush = settings.View_UseSelectionBrush;
  prefs.eraserMode = settings.View_EraserMode;
  return true;
}

void FillLayerListSnapshot(CtlLayer* list, const ImageWin* active, CommandContext& context) {
  if (!list) return;
  context.panelSelectedLayers = list->GetSelectedCount();
  // The test for a null active window comes first: a panel that shows no window must not match a
  // missing active one.
  context.panelShowsActiveWindow = active && list->ShownWindow() == active;
}

// The list runs from the highest layer down, while each item keeps its real index: three layers
// give items with 2, 1, 0. Callers must use the item's index, not its position in the list.
std::vector<LayerMenuItem> LayerMenuItemsOf(DocData* content, uint32_t currentLayer, const LayerMenuList& list) {
  std::vector<LayerMenuItem> items;
  if (!content) return items;
  content->Lock();
  // The counter is signed, so content without layers starts at -1 and the loop doesn't run.
  for (int32_t layer = content->LayerCount() - 1; layer >= 0; --layer) {
    const LayerRecord& record = content->Layer(layer);
    LayerMenuItem item;
    item.index = static_cast<uint32_t>(layer);
    item.name = record.name;
    // The menu is recognised by its first id: the layer list ticks the current layer, the shown
    // list ticks visible ones, and any other list ticks exclusive ones.
    if (list.first == kLayerListMenu.first) {
      item.checked = item.index == currentLayer;
    } else if (list.first == kShownListMenu.first) {
      item.checked = record.IsShown();
    } else {
      item.checked = (record.flags & kLayerExclusive) != 0;
    }
    items.push_back(item);
  }
  content->Unlock();
  return items;
}
