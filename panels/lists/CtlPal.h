// The palette list of the Swatches panel: a grid of colour cells over the
// transparency checkerboard. Clicks apply a colour to the current colours by
// the palette's mouse bindings; the menus edit, snap, blend, sort and fill
// it; colours travel by drag and drop and through the clipboard. The panel
// saves and restores its contents through the operations below.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/lists/GridCtl.h"
#include "imaging/pixels/ColorValue.h"
#include "views/dragdrop/DropSources.h"

class ColorList;

class PaletteItem : public PUISelItem {
 public:
  // Transparent black until it is given a colour.
  ColorValue color = ColorValue::From32(0, ColorType::Rgba8);
};

class CtlPal : public GridCtl, public DropColorSource {
 public:
  // The most colours a palette holds; growing stops there.
  static constexpr int kMaxEntries = 65536;
  // WM_NOTIFY codes to the parent.
  static constexpr UINT kNotifyContents = static_cast<UINT>(-2);
  static constexpr UINT kNotifySelection = static_cast<UINT>(-1);
  enum SortKey { kSortIntensity, kSortRgb, kSortHue, kSortAlpha };

  CtlPal();

  Status Create(Window* parent, DWORD style, int x, int y, int width, int height, UINT id);
  // Past the end: 0x40002 without grow; with grow, copies are appended up to
  // the index, 0x40002 when it lies beyond kMaxEntries.
  Status SetEntry(int index, const ColorValue& color, bool grow);
  Status AppendColor(const ColorValue& color, bool relayout);
  Status GetEntry(int index, ColorValue* color);
  // -1 without a focus item.
  int GetFocusColor(ColorValue* color);
  void NotifyChanged() { Notify(kNotifyContents); }
  void Refresh(bool setCurrent);
  void LoadWebSafe() { RunCommand(15021); }
  // Nonzero when the command ran.
  BOOL RunCommand(UINT command);
  int32_t CommandState(UINT command);
  PaletteItem* Item(int index) { return static_cast<PaletteItem*>(Items().At(index)); }

  // The item list's hooks.
  int32_t HitTest(HWND window, int x, int y) override;
  HCURSOR CursorForHit(HWND window, int32_t hit) override;
  void OnFocusChanged(PUISelItem* item, UINT cause) override;
  void DeleteSelected() override;
  PUISelItem* CreateItemAt(int index) override;
  PUISelItem* NewItem(int index) override;
  Status SetItemValue(PUISelItem* item, DragPayload* value) override;
  void ActivateItem(PUISelItem* item) override;
  Status Copy() override;
  Status Cut() override;
  Status PasteAt(int index) override;
  void Drop(HWND window, int x, int y, uint32_t keys, int32_t hit, BOOL ask) override;
  BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) override;
  int32_t GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) override;
  BOOL OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) override;
  BOOL OnContextMenuOutside(HWND window, int screenX, int screenY) override;
  BOOL GetTipText(PUISelItem* item, String* text, int x, int y) override;
  BOOL OnItemClick(PUISelItem* item, UINT message) override;

  // The grid window's hooks.
  void OnDestroy() override;
  void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) override;
  BOOL OnItemCommand(UINT command) override;
  int32_t GetItemCommandState(UINT command) override;
  BOOL IsDropTargetWindow(HWND window) override;
  BOOL ShowsDragImage(HWND window) override;
  BOOL IsDropFromSelf(DragSource* source, int mode) override;
  int32_t GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                              const DragPayloads& payloads) override;
  bool HasColorItemAt(POINT client) override;

  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override;
  void BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                     HMENU menu) override;
  int DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                      HMENU menu, UINT command) override;

 private:
  void Notify(UINT code);
  std::vector<PaletteItem*> SelectedInOrder();
  // The colours' channels as 16-bit values.
  static ColorValue As(const ColorValue& color, ColorType type);
  void SetSelectionTo(const ColorValue& color);
  void Snap(const ColorList& list);
  void Blend(ColorType type);
  void MakeGrayscale();
  void InsertSystemColors();
  void ReplaceByWebSafe();
  Status Sort(SortKey key);
  // Inserts type-9 items at the index (-1: count - 1, or 0 below 1) and selects them.
  void InsertColors(const std::vector<ColorValue>& colors, int index);
  void SelectIndexRange(int first, int count);
  // The colour dialog on the colour; true on OK.
  bool ChooseColor(ColorValue& color);
  void EditSelection();
  void RemoveSelection() { RemoveSelectedItems(true); }
  void MakeCurrent(const ColorValue& color);
  Status RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                        UINT command);

  // A drop that moves within the list deletes the dragged items without asking.
  bool m_dropping = false;
};
