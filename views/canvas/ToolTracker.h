// The canvas's mouse client: which mouse action a button stands for, and
// the strokes, colour picks, zooms and context menu it carries out. A
// stroke never reaches the tool from a mouse message: its steps go to the
// command processor as records 224, 223 and 225.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "platform/window.h"
#include "views/render/PixelCaret.h"

class DrBmpWin;

// Mouse actions of the buttons.
constexpr uint32_t kActionNone = 0;
constexpr uint32_t kActionStroke = 1;
constexpr uint32_t kActionStrokeSwapped = 2;
constexpr uint32_t kActionPick = 3;
constexpr uint32_t kActionZoom = 4;
constexpr uint32_t kActionMenu = 5;

// Stroke records and their key flags.
constexpr int32_t kCmdStrokeMove = 223;
constexpr int32_t kCmdStrokeDown = 224;
constexpr int32_t kCmdStrokeUp = 225;
constexpr uint32_t kStrokeCancelled = 0x10000;
constexpr uint32_t kAddToSelection = 0x40000;
constexpr uint32_t kSubtractFromSelection = 0x80000;
constexpr uint32_t kEraserStroke = 0x400000;
constexpr int32_t kCmdDeselect = 291;
// How a selection tool's stroke combines with the selection.
constexpr uint32_t kCombineReplace = 0;
constexpr uint32_t kCombineAdd = 1;
constexpr uint32_t kCombineSubtract = 2;
constexpr uint32_t kKeyAlt = 0x20;

// The tool-check messages, 0 when the tool may run.
constexpr uint32_t kNoValidTool = 5419;
constexpr uint32_t kOutlineRequired = 5420;
constexpr uint32_t kOutlineOrFillRequired = 5421;
constexpr uint32_t kFillRequired = 5503;
constexpr uint32_t kSelectionFillRequired = 5504;

// Caret modes: off, on, or back to the saved mode; kCaretSave also saves the new one.
constexpr uint32_t kCaretOff = 0;
constexpr uint32_t kCaretOn = 1;
constexpr uint32_t kCaretRestore = 2;
constexpr uint32_t kCaretSave = 4;

class ToolTracker {
 public:
  static constexpr uint32_t kNoStroke = 0, kStrokePending = 1, kStrokeActive = 2;

  // The caret's first mode comes from "View.Cursor.Show".
  explicit ToolTracker(DrBmpWin& canvas);

  // The action of a button message; codes outside 0 to 5 do nothing.
  uint32_t ButtonAction(UINT message) const;
  // Answers whether it took the message.
  BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys);
  // Escape, the focus gone or a shortcut about to run.
  void CancelStroke(HWND window);
  // The check before every stroke: 0, or the message it showed.
  uint32_t CheckTool();
  // What the check would answer, without showing anything.
  uint32_t ToolProblem() const;
  uint32_t StrokeState() const { return m_strokeState; }
  // Hit 1 is the client area: the tool's cursor, the no-tool cursor when
  // it cannot draw, none while a drag hides the mouse; else the arrow.
  void SetToolCursor(uint32_t hit);
  // Buttons and modifiers held now, as the mouse messages give them.
  static uint32_t KeyFlagsNow();

  // The pixel caret lives while the canvas has the focus and it is shown.
  void OnFocusGained(HWND window);
  void OnFocusLost(HWND window);
  void SetCaretMode(uint32_t mode);
  bool IsCaretShown() const { return m_caretShown != 0; }
  // After a zoom or a scroll.
  void RefreshCaret();
  // The caret's image point, rows from the top; 0x40002 while it is off.
  Status GetCaretPoint(POINT* point) const;
  // The tool pane's cursor text: the caret's point or the one under the
  // mouse, with the colour there, by "DrBmpWin.StatusBar.InfoFlags".
  void RefreshCursorStatus();
  // "x,y, [colour]" of an image point (rows from the bottom), "--,--" outside.
  String FormatPointStatus(POINT image) const;

  // The caret keys 14017 to 14026 and the keyboard's clicks and drags at
  // the caret 14027 to 14032; 1 when nothing could move or draw.
  LRESULT OnKeyCommand(UINT id);

  // The stroke records' steps, image points with rows from the bottom: the
  // current tool draws on the canvas's surface with its view.
  void StrokeDownStep(int32_t x, int32_t y, uint32_t flags);
  void StrokeMoveStep(int32_t x, int32_t y, uint32_t flags);
  void StrokeUpStep(int32_t x, int32_t y, uint32_t flags);
  // The canvas gave up the stroke: no record ends it.
  void DropStroke();

  // Arrows, Home, End, Page Up and Page Down move the selection while its
  // handles show; the key's release submits the move. 1 when taken.
  LRESULT KeyNudge(UINT key, LPARAM lParam);
  LRESULT EndKeyNudge(UINT key);
  bool IsNudging() const { return m_nudgeCopy.Get() != nullptr && m_nudgeKey != 0; }
  static bool IsNudgeKey(UINT key);
  // A press inside the selection, its drag that moves the selection (with
  // its pixels unless the selection-only key is held), and its release,
  // which submits the move; false from the release when nothing moved.
  bool PressSelectionBody(POINT client);
  void DragSelectionBody(POINT client, uint32_t keys);
  bool ReleaseSelectionBody(bool cancelled);
  bool IsMovingBody() const { return m_nudgeCopy.Get() != nullptr && m_nudgeKey == 0; }

 private:
  BOOL BeginStroke(HWND window, int x, int y, uint32_t keys, uint32_t colourMode);
  void MoveStroke(int x, int y, uint32_t keys);
  void EndStroke(int x, int y, uint32_t keys, bool cancel);
  void StartStroke(uint32_t keys);
  void Submit(int32_t code, POINT client, uint32_t keys);
  void PickColor(UINT message, int x, int y, uint32_t keys);
  void ZoomAt(UINT message, int x, int y, uint32_t keys);
  // Behaviour and requirement words of the current tool; false without one.
  bool ToolFlags(uint32_t flags[2]) const;

  // A fresh tool set of the current plug-ins and colours for the canvas's
  // surface, the colours arranged by the mode and the combine mode by the keys.
  void CaptureToolSet(uint32_t colourMode, uint32_t keys);
  void ReleaseToolSet();
  void SubmitDeselect();
  POINT SnapStrokePoint(int32_t x, int32_t y) const;
  // The flags a tool gets: combine mode, the stroke's button and eraser mode.
  uint32_t StrokeFlags(uint32_t flags) const;
  void InvalidateDirty();
  // Floating pixels go into their cell and the selection is flattened or
  // dropped as the tool needs; false when that failed.
  bool PrepareSelection();

  // A move of the selection by keys or by its body: the copy its command
  // works on, the floating pixels lifted (or dropped, moving the outline
  // alone) for the preview, the preview's steps and the command or, when
  // cancelled, the content given back.
  bool TakeMoveCopy(uint32_t selectionOnly);
  bool LiftForMove();
  void MoveSelectionTo(POINT position);
  // Scrolls the edge a nudge moved out of the client back into view.
  void KeepNudgedEdgeInView(POINT delta);
  void FinishMove(bool cancelled);

  // A click at the caret, or a drag's start or end there, with the
  // selection keys of its command.
  LRESULT KeyButton(UINT id);
  void MoveCaretTo(POINT point);
  // Scrolls a caret that left the client back into view.
  void KeepCaretInView(POINT previousClient);

  DrBmpWin& m_canvas;
  PixelCaret m_caret;
  // The last pointer position over the canvas, client coordinates.
  POINT m_hoverPoint{};
  uint32_t m_caretShown;
  uint32_t m_savedCaretMode;
  uint32_t m_strokeState = kNoStroke;
  uint32_t m_action = kActionNone;
  uint32_t m_doubleClickButton = 0;
  // 0x100000 or 0x200000 while the middle or right button draws.
  uint32_t m_strokeButton = 0;
  // The stroke adds only because "Selection.AlwaysAdd" is on.
  bool m_alwaysAdd = false;
  bool m_inContextMenu = false;
  // The stroke follows the caret keys until its second press.
  bool m_keyDrag = false;
  RefPtr<DocData> m_nudgeCopy;
  POINT m_nudgeOrigin{};
  UINT m_nudgeKey = 0;
  uint32_t m_nudgeSelOnly = 0;
  POINT m_bodyPress{};
  bool m_bodyMoved = false;
  // The selection as a selection-only nudge found it.
  std::unique_ptr<BitmapSurface> m_nudgeSurface;
  POINT m_startPoint{};
  POINT m_lastPoint{};
};
