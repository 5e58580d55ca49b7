// The layer list of the Layers panel: one row per layer of the shown document
// window, the top layer first, with a visible and an exclusive button, the
// current-layer marker and the name. Its selection is the window's layer
// selection and its focus row the current layer. Every edit it starts is a
// command record; the rows follow when the document's update refills them.
#pragma once

#include <cstdint>

#include "framework/controls/buttons/ImageButton.h"
#include "framework/controls/lists/GridCtl.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/FrameLayerSelection.h"
#include "views/dragdrop/DropSources.h"
#include "views/windows/ImageWin.h"

class Document;


// What the list needs of the Layers panel that owns it.
class LayerListOwner {
 public:
  // The panel's controls follow the list's window (none when it has none).
  virtual void UpdateControls() = 0;
  // The attributes shown are those of the layer.
  virtual void ShowLayer(uint32_t layer) = 0;
  // The window enabled and disabled with the document's busy state.
  virtual HWND PanelWindow() = 0;

 protected:
  ~LayerListOwner() = default;
};

class LayerListItem : public PUISelItem {
 public:
  uint32_t layer = 0;
  ImageButton visible;
  ImageButton exclusive;
  String name;
};

class CtlLayer : public GridCtl, public DropLayerSource {
 public:
  static constexpr int kIconAreaWidth = 62;
  // Hit codes over an icon button carry this bit.
  static constexpr int32_t kHitIcon = 0x10000;
  static constexpr UINT kIconCursor = 28023;
  // A layer name keeps 39 characters and its terminating zero.
  static constexpr int kNameLimit = 40;

  CtlLayer();
  ~CtlLayer() override;

  Status Create(Window* parent, LayerListOwner* owner, DWORD style, int x, int y, int width, int height, UINT id);
  Status Fill(ImageWin* window, bool force);
  // 0x40002 when the document is neither a bitmap nor an animation.
  Status RefreshItems();
  int GetSelectedCount() { return static_cast<int>(Items().Selected().size()); }
  void UpdateEnabled();
  Status GetLayerSelection(FrameLayerSelection& selection);
  Status SetLayerSelection(const FrameLayerSelection& selection);
  ImageWin* ShownWindow() const { return m_window.Get(); }

  // Row k shows layer count - k - 1, both ways.
  static int RowOfLayer(int layerCount, int layer) { return layerCount - layer - 1; }
  LayerListItem* Row(int index) { return static_cast<LayerListItem*>(Items().At(index)); }

  // The item list's hooks.
  int32_t HitTest(HWND window, int x, int y) override;
  HCURSOR CursorForHit(HWND window, int32_t hit) override;
  BOOL IsBusy() override;
  void OnFocusChanged(PUISelItem* item, UINT cause) override;
  void DeleteSelected() override;
  Status DeleteItem(PUISelItem* item) override;
  PUISelItem* NewItem(int index) override;
  void Drop(HWND window, int x, int y, uint32_t keys, int32_t hit, BOOL ask) override;
  BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) override;
  int32_t GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) override;
  BOOL OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) override;
  BOOL GetTipText(PUISelItem* item, String* text, int x, int y) override;
  BOOL PlaceTip(PUISelItem* item, int x, int y, RECT* rect) override;
  // A row's tip shows the layer alone in the current frame above its name.
  BOOL MeasureTip(PUISelItem* item, RECT* rect) override;
  int DrawTip(PUISelItem* item, HDC dc, const RECT& rect, const String& text) override;
  // The preview's size for a picture of that size: at most "CtlLayer.TTPreview"
  // wide (1 to 512) and never wider than the picture, the name's strip below.
  static SIZE TipPreviewSize(int32_t imageWidth, int32_t imageHeight, int32_t stripHeight);
  void BeginRename(PUISelItem* item) override;

  // The grid window's hooks.
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) override;
  BOOL IsDropTargetWindow(HWND window) override;
  BOOL ShowsDragImage(HWND window) override;
  BOOL IsDropFromSelf(DragSource* source, int mode) override;
  int32_t GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                              const DragPayloads& payloads) override;
  // The dragged layers land as one command: a copy, or a move within one document.
  Status InsertValues(DragSource* source, int x, int y, uint32_t keys, int mode, const DragPayloads& payloads,
                      BOOL move, int index) override;

  // Dropping layers on the list: the left button at once, the right one through a menu.
  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override;
  void BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                     HMENU menu) override;
  int DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                      HMENU menu, UINT command) override;

 private:
  Document* ShownDocument() const;
  int32_t DocumentId() const;
  void SetRow(LayerListItem& row, const DocData& data, int32_t layer);
  // Focus row, owner and enabled state after the rows were made or updated.
  void FollowCurrentLayer();
  // The icon origin of a row in client coordinates.
  POINT IconOrigin(int index);
  // 1 visible, 2 exclusive, 0 none, for the client point in the row.
  int IconAt(int index, POINT point);
  BOOL OnIconMouse(HWND window, UINT message, int x, int y);
  void ClearPress();
  Status RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                        UINT command);
  // The list of another document's window dragged from, or null.
  CtlLayer* SourceList(DragSource* source) const;
  void BuildImageLists();

  RefPtr<ImageWin> m_window;
  LayerListOwner* m_owner = nullptr;
  // The tip being shown is a row's, drawn with its preview.
  bool m_tipPreview = false;
  HIMAGELIST m_visibleIcons{};
  HIMAGELIST m_exclusiveIcons{};
  HICON m_currentIcon{};
  ImageButton* m_pressed = nullptr;
  POINT m_pressedOrigin{};
  int m_pressedKind = 0;
  int m_pressedState = 0;
  LayerListItem* m_pressedItem = nullptr;
};
