/*
 * Lists the layers of the image window it is attached to, highest layer in the top row, with two
 * icon buttons left of each name. Fill attaches a window and builds the rows, or refreshes them in
 * place when the layer count is unchanged. The current layer runs both ways: FollowCurrentLayer
 * takes it from the view, and OnFocusChanged gives it back. Rows are copies of document data read
 * under its lock; toggles, renames, deletions and drops go out as commands and do not edit the
 * rows here.
 */
#include "panels/lists/CtlLayer.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/editing/InPlaceEdit.h"
#include "framework/core/base/TextMeasure.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/presets/AppServices.h"
#include "framework/core/windows/ModuleContext.h"
#include "framework/core/windows/WindowClass.h"
#include "operations/base/CmdCode.h"
#include "operations/commands/CmdCalls.h"
#include "panels/lists/ListDrag.h"
#include "panels/lists/ListMenus.h"
#include "platform/gdi.h"
#include "views/documents/Document.h"
#include "views/dragdrop/DropTargets.h"
#include "views/frame/MainViewFrame.h"
#include "views/frame/ViewFrame.h"
#include "views/render/FrameComposer.h"
#include "views/render/ImageView.h"
#include "views/status/SpanLines.h"
#include "views/windows/ImageWin.h"

namespace {
// This value has bit 0 clear, so it also reads as "not enabled" where a command state is tested.
constexpr int32_t kNotHandled = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kGridOptions = 0xEA | PUISel::kOwnerDrawnTips;
// A tip preview wider than this is a hostile preference, not a wish.
constexpr int32_t kMaxTipPreviewWidth = 512;
constexpr UINT kVisibleBitmap = 134;
constexpr UINT kExclusiveBitmap = 135;
constexpr UINT kCurrentLayerIcon = 301;
constexpr UINT kRowsMenu = 213;
constexpr UINT kItemDropMenu = 214;
constexpr UINT kFreeSpaceMenu = 215;
constexpr UINT kClientDropMenu = 216;
constexpr UINT kDeleteQuestion = 5037;
constexpr uint32_t kDeleteBoxId = 0x4002;
constexpr UINT kNewLayerCommand = 14012;
constexpr int32_t kDeleteLayerCommand = 227;
constexpr UINT kToggleVisibility = 17002;
constexpr COLORREF kDraggedGrey = RGB(0x80, 0x80, 0x80);
// The current layer's window redraws its canvas.
constexpr uint32_t kCurrentLayerChanged = 0x8008;
constexpr int kIconSize = 16;
// Both rectangles are relative to the point that IconOrigin gives. The buttons take x 4 to 20 and
// 22 to 38, with a gap of 2 pixels.
constexpr RECT kVisibleRect{4, 0, 20, 16};
constexpr RECT kExclusiveRect{22, 0, 38, 16};

// Commands the list passes to the main window with the state the frame gives them.
constexpr UINT kFrameCommands[] = {14212, 14213, 14214, 14215, 14218, 14219, 14220,
                                   14221, 14222, 14325, 14326, 17003, 17004, 17005};

bool IsFrameCommand(UINT command) {
  return std::find(std::begin(kFrameCommands), std::end(kFrameCommands), command) != std::end(kFrameCommands);
}

HWND MainWindow() {
  AppServices* services = AppServices::Get();
  return services ? services->GetMainWnd() : HWND();
}

// Fills by drawing an empty string with an opaque background, which needs no brush. Empty
// rectangles are skipped and the old background colour is put back.
void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const COLORREF old = SetBkColor(dc, color);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(dc, old);
}

String TextOf(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// Without a font the height is that of the device context's default font. A selected font must be
// taken out again before the context is released.
int TextHeight(HWND window, HFONT font) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  if (font) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

HIMAGELIST BuildIcons(UINT bitmapId) {
  const HBITMAP bitmap = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(bitmapId));
  if (!bitmap) return HIMAGELIST();
  const HIMAGELIST list = ImageList_Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 4, 0);
  // Magenta pixels become transparent. The image list copies the picture, so the bitmap can be
  // deleted right away; the list itself belongs to the caller.
  if (list) ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
  DeleteObject(bitmap);
  return list;
}
}  // namespace

CtlLayer::CtlLayer() : GridCtl(kIconAreaWidth, 5, 2, 5, kGridOptions, 20, 20) {}

// The image lists are this object's own. The current-layer icon came from LoadIcon, which returns
// a shared icon that must not be destroyed.
CtlLayer::~CtlLayer() {
  if (m_visibleIcons) ImageList_Destroy(m_visibleIcons);
  if (m_exclusiveIcons) ImageList_Destroy(m_exclusiveIcons);
}

Status CtlLayer::Create(Window* parent, LayerListOwner* owner, DWORD style, int x, int y, int width, int height,
                        UINT id) {
  m_owner = owner;
  if (m_owner) m_owner->UpdateControls();
  m_bounds = Preferences().CtlLayer_DeadArea;
  // A failed creation returns here, before the drop target is registered and the icons are loaded,
  // as both serve an existing window.
  const Status status = GridCtl::Create(parent, style | 0x0F00, 0, x, y, width, height, id);
  if (status != 0) return status;
  SetDropLayerTarget(GetHandle(), 1);
  BuildImageLists();
  m_currentIcon = LoadIconA(ModuleInstance(), MAKEINTRESOURCEA(kCurrentLayerIcon));
  return 0;
}

void CtlLayer::BuildImageLists() {
  m_visibleIcons = BuildIcons(kVisibleBitmap);
  m_exclusiveIcons = BuildIcons(kExclusiveBitmap);
}

void CtlLayer::OnDestroy() {
  // The drop target is withdrawn while the window handle is still valid. Clearing m_window also
  // makes later calls find no document.
  ClearDropTargets(GetHandle());
  m_window = nullptr;
  GridCtl::OnDestroy();
}

Document* CtlLayer::ShownDocument() const {
  return m_window ? dynamic_cast<Document*>(m_window->GetDoc()) : nullptr;
}

int32_t CtlLayer::DocumentId() const {
  Document* document = ShownDocument();
  return document ? static_cast<int32_t>(document->GetId()) : kCmdAnyKey;
}

// Copies what a row shows from the layer record. Both callers hold the document lock, which keeps
// the record in place meanwhile.
void CtlLayer::SetRow(LayerListItem& row, const DocData& data, int32_t layer) {
  const LayerRecord& record = data.Layer(layer);
  row.layer = static_cast<uint32_t>(layer);
  row.name = String(record.name);
  row.visible.SetImages(m_visibleIcons);
  row.visible.SetRect(kVisibleRect);
  row.visible.SetState(record.IsShown() ? ImageButton::kOn : ImageButton::kOff);
  row.exclusive.SetImages(m_exclusiveIcons);
  row.exclusive.SetRect(kExclusiveRect);
  row.exclusive.SetState((record.flags & kLayerExclusive) ? ImageButton::kOn : ImageButton::kOff);
}

Status CtlLayer::Fill(ImageWin* window, bool force) {
  Document* shown = ShownDocument();
  // When the same window still has as many layers as there are rows, the rows are updated and not
  // rebuilt. Passing force skips this test.
  if (!force && window && window == m_window.Get() && shown && shown->Kind() != DocKind::kNone &&
      shown->Data() && shown->Data()->LayerCount() == Items().Count()) {
    RefreshItems();
    return 0;
  }
  // Tracking and a pending icon press are ended before the rows go, because m_pressed and
  // m_pressedItem point into a row that RemoveAll is about to destroy.
  CancelTracking(GetHandle());
  ClearPress();
  RemoveAll(true);
  if (!window) {
    m_window = nullptr;
    if (m_owner) m_owner->UpdateControls();
    return 0;
  }
  Document* document = dynamic_cast<Document*>(window->GetDoc());
  if (!document || document->Kind() == DocKind::kNone || !document->Data()) {
    m_window = nullptr;
    return 0;
  }
  m_window = window;
  DocData& data = *document->Data();
  data.Lock();
  const int32_t count = data.LayerCount();
  // Layers are added from the highest down, so with three layers rows 0, 1 and 2 hold layers 2, 1
  // and 0. The row-to-layer conversions elsewhere depend on this order.
  for (int32_t layer = count - 1; layer >= 0; --layer) {
    auto* row = new LayerListItem;
    SetRow(*row, data, layer);
    Items().Insert(-1, row);
  }
  data.Unlock();
  FollowCurrentLayer();
  if (PUISelItem* focus = Items().Focus()) ScrollIntoView(focus, false, false);
  return 0;
}

Status CtlLayer::RefreshItems() {
  Document* document = ShownDocument();
  if (!document || document->Kind() == DocKind::kNone || !document->Data()) return kStatusFailed;
  CancelTracking(GetHandle());
  DocData& data = *document->Data();
  data.Lock();
  const int32_t count = data.LayerCount();
  // The loop stops at the shorter of rows and layers, so a count that has changed since the last
  // Fill cannot lead past either end.
  for (int k = 0; k < Items().Count() && k < count; ++k) SetRow(*Row(k), data, RowOfLayer(count, k));
  data.Unlock();
  FollowCurrentLayer();
  return 0;
}

// Moves the focus to the view's current layer without altering the document. An empty list has no
// focus to move, but the owner is still told the layer and the layout is still refreshed.
void CtlLayer::FollowCurrentLayer() {
  const int count = Items().Count();
  const uint32_t current = m_window && m_window->GetImageView() ? m_window->GetImageView()->CurrentLayer() : 0;
  if (count > 0) {
    // The view's current layer may lie beyond the rows, so the row is clamped to the list before
    // it is used.
    LayerListItem* row = Row(std::clamp(RowOfLayer(count, static_cast<int>(current)), 0, count - 1));
    SetFocusItem(row, true);
    OnFocusChanged(row, 0);
  }
  if (m_owner) m_owner->ShowLayer(current);
  UpdateEnabled();
  Relayout();
}

void CtlLayer::UpdateEnabled() {
  if (!m_owner || !m_owner->PanelWindow()) return;
  Document* document = ShownDocument();
  // The panel is disabled while the shown document is busy; with no document it is enabled.
  EnableWindow(m_owner->PanelWindow(), document && document->IsBusy() ? FALSE : TRUE);
}

BOOL CtlLayer::IsBusy() {
  Document* document = ShownDocument();
  return document && document->IsBusy() ? TRUE : FALSE;
}

Status CtlLayer::GetLayerSelection(FrameLayerSelection& selection) {
  FrameLayerSelection layers;
  // The layers are gathered separately and then assigned, so the frames already in the caller's
  // selection are kept. Drop relies on this when it fills in the frames first. Without a focus row
  // layer 0 becomes the current one.
  for (PUISelItem* item : Items().Selected()) layers.AddLayer(static_cast<LayerListItem*>(item)->layer);
  selection.AssignLayers(layers);
  auto* focus = static_cast<LayerListItem*>(Items().Focus());
  selection.SetCurrentLayer(focus ? static_cast<int32_t>(focus->layer) : 0);
  return 0;
}

// Replaces the list's selection. Layers beyond the list are skipped, while the current layer is
// clamped into range and selected as well, even if the given selection does not name it.
Status CtlLayer::SetLayerSelection(const FrameLayerSelection& selection) {
  ItemSelection& items = Items();
  items.ClearSelectedList();
  items.DropBand();
  const int count = items.Count();
  for (int i = 0; i < selection.Layers().Count(); ++i) {
    const int layer = static_cast<int>(selection.Layers().At(i));
    if (layer < count) items.Select(Row(RowOfLayer(count, layer)));
  }
  if (count > 0) {
    const int current = std::clamp(selection.CurrentLayer(), 0, count - 1);
    // The view is set first, so OnFocusChanged below finds its layer unchanged and asks for no
    // redraw.
    if (m_window && m_window->GetImageView()) m_window->GetImageView()->SetCurrentLayer(current);
    LayerListItem* row = Row(RowOfLayer(count, current));
    items.Select(row);
    SetFocusItem(row, false);
    OnFocusChanged(row, 0);
  }
  Relayout();
  return 0;
}

void CtlLayer::OnFocusChanged(PUISelItem* item, UINT) {
  if (!m_window || !item) return;
  const uint32_t layer = static_cast<LayerListItem*>(item)->layer;
  RefPtr<ImageView> view = m_window->GetImageView();
  // The comparison must come before SetCurrentLayer, or it would find no difference and the image
  // window would not be redrawn.
  const bool changed = view && view->CurrentLayer() != layer;
  if (view) view->SetCurrentLayer(layer);
  if (m_owner) m_owner->ShowLayer(layer);
  if (changed) m_window->Update(kCurrentLayerChanged, 0, 0);
}

// Asks first, and only Yes leads to the delete command, which is addressed to the shown document.
// No row is removed here.
void CtlLayer::DeleteSelected() {
  AppServices* services = AppServices::Get();
  ViewFrame* frame = MainViewFrame();
  if (!services || !frame || !m_window) return;
  const String question = TextOf(kDeleteQuestion);
  const int answer = services->ShowMessageBox(GetHandle(), question.c_str(), services->GetTitle().c_str(),
                                              MB_YESNOCANCEL | MB_ICONQUESTION, kMsgBoxRemember, kDeleteBoxId);
  if (answer == IDYES) ExecuteCommand(frame->GetCommandProcessor(), kDeleteLayerCommand, DocumentId());
}

// Rows mirror the document, so the grid is refused when it asks to delete one; DeleteSelected
// takes the command route.
Status CtlLayer::DeleteItem(PUISelItem*) { return kStatusFailed; }

// A new layer is requested from the main window, and only when an image window is shown. Null is
// returned because no row is made here.
PUISelItem* CtlLayer::NewItem(int) {
  if (m_window) {
    if (const HWND main = MainWindow()) SendMessageA(main, WM_COMMAND, kNewLayerCommand, 0);
  }
  return nullptr;
}

// The icons.

POINT CtlLayer::IconOrigin(int index) {
  RECT cell{};
  GetCellRect(index, &cell);
  // Icons are centred in the height of the cell: a cell 24 pixels high puts a 16-pixel icon 4
  // pixels below its top.
  const POINT content{cell.left, cell.top + (cell.bottom - cell.top - kIconSize) / 2};
  return ClientToContent(content.x, content.y, 0);
}

// Returns 1 over the visibility button, 2 over the exclusive button and 0 elsewhere. The tooltip
// and mouse code use the same numbers.
int CtlLayer::IconAt(int index, POINT point) {
  LayerListItem* row = Row(index);
  if (!row) return 0;
  const POINT origin = IconOrigin(index);
  if (row->visible.HitTest(origin.x, origin.y, point)) return 1;
  if (row->exclusive.HitTest(origin.x, origin.y, point)) return 2;
  return 0;
}

void CtlLayer::ClearPress() {
  m_pressed = nullptr;
  m_pressedItem = nullptr;
  m_pressedKind = 0;
}

// Handles the icons in two phases: a button press picks a button and remembers it, and later mouse
// messages go to that button until the release. TRUE means the message is used up and the grid
// does not see it. While the list itself is tracking a press the icons stay out of it.
BOOL CtlLayer::OnIconMouse(HWND window, UINT message, int x, int y) {
  if (PressState() != kIdle) return FALSE;
  if (!m_pressed) {
    const int index = InsertIndexFromPoint(x, y);
    const POINT point{x, y};
    // The insert index can equal the row count, for a point below the last row, so it is checked
    // before a row is looked up.
    const int kind = index < Items().Count() ? IconAt(index, point) : 0;
    if (kind == 0) return FALSE;
    LayerListItem* row = Row(index);
    ImageButton& button = kind == 1 ? row->visible : row->exclusive;
    const POINT origin = IconOrigin(index);
    // The state is read before the button sees the message, so that the release can tell whether
    // it really changed.
    const int before = button.GetState();
    if (!button.OnMouse(window, message, x, y, origin)) return FALSE;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
      m_pressed = &button;
      m_pressedItem = row;
      m_pressedKind = kind;
      m_pressedOrigin = origin;
      m_pressedState = before;
    }
    return TRUE;
  }
  m_pressed->OnMouse(window, message, x, y, m_pressedOrigin);
  if (message != WM_LBUTTONUP) return TRUE;
  // State, layer and kind are copied out now because ClearPress below wipes the pointers they come
  // from.
  const int now = m_pressed->GetState();
  const bool on = now == ImageButton::kOn;
  const uint32_t layer = m_pressedItem->layer;
  const int kind = m_pressedKind;
  // A release off the button leaves its state, and the document, as they were.
  const bool toggled = now != m_pressedState;
  ClearPress();
  if (GetCapture() == window) ReleaseCapture();
  ViewFrame* frame = MainViewFrame();
  if (!toggled || !frame) return TRUE;
  // The new state picks the command: the visibility button now on sends ShowLayer and now off
  // HideLayer, and the exclusive button works likewise. The document is changed by the command,
  // not by the button.
  const int32_t code = kind == 1 ? (on ? CmdCode::ShowLayer : CmdCode::HideLayer)
                                 : (on ? CmdCode::SetLayerExclusive : CmdCode::ClearLayerExclusive);
  ExecuteLayerCommand(frame->GetCommandProcessor(), code, layer);
  return TRUE;
}

int32_t CtlLayer::HitTest(HWND window, int x, int y) {
  const int32_t hit = GridCtl::HitTest(window, x, y);
  // Drag tracking is told of the hit on each call, before the icon test and whatever that finds.
  TrackDragOutside(*this, window, x, y, hit);
  if (hit == kHitNoItem || hit == kHitItem || hit == kHitSelected) {
    const int index = InsertIndexFromPoint(x, y);
    // Over an icon the flag is added to the grid's own hit value, so CursorForHit can recognise it
    // while the rest of the value stays.
    if (PressState() == kIdle && index < Items().Count() && IconAt(index, POINT{x, y}) != 0) return hit | kHitIcon;
  }
  return hit;
}

HCURSOR CtlLayer::CursorForHit(HWND window, int32_t hit) {
  // A drag outside the list has the first say on the cursor, then an icon under the pointer, then
  // the grid.
  if (const HCURSOR cursor = DragCursorOutside(*this, window, hit)) return cursor;
  if (hit & kHitIcon) return LoadModuleCursor(kIconCursor);
  return GridCtl::CursorForHit(window, hit);
}

// Window messages.

LRESULT CtlLayer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Icons get mouse messages before the grid does. While the document is busy they are left out
  // and the message goes straight to the grid.
  if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL && !IsBusy() &&
      OnIconMouse(window, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
    return 0;
  }
  switch (message) {
    case WM_CANCELMODE:
      // If the system cancels the mouse mode, the press is dropped and no layer command is sent.
      // The grid still gets the message for its own tracking.
      if (m_pressed) {
        m_pressed->Cancel(window, m_pressedOrigin);
        ClearPress();
      }
      break;
    case WM_SIZE: {
      // Names take the width left beside the icon column, but not less than 0. Row height is the
      // larger of icon and text plus 4: text 13 pixels high gives 16 + 4 = 20, and text 20 pixels
      // high gives 24.
      const int width = std::max(0, static_cast<int>(LOWORD(lParam)) - kIconAreaWidth);
      const HFONT font = HFONT(static_cast<uint32_t>(SendMessageA(window, WM_GETFONT, 0, 0)));
      SetItemSize(width, std::max(kIconSize, TextHeight(window, font)) + 4);
      break;
    }
    default:
      break;
  }
  return GridCtl::WindowProc(window, message, wParam, lParam);
}

// Painting.

void CtlLayer::DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) {
  if (!m_window) return;
  auto* row = static_cast<LayerListItem*>(item);
  RECT cell = cellRect;
  // One pixel at the top and one at the bottom are left out of the fills for the separator lines
  // drawn further down.
  cell.top += 1;
  cell.bottom -= 1;
  const RECT& inner = itemRect;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // In the mask state the cell is a flat grey block without name or icons; the separator lines are
  // still added.
  if (state == kDrawMask) {
    FillColor(dc, cell, kDraggedGrey);
  } else {
    const HFONT font = HFONT(static_cast<uint32_t>(SendMessageA(GetHandle(), WM_GETFONT, 0, 0)));
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ();
    const bool selected = (row->flags & PUISelItem::kSelected) != 0;
    const COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetItemBackColor(row));
    // One call paints both the background and the name. Clipping keeps a long name inside its
    // rectangle, and the fills that follow cover just the margins around it, so no area is painted
    // twice.
    ExtTextOutA(dc, inner.left + 2, inner.top + 2, ETO_OPAQUE | ETO_CLIPPED, &inner, row->name.c_str(),
                static_cast<UINT>(row->name.GetLength()), nullptr);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    if (font) SelectObject(dc, oldFont);
    // Around the name: the icon column on the left, the margins elsewhere.
    FillColor(dc, RECT{cell.left, cell.top, inner.left, cell.bottom}, face);
    FillColor(dc, RECT{inner.right, cell.top, cell.right, cell.bottom}, face);
    FillColor(dc, RECT{inner.left, cell.top, inner.right, inner.top}, face);
    FillColor(dc, RECT{inner.left, inner.bottom, inner.right, cell.bottom}, face);
    // This is the same position that IconOrigin works out for hit testing. The two must stay in
    // step, or clicks would miss the icons as drawn.
    const POINT origin{cell.left, cellRect.top + (cellRect.bottom - cellRect.top - kIconSize) / 2};
    row->visible.Draw(dc, origin.x, origin.y);
    row->exclusive.Draw(dc, origin.x, origin.y);
    // The current-layer marker in the 16 pixels left of the name.
    if (row == Items().Focus() && m_currentIcon) {
      DrawIconEx(dc, inner.left - kIconSize, origin.y, m_currentIcon, kIconSize, kIconSize, 0, HBRUSH(), DI_NORMAL);
    }
  }
  // A light line at the top and a dark one at the bottom set the rows apart. They come after the
  // fills so that nothing covers them.
  const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
  RECT line{cellRect.left, cellRect.top, cellRect.right, cellRect.top + 1};
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
  SetBkColor(dc, GetSysColor(COLOR_BTNSHADOW));
  line = RECT{cellRect.left, cellRect.bottom - 1, cellRect.right, cellRect.bottom};
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
  if (state == kDrawDropOnto) {
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    DrawRectFrame(dc, inner);
  } else if (state == kDrawMarkBefore || state == kDrawMarkAfter) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The insertion mark is a line with a short tick at both ends pointing into the row. For a
    // cell from 20 to 40, "before" draws at y 20 with ticks from 20 to 23, and "after" at y 39
    // with ticks from 37 to 40.
    const int y = state == kDrawMarkBefore ? cellRect.top : cellRect.bottom - 1;
    const int into = state == kDrawMarkBefore ? 1 : -1;
    line = RECT{cellRect.left, y, cellRect.right - 2, y + 1};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
    for (const int x : {cellRect.left + 1, cellRect.right - 4}) {
      DrawVertLine(dc, std::min(y, y + 2 * into), std::max(y, y + 2 * into) + 1, x);
    }
  }
  SetBkColor(dc, oldBack);
}

// Rename.

void CtlLayer::BeginRename(PUISelItem* item) {
  auto* row = static_cast<LayerListItem*>(item);
  RECT inner{};
  ViewFrame* frame = MainViewFrame();
  if (!m_window || !frame || !GetItemRectInClient(row, &inner)) return;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  // A row scrolled wholly out of view is not renamed, as the edit field would open outside the
  // visible list.
  if (inner.bottom <= client.top || inner.top >= client.bottom) return;
  CancelRenameTimer(GetHandle());
  // Name, layer and document ID are copied before the edit runs. Should the list be filled again
  // in the meantime, the row would be gone when Run returns.
  String name = row->name;
  const uint32_t layer = row->layer;
  const int32_t document = DocumentId();
  InPlaceEdit edit;
  const Status status = edit.Run(name, WS_BORDER, 0, inner.left, inner.top, inner.right - inner.left,
                                 inner.bottom - inner.top, this, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)),
                                 kNameLimit);
  // A cancelled edit or an empty name changes nothing. Otherwise the name goes out as a command
  // for the document and layer noted at the start, even if another document is shown by now.
  if (status == 0 && !name.IsEmpty()) ChangeLayerName(frame->GetCommandProcessor(), document, layer, name.c_str());
}

// Tooltips.

BOOL CtlLayer::GetTipText(PUISelItem* item, String* text, int x, int y) {
  auto* row = static_cast<LayerListItem*>(item);
  if (!row) return FALSE;
  const int kind = IconAt(Items().IndexOf(row), POINT{x, y});
  // The flag is kept for MeasureTip and DrawTip, which are not told where the pointer is, so this
  // method has to run before them.
  m_tipPreview = kind == 0;
  if (kind == 1) {
    *text = TextOf(row->visible.GetState() == ImageButton::kOn ? 5040 : 5041);
  } else if (kind == 2) {
    *text = TextOf(row->exclusive.GetState() == ImageButton::kOn ? 5042 : 5043);
  } else {
    *text = row->name;
  }
  return TRUE;
}

BOOL CtlLayer::PlaceTip(PUISelItem* item, int x, int y, RECT* rect) {
  const int index = Items().IndexOf(item);
  const int kind = IconAt(index, POINT{x, y});
  // Over an icon the tip belongs to that button's rectangle, and elsewhere to a 32-pixel square
  // around the pointer: at (100, 50) it runs from (84, 34) to (116, 66).
  if (kind != 0) {
    const POINT origin = IconOrigin(index);
    const RECT& button = kind == 1 ? kVisibleRect : kExclusiveRect;
    *rect = RECT{button.left + origin.x, button.top + origin.y, button.right + origin.x, button.bottom + origin.y};
  } else {
    *rect = RECT{x - 16, y - 16, x + 16, y + 16};
  }
  return TRUE;
}

// Fits the image to the preferred width without enlarging it, then adds the name strip. With a
// limit of 128 and a strip of 16, a 640 by 480 image gives 128 by 96 + 16 = 112. An image without
// area leaves the strip alone at width 0.
SIZE CtlLayer::TipPreviewSize(int32_t imageWidth, int32_t imageHeight, int32_t stripHeight) {
  if (imageWidth <= 0 || imageHeight <= 0) return {0, stripHeight};
  const int32_t limit = std::clamp<int32_t>(Preferences().CtlLayer_TTPreview.cx, 1, kMaxTipPreviewWidth);
  const int32_t width = std::min(limit, imageWidth);
  // The product is formed in 64 bits because width times image height can exceed 32 bits for tall
  // images.
  const auto height = static_cast<int32_t>(int64_t{width} * imageHeight / imageWidth);
  return {width, height + stripHeight};
}

namespace {
int32_t TipStripHeight() { return TextHeight(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) + 2; }
}  // namespace

BOOL CtlLayer::MeasureTip(PUISelItem*, RECT* rect) {
  Document* document = ShownDocument();
  // Tips over an icon have no preview, so FALSE is returned and the rectangle is left as it came.
  if (!m_tipPreview || !document || !document->Data()) return FALSE;
  const ImageInfo& info = document->Data()->Info();
  const SIZE size =
      TipPreviewSize(static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), TipStripHeight());
  rect->right = rect->left + size.cx;
  rect->bottom = rect->top + size.cy;
  return TRUE;
}

int CtlLayer::DrawTip(PUISelItem* item, HDC dc, const RECT& rect, const String& text) {
  auto* row = static_cast<LayerListItem*>(item);
  Document* document = ShownDocument();
  if (!m_tipPreview || !row || !document || !document->Data()) return 0;
  DocData& data = *document->Data();
  const int32_t strip = TipStripHeight();
  // The size is worked out just as in MeasureTip, so the picture and the strip fill the rectangle
  // measured there.
  const SIZE size =
      TipPreviewSize(static_cast<int32_t>(data.Info().width), static_cast<int32_t>(data.Info().height), strip);
  ComposeRequest request;
  request.rect = {0, 0, size.cx, size.cy - strip};
  request.zoomedWidth = size.cx;
  request.zoomedHeight = size.cy - strip;
  request.frame = m_window && m_window->GetImageView() ? m_window->GetImageView()->CurrentFrame() : 0;
  // The request names the row's own layer, so the tip shows that layer by itself, in the frame the
  // view is on.
  request.layer = static_cast<int32_t>(row->layer);
  ComposedImage picture;
  // The lock covers only the composing. Drawing works from the finished picture, and if composing
  // failed the strip with the name is still drawn.
  data.Lock();
  const Status composed = ComposeFrame(data, request, picture);
  data.Unlock();
  if (composed == kStatusOk) DrawComposedImage(dc, picture, rect.left, rect.top);
  RECT band{rect.left, rect.bottom - strip, rect.right, rect.bottom};
  FillRect(dc, &band, GetSysColorBrush(COLOR_INFOBK));
  const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  DrawTextA(dc, text.c_str(), -1, &band, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  SelectObject(dc, font);
  return 1;
}

// Commands and menus.

BOOL CtlLayer::PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) {
  // Menu mode 1 and an empty list get no menu. Mode 2 takes the free-space menu and other modes
  // the row menu.
  if (menuMode == 1 || Items().Count() == 0) return FALSE;
  if (menu.Load(menuMode == 2 ? kFreeSpaceMenu : kRowsMenu) != 0) return FALSE;
  PUISel::PrepareMenu(window, x, y, hit, menuMode, menu);
  return TRUE;
}

int32_t CtlLayer::GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) {
  if (command == kToggleVisibility) return 1;
  if (IsFrameCommand(command)) {
    ViewFrame* frame = MainViewFrame();
    // The frame's answer is cut down to its enabled and checked bits; a missing frame or no answer
    // counts as 0, which shows the command disabled.
    const uint32_t state = frame ? frame->GetCommandState(command, kStateSourceMenu) : kCommandNoAnswer;
    return state == kCommandNoAnswer ? 0 : static_cast<int32_t>(state & (kCommandEnabled | kCommandChecked));
  }
  return GridCtl::GetCommandState(command, window, x, y, hit, menuMode);
}

BOOL CtlLayer::OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) {
  const int32_t state = GetCommandState(command, window, x, y, hit, menuMode);
  // The state is asked for again when the command arrives, so a command that is not enabled is not
  // run and FALSE is returned.
  if (state == kNotHandled || !(state & 1)) return FALSE;
  if (command == kToggleVisibility) {
    if (ViewFrame* frame = MainViewFrame()) {
      ExecuteCommand(frame->GetCommandProcessor(), CmdCode::ToggleSelectedLayersVisible, kCmdAnyKey);
    }
    return TRUE;
  }
  if (IsFrameCommand(command)) {
    // These commands are carried out by the main window, the same place their state comes from, so
    // menu and action agree.
    if (const HWND main = MainWindow()) SendMessageA(main, WM_COMMAND, command, 0);
    return TRUE;
  }
  return GridCtl::OnMenuCommand(window, x, y, hit, menuMode, menu, command);
}

// Dragging layers out.

void CtlLayer::Drop(HWND window, int x, int y, uint32_t keys, int32_t, BOOL ask) {
  Document* document = ShownDocument();
  if (!document || !document->Data()) return;
  DocData& source = *document->Data();
  RefPtr<LayerDragPayload> payload(new LayerDragPayload);
  FrameLayerSelection selection;
  // The view supplies the frames first, and GetLayerSelection then puts in the layers chosen in
  // this list. The other way round, the view's layers could replace them.
  if (RefPtr<ImageView> view = m_window->GetImageView()) view->GetSelection(selection);
  GetLayerSelection(selection);
  // A drag needs at least one frame, so when none is selected the view's current frame is taken,
  // or frame 0 without a view.
  if (selection.Frames().Count() == 0 && source.FrameCount() > 0) {
    const uint32_t frame = m_window->GetImageView() ? m_window->GetImageView()->CurrentFrame() : 0;
    selection.AddFrame(frame);
  }
  // The payload carries its own copy of the chosen layers, made under the source's lock, so a
  // later change to the source does not alter what is being dragged. If copying fails, no drag
  // starts.
  payload->data = RefPtr<DocData>(new DocData(source.Manager()));
  source.Lock();
  const Status copied = source.CopySelectionTo(*payload->data, selection, false);
  source.Unlock();
  if (copied != 0) return;
  payload->selection = selection;
  AddPayload(payload.Get());
  TrackPayloads(*this, window, x, y, keys, ask, kDragSourceLayerList);
}

// Dropping layers on the list.

CtlLayer* CtlLayer::SourceList(DragSource* source) const {
  // Null means the drag did not come from a layer list; callers use this to tell moves within
  // lists from other sources.
  return dynamic_cast<CtlLayer*>(source);
}

BOOL CtlLayer::IsDropTargetWindow(HWND window) { return IsLayerListTarget(window) ? TRUE : FALSE; }

BOOL CtlLayer::ShowsDragImage(HWND window) { return IsLayerListTarget(window) ? TRUE : FALSE; }

BOOL CtlLayer::IsDropFromSelf(DragSource* source, int) {
  return source == static_cast<DragSource*>(this) ? TRUE : FALSE;
}

int32_t CtlLayer::GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                                      const DragPayloads& payloads) {
  if (command == kCmdDropReplace) {
    // Replacing needs exactly one payload, holding exactly one layer; anything else turns the
    // command off before the grid is asked.
    auto* payload = payloads.size() == 1 ? dynamic_cast<LayerDragPayload*>(payloads[0]) : nullptr;
    if (!payload || payload->selection.Layers().Count() != 1) return 0;
  }
  return GridCtl::GetDropCommandState(command, source, x, y, keys, mode, payloads);
}

int CtlLayer::Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) {
  // The drop position must be located first, because DropKindNow reports on the position found
  // here.
  LocateDrop(x, y);
  CtlLayer* from = SourceList(source);
  // A drop from another layer list is accepted only when both lists show the same document.
  if (from && from != this && from->ShownDocument() != ShownDocument()) return 0;
  const UINT command = DropKindNow() == kDropOnto ? kCmdDropMoveBefore : kCmdDropMoveHere;
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

void CtlLayer::BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                             HMENU menu) {
  LocateDrop(x, y);
  const bool onto = DropKindNow() == kDropOnto;
  if (CopyMenuItems(onto ? kItemDropMenu : kClientDropMenu, menu) != 0) return;
  // The default entry is the command that a drop without a menu would run: before the row when
  // dropped onto one, otherwise at the insertion point.
  SetMenuDefaultItem(menu, onto ? kCmdDropMoveBefore : kCmdDropMoveHere, FALSE);
  UpdateDropMenuStates(source, x, y, keys, mode, payloads, menu);
}

int CtlLayer::DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                              HMENU, UINT command) {
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

Status CtlLayer::RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                                UINT command) {
  // Command 2 is the dialog cancel code and is passed on like the drop commands from copy to
  // replace; others are ignored.
  if (command == 2 || (command >= kCmdDropCopyHere && command <= kCmdDropReplace)) {
    OnDropCommand(source, x, y, keys, mode, payloads, command);
  }
  return kStatusFailed;
}

Status CtlLayer::InsertValues(DragSource* source, int, int, uint32_t, int, const DragPayloads& payloads, BOOL move,
                              int index) {
  auto* payload = payloads.empty() ? nullptr : dynamic_cast<LayerDragPayload*>(payloads[0]);
  Document* target = ShownDocument();
  ViewFrame* frame = MainViewFrame();
  if (!payload || !target || !target->Data() || !frame) return kStatusFailed;
  // Rows count from the top but layer positions from the bottom, so the index is turned round:
  // with five rows, dropping above row 0 gives position 5 and dropping below the last row gives 0.
  // The result is kept from going negative.
  const uint32_t position = static_cast<uint32_t>(std::max(0, Items().Count() - index));
  const int32_t id = static_cast<int32_t>(target->GetId());
  if (!move) {
    // The payload's selection is copied because it is widened here to take in all the target's
    // frames: with 10 frames the range added is 0 to 9. The test for frames keeps 0 - 1 from
    // turning into a huge unsigned number.
    FrameLayerSelection selection;
    selection = payload->selection;
    const int64_t frames = target->Data()->FrameCount();
    if (frames > 0) selection.AddFrameRange(0, static_cast<uint32_t>(frames - 1));
    return CopyMoveLayers(frame->GetCommandProcessor(), id, position, &selection, 1);
  }
  CtlLayer* from = SourceList(source);
  // A move is allowed only when the drag comes from a layer list showing this very document; its
  // layers are then reordered with the payload's selection as it stands.
  if (!from || from->ShownDocument() != target) return kStatusFailed;
  return CopyMoveLayers(frame->GetCommandProcessor(), id, position, &payload->selection, 0);
}
