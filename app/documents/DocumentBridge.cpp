/*
 * Lets document operations work on view documents and picture windows through reference-counted
 * bridges. DocumentBridges keeps one bridge per document, and each DocumentBridge keeps one per
 * window, so repeated look-ups return the same object. A window bridge holds its document's
 * bridge, which lists it in turn; this cycle must be broken by ForgetWindows before a document
 * bridge is dropped. Operations reach windows by index between LockWindows and UnlockWindows.
 */
#include "app/documents/DocumentBridge.h"

#include <algorithm>

#include "app/results/OperationResults.h"
#include "views/canvas/DrBmpWin.h"
#include "operations/base/FrameServices.h"
#include "views/frame/MainViewFrame.h"

namespace {

constexpr uint32_t kCanvasRefresh = 0x4000;

}  // namespace

WindowBridge::WindowBridge(DocumentBridge& document, ImageWin& window) : m_document(&document), m_window(&window) {}

OpDocument* WindowBridge::Document() { return m_document.Get(); }

bool WindowBridge::HasPictureDocument() {
  const DocKind kind = m_document->Doc().Kind();
  return kind == DocKind::kBitmap || kind == DocKind::kAnimation;
}

int32_t WindowBridge::CurrentLayer() { return static_cast<int32_t>(m_window->GetImageView()->CurrentLayer()); }

void WindowBridge::SetCurrentLayer(int32_t layer) { m_window->GetImageView()->SetCurrentLayer(layer); }

// Builds the selection in layers of precedence: first the view's own, then the reel's frames, then
// the panel's layers. What is still empty afterwards falls back to the view's current frame or
// layer, so callers get at least one of each.
void WindowBridge::GetViewSelection(FrameLayerSelection& selection) {
  const RefPtr<ImageView> view = m_window->GetImageView();
  view->GetSelection(selection);
  // The frames are the reel's; without a reel, the current one.
  m_window->GetFrameSelection(selection);
  // The active window's layers are the ones its Layers panel selects.
  ViewFrame* frame = MainViewFrame();
  // The panel is asked only when this window is the active child; for another window its rows
  // would belong to a different picture.
  LayerPanel* list = frame && frame->GetActiveChild() == m_window.Get() ? frame->GetLayerList() : nullptr;
  FrameLayerSelection shown;
  if (list && list->GetLayerSelection(shown) == kStatusOk && shown.Layers().Count() > 0) {
    selection.AssignLayers(shown);
    selection.SetCurrentLayer(shown.CurrentLayer());
  }
  // Without a chosen frame or layer, the window works on what it shows.
  if (selection.Frames().Count() == 0) {
    selection.AddFrame(view->CurrentFrame());
    selection.SetCurrentFrame(static_cast<int32_t>(view->CurrentFrame()));
  }
  if (selection.Layers().Count() == 0) {
    selection.AddLayer(view->CurrentLayer());
    selection.SetCurrentLayer(static_cast<int32_t>(view->CurrentLayer()));
  }
}

void WindowBridge::SetViewSelection(const FrameLayerSelection& selection) {
  m_window->GetImageView()->SetSelection(selection);
}

void WindowBridge::GetFrameSelection(FrameLayerSelection& selection) {
  selection.Clear();
  m_window->GetFrameSelection(selection);
}

void WindowBridge::SetFrameSelection(const FrameLayerSelection& selection) { m_window->SetFrameSelection(selection); }

void WindowBridge::GetViewArea(ViewArea& area) {
  const RefPtr<ImageView> view = m_window->GetImageView();
  RECT client{};
  // Without a canvas the client rectangle stays all zero, so left and right map to the same image
  // column, and top and bottom to the same row.
  if (DrBmpWin* canvas = m_window->GetCanvas()) GetClientRect(canvas->GetHandle(), &client);
  const AxisMapping across = view->Horizontal();
  const AxisMapping down = view->Vertical();
  area.left = across.ClientToImage(client.left);
  area.right = across.ClientToImage(client.right);
  // The vertical axis goes through the bottom-up mapping, unlike the horizontal one, so image rows
  // count against the client's downward direction.
  area.top = down.ClientToImageBottomUp(client.top);
  area.bottom = down.ClientToImageBottomUp(client.bottom);
  area.zoomX = view->zoom;
  area.zoomY = view->zoom;
}

void WindowBridge::Update(uint32_t changed, uint32_t invalid, uint32_t now) { m_window->Update(changed, invalid, now); }

RefPtr<WindowBridge> DocumentBridge::WindowFor(ImageWin& window) {
  std::lock_guard<std::recursive_mutex> hold(m_walkLock);
  // Entries whose window the document no longer lists are removed before the search, so a closed
  // window's bridge can't be returned from the cache. The lock is recursive because LockWindows
  // already holds it when it gets here through Windows.
  std::erase_if(m_windows,
                [this](const RefPtr<WindowBridge>& known) { return m_document->IndexOfView(&known->Window()) < 0; });
  for (const RefPtr<WindowBridge>& known : m_windows) {
    if (&known->Window() == &window) return known;
  }
  m_windows.emplace_back(new WindowBridge(*this, window));
  return m_windows.back();
}

void DocumentBridge::ForgetWindows() {
  std::lock_guard<std::recursive_mutex> hold(m_walkLock);
  m_windows.clear();
}

std::vector<RefPtr<WindowBridge>> DocumentBridge::Windows() {
  std::vector<RefPtr<WindowBridge>> windows;
  for (int32_t i = 0; i < m_document->GetViewCount(); ++i) {
    RefPtr<MDIChildWin> view = m_document->GetViewAt(i);
    if (auto* window = dynamic_cast<ImageWin*>(view.Get())) windows.push_back(WindowFor(*window));
  }
  return windows;
}

// Takes the lock and keeps it until UnlockWindows, which must follow on the same thread. The list
// is a snapshot: indexes stay steady during the walk even if the document gains or loses a window,
// and the references keep the bridges alive.
void DocumentBridge::LockWindows() {
  m_walkLock.lock();
  m_walked = Windows();
}

void DocumentBridge::UnlockWindows() {
  // The list is emptied while the lock is still held; after the unlock another thread may already
  // be filling it for its own walk.
  m_walked.clear();
  m_walkLock.unlock();
}

OpWindow* DocumentBridge::Window(int32_t index) {
  // An index outside the snapshot gives null. Between walks the snapshot is empty, so index 0 is
  // null then too.
  return index >= 0 && index < WindowCount() ? m_walked[static_cast<size_t>(index)].Get() : nullptr;
}

void DocumentBridge::RefreshWindows() {
  // Works on a fresh list instead of the walk's snapshot, so it needs no LockWindows before it.
  for (const RefPtr<WindowBridge>& window : Windows()) {
    // A new image size gives the canvas new scroll ranges and a new layout.
    if (DrBmpWin* canvas = window->Window().GetCanvas()) canvas->Relayout();
    window->Window().Layout();
    window->Window().Update(kCanvasRefresh, 0, 0);
  }
}

void DocumentBridge::NotifyUndoStateChange(const UndoState& state) {
  // An opcode without a result row notifies nobody. The leading :: picks the free function;
  // without it the name would mean this method.
  if (const OperationResult* result = FindOperationResult(state.opcode)) {
    ::NotifyUndoStateChange(*this, result->changeKind, state);
  }
}

// Finds or makes the document's bridge under the lock, so two threads can't create two for one
// document. A new bridge is listed as a progress owner here, and Forget undoes that.
RefPtr<DocumentBridge> DocumentBridges::For(::Document& document) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const RefPtr<DocumentBridge>& bridge : m_bridges) {
    if (&bridge->Doc() == &document) return bridge;
  }
  m_bridges.emplace_back(new DocumentBridge(document));
  m_progress.AddOwner(&document);
  return m_bridges.back();
}

RefPtr<DocumentBridge> DocumentBridges::FindById(uint32_t id) {
  // Runs before For because both take m_lock, which is not recursive; neither may be called with
  // it held.
  DropClosed();
  RefPtr<Doc> listed = m_documents.FindById(id);
  auto* document = dynamic_cast<::Document*>(listed.Get());
  return document ? For(*document) : RefPtr<DocumentBridge>();
}

RefPtr<WindowBridge> DocumentBridges::WindowOf(ImageWin* window) {
  auto* document = window ? dynamic_cast<::Document*>(window->GetDoc()) : nullptr;
  if (!document) return RefPtr<WindowBridge>();
  return For(*document)->WindowFor(*window);
}

void DocumentBridges::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const RefPtr<DocumentBridge>& bridge : m_bridges) Forget(*bridge);
  m_bridges.clear();
}

void DocumentBridges::DropClosed() {
  std::lock_guard<std::mutex> hold(m_lock);
  std::erase_if(m_bridges, [this](const RefPtr<DocumentBridge>& bridge) {
    // The pointer is compared as well as the id, so a bridge also goes when its id now finds a
    // different document.
    if (m_documents.FindById(bridge->Id()).Get() == &bridge->Doc()) return false;
    Forget(*bridge);
    return true;
  });
}

// Both callers, Clear and DropClosed, hold m_lock and erase the bridge from the list themselves
// right after.
void DocumentBridges::Forget(DocumentBridge& bridge) {
  // The window bridges hold the document's bridge.
  bridge.ForgetWindows();
  m_progress.RemoveOwner(&bridge.Doc());
}
