/*
 * Resolves a click into an action number and carries that number out. The Find and Hint helpers
 * copy a fixed-size binding table into plain rows, so the row search and the hint formatter need
 * no knowledge of the table's type. The number found is what the Do...Action functions take, and
 * the menu commands are mapped onto the same numbers, so both routes end in the same code. Colour
 * picks change the main frame's current colours directly. Zoom in and out act on the window at
 * once, while the other zooms go through the frame's command processor.
 */
#include "views/actions/PickZoomActions.h"

#include <iterator>

#include "imaging/document/CurrentColors.h"
#include "operations/commands/CmdCalls.h"
#include "views/actions/BindingRows.h"
#include "views/frame/MainViewFrame.h"
#include "views/windows/ImageWin.h"

namespace {

// One text id per binding row, in row order. Hint takes table and ids with the same N, so a
// differing length does not compile.
constexpr uint32_t kPickTexts[] = {5380, 5381, 5382, 5383, 5384, 5385};
constexpr uint32_t kZoomTexts[] = {5386, 5387, 5388, 5389, 5473};
constexpr uint32_t kFirstPickCommand = 17019;
constexpr uint32_t kLastPickCommand = 17024;
constexpr int32_t kCmdZoomTo = 188;
constexpr int32_t kCmdZoomFit = 193;
constexpr int32_t kCmdZoomSelection = 194;

template <size_t N>
void CopyRows(const std::array<KeyBinding, N>& table, BindingRow (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    rows[i] = {static_cast<uint32_t>(table[i].keyMask), static_cast<uint32_t>(table[i].message),
               static_cast<uint32_t>(table[i].flags)};
  }
}

template <size_t N>
int32_t Find(const std::array<KeyBinding, N>& table, uint32_t message, uint32_t modifiers) {
  BindingRow rows[N];
  CopyRows(table, rows);
  return FindBindingRow(rows, static_cast<int>(N), message, modifiers);
}

template <size_t N>
Status Hint(String& text, const std::array<KeyBinding, N>& table, const uint32_t (&ids)[N]) {
  BindingRow rows[N];
  CopyRows(table, rows);
  return FormatBindingHint(text, rows, ids, static_cast<int>(N));
}

}  // namespace

int32_t FindColorPickAction(const PickColorTable& table, uint32_t message, uint32_t modifiers) {
  return Find(table, message, modifiers);
}

int32_t FindZoomAction(const ZoomActionTable& table, uint32_t message, uint32_t modifiers) {
  return Find(table, message, modifiers);
}

Status DoColorPickAction(int32_t action, const ColorValue& color) {
  // Tested before the range check, so a click without a binding succeeds even when there is no
  // main frame.
  if (action == -1) return 0;
  if (action < kPickOutline || action > kPickPrevious) return kStatusInvalidArgument;
  ViewFrame* frame = MainViewFrame();
  if (!frame) return kStatusFailed;
  CurrentColors& colors = frame->GetCurrentColors();
  switch (action) {
    case kPickOutline: colors.SetOutline(color, false); break;
    case kPickFill: colors.SetFill(color, false); break;
    case kPickBackground: colors.SetBackground(color, false); break;
    case kPickCurrent: colors.SetCurrent(color); break;
    case kPickNext: colors.CycleMode(false); break;
    default: colors.CycleMode(true); break;
  }
  return 0;
}

bool DoColorPickCommand(uint32_t command, const ColorValue& color) {
  if (command < kFirstPickCommand || command > kLastPickCommand) return false;
  // Relies on the ids running in the order of the actions: 17021 - 17019 = 2, which is
  // kPickBackground. The status is dropped, because the return value only tells whether the id
  // belongs here.
  DoColorPickAction(static_cast<int32_t>(command - kFirstPickCommand), color);
  return true;
}

Status DoZoomAction(int32_t action, int32_t x, int32_t y) {
  ViewFrame* frame = MainViewFrame();
  auto* window = frame ? dynamic_cast<ImageWin*>(frame->GetActiveChild()) : nullptr;
  // Comes before the test for -1, so an unbound click still fails without a picture window, unlike
  // in DoColorPickAction.
  if (!window || window->GetDocKind() == 0 || !window->GetCanvas()) return kStatusFailed;
  if (action == -1) return 0;
  // A window without a document addresses its commands to kCmdAnyKey instead of an id.
  const int32_t document = window->GetDoc() ? static_cast<int32_t>(window->GetDoc()->GetId()) : kCmdAnyKey;
  const POINT anchor{x, y};
  switch (action) {
    case kZoomActionIn:
      window->SetZoom(window->GetImageView()->ZoomIn(), &anchor, TRUE, FALSE, FALSE, TRUE);
      return 0;
    case kZoomActionOut:
      window->SetZoom(window->GetImageView()->ZoomOut(), &anchor, TRUE, FALSE, FALSE, TRUE);
      return 0;
    case kZoomActionOne: {
      CmdRecord record = MakeCommand(kCmdZoomTo, document);
      return frame->GetCommandProcessor().Execute(&record, 1, 1.0);
    }
    case kZoomActionFit: return ExecuteCommand(frame->GetCommandProcessor(), kCmdZoomFit, document);
    case kZoomActionSelection: return ExecuteCommand(frame->GetCommandProcessor(), kCmdZoomSelection, document);
    default: return kStatusInvalidArgument;
  }
}

bool DoZoomCommand(uint32_t command, int32_t x, int32_t y) {
  int32_t action;
  // The ids do not follow the order of the actions, so subtraction would not do: 17328 - 17326 = 2
  // is kZoomActionOne, but the command means the selection.
  switch (command) {
    case 17326: action = kZoomActionIn; break;
    case 17327: action = kZoomActionOut; break;
    case 17328: action = kZoomActionSelection; break;
    case 17329: action = kZoomActionOne; break;
    case 17330: action = kZoomActionFit; break;
    default: return false;
  }
  DoZoomAction(action, x, y);
  return true;
}

Status ColorPickHint(String& text, const PickColorTable& table) { return Hint(text, table, kPickTexts); }

Status ZoomHint(String& text, const ZoomActionTable& table) { return Hint(text, table, kZoomTexts); }
