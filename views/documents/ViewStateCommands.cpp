/*
 * Connects command codes to the view state of the picture windows: grid, rulers, zoom, channels,
 * playback position and the handles' mode. InstallViewStateCommands fills the processor, and each
 * handler then reads its arguments from the command context and finds its target when it runs.
 * Most act on the active window or write into its ImageView, while the selection handles and their
 * mode go to every open picture window. What a missing window means differs by command: some
 * report an error, others succeed and do nothing.
 */
#include "views/documents/ViewStateCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/DocCommandProcessor.h"
#include "views/actions/PickZoomActions.h"
#include "views/canvas/DrBmpWin.h"
#include "views/windows/ImageWinUpdate.h"
#include "views/documents/PictureWindows.h"

namespace {

constexpr int32_t kShowGrid = 179;
constexpr int32_t kSnapToGrid = 180;
constexpr int32_t kSetGrid = 181;
constexpr int32_t kShowHorzRuler = 182;
constexpr int32_t kShowVertRuler = 183;
constexpr int32_t kShowCursor = 184;
constexpr int32_t kShowSelectionHandles = 185;
constexpr int32_t kShowStatusStrip = 187;
constexpr int32_t kSetZoom = 188;
constexpr int32_t kSetEditChannels = 200;
constexpr int32_t kSetViewChannels = 201;
constexpr int32_t kSetLoopedPlayback = 219;
constexpr int32_t kGoToFrame = 221;
constexpr int32_t kGoToTime = 222;
constexpr int32_t kShowSelection = 303;
constexpr int32_t kSetRotateSkewMode = 308;
constexpr int32_t kPickColor = 315;

constexpr uint32_t kBitmapKind = 1;
constexpr uint32_t kAnimationKind = 2;

// Commands that use the picture's ImageView or canvas ask this first, because the active document
// window may be of another kind.
bool IsPicture(const ImageWin& window) {
  return window.GetDocKind() == kBitmapKind || window.GetDocKind() == kAnimationKind;
}

BOOL On(const CmdContext& context) { return context.args.Integer(0) != 0 ? TRUE : FALSE; }

// A grid value from the call, within what a pixel position holds.
int32_t GridValue(const CmdContext& context, int32_t index) {
  // The clamp runs on 64 bits before the cast narrows the value, so 3000000000 becomes 2147483647
  // instead of wrapping to a negative number, and -5 becomes 0.
  return static_cast<int32_t>(std::clamp<int64_t>(context.args.Integer(index), 0, INT32_MAX));
}

// The window's switch: what it does to the active window, and the status
// when there is none or it shows no picture.
struct WindowSwitch {
  int32_t command;
  bool pictureOnly;
  void (*apply)(ImageWin& window, BOOL on);
};

// Simple on/off commands share one handler through this table. The lambdas capture nothing, which
// lets them convert to the plain function pointer in apply. A new switch needs only a row here,
// with pictureOnly set when it must refuse windows that show no picture.
constexpr WindowSwitch kSwitches[] = {
    {kShowGrid, false, [](ImageWin& w, BOOL on) { w.ShowGrid(on); }},
    {kSnapToGrid, false, [](ImageWin& w, BOOL on) { w.SetSnapToGrid(on); }},
    {kShowHorzRuler, false, [](ImageWin& w, BOOL on) { w.ShowHorzRuler(on, TRUE); }},
    {kShowVertRuler, false, [](ImageWin& w, BOOL on) { w.ShowVertRuler(on, TRUE); }},
    {kShowCursor, false, [](ImageWin& w, BOOL on) { w.ShowPixelCaret(on); }},
    {kShowStatusStrip, false, [](ImageWin& w, BOOL on) { w.ShowStatusStrip(on); }},
    {kShowSelection, true, [](ImageWin& w, BOOL on) { w.ShowSelection(on); }},
};

Status SetGrid(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  // Without a picture window there is no grid to set, and the command still reports success,
  // unlike the channel commands below.
  if (!window || !IsPicture(*window)) return kStatusOk;
  const RefPtr<ImageView> view = window->GetImageView();
  // A reference into the window's own view, so the assignments change its grid directly; the
  // RefPtr above keeps the view alive meanwhile.
  SnapGrid& grid = view->grid;
  grid.spacingX = GridValue(context, 0);
  grid.spacingY = GridValue(context, 1);
  grid.offsetX = GridValue(context, 2);
  grid.offsetY = GridValue(context, 3);
  grid.color = static_cast<COLORREF>(context.args.Integer(4));
  // A step of 0 or one beyond the image would leave nothing to snap to.
  grid.Clamp(view->imageWidth, view->imageHeight);
  return kStatusOk;
}

Status SetZoom(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  if (!window) return kStatusInvalidArgument;
  // The zoom is read from the argument's real member, not as an integer, so fractions such as 0.5
  // survive.
  const double zoom = context.args[0].real;
  // NaN compares false with everything, so the test for zoom <= 0 alone would let it through;
  // isfinite stops it and infinity as well.
  if (!std::isfinite(zoom) || zoom <= 0) return kStatusInvalidArgument;
  window->SetZoom(static_cast<float>(zoom), nullptr, TRUE, FALSE, TRUE, TRUE);
  return kStatusOk;
}

Status SetViewChannels(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  if (!window || !IsPicture(*window)) return kStatusInvalidArgument;
  const RefPtr<ImageView> view = window->GetImageView();
  // Any nonzero argument is stored as 1, so the flags hold only 0 or 1. The four arguments map to
  // the four channels in order.
  for (int32_t i = 0; i < 4; ++i) view->viewChannels[i] = context.args.Integer(i) != 0 ? 1 : 0;
  // The visible channels change how the picture is drawn, so canvas, reel and strip are asked to
  // update. SetEditChannels, which sets what is edited and not what is shown, needs no such call.
  window->Update(0, ImageWinMask::kCanvas | ImageWinMask::kReel | ImageWinMask::kStrip, 0);
  return kStatusOk;
}

Status SetEditChannels(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  if (!window || !IsPicture(*window)) return kStatusInvalidArgument;
  const RefPtr<ImageView> view = window->GetImageView();
  for (int32_t i = 0; i < 4; ++i) view->editChannels[i] = context.args.Integer(i) != 0 ? 1 : 0;
  return kStatusOk;
}

// Every picture window's handles take the mode, and later windows start in it.
Status SetRotateSkewMode(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  if (!window || !IsPicture(*window)) return kStatusFailed;
  // Every value other than kModeDeform falls back to kModeResize, so neither the handles nor the
  // preference can receive an unknown mode.
  const uint32_t mode = context.args.Integer(0) == SelTracker::kModeDeform ? SelTracker::kModeDeform
                                                                            : SelTracker::kModeResize;
  ForEachPictureWindow([mode](ImageWin& each) {
    // A window may have no canvas, and is then passed over.
    if (DrBmpWin* canvas = each.GetCanvas()) canvas->Handles().SetMode(mode, canvas->GetHandle(), canvas->View());
  });
  // Stored only after the check for an active picture window, so a failed command leaves the
  // preference as it was.
  Preferences().Selection_Handles_CurrentDeformMode = mode;
  return kStatusOk;
}

// The pixel under the canvas's caret becomes the outline (0), fill (1) or
// background (2) colour.
Status PickColor(const CmdContext& context) {
  ImageWin* window = ActiveImageWin();
  DrBmpWin* canvas = window && IsPicture(*window) ? window->GetCanvas() : nullptr;
  if (!canvas) return kStatusFailed;
  const int64_t which = context.args.Integer(0);
  // The check is made on the full 64-bit value, so the narrowing cast in the last line cannot turn
  // an out-of-range number into a valid choice.
  if (which < kPickOutline || which > kPickBackground) return kStatusInvalidArgument;
  POINT caret{};
  // With an image 100 rows high, caret row 0 reads canvas row 99 and caret row 99 reads canvas row
  // 0.
  ColorValue pixel;
  // The caret counts rows from the top, the canvas's pixels from the bottom.
  if (canvas->Tracker().GetCaretPoint(&caret) != kStatusOk ||
      canvas->GetPixel(caret.x, canvas->View().imageHeight - 1 - caret.y, &pixel) != kStatusOk) {
    // Reached when there is no caret point or no pixel can be read at it; no colour has been
    // changed by then.
    return kStatusFailed;
  }
  // The pixel is converted to 8-bit RGBA before it is handed on, whatever colour type the canvas
  // delivered.
  ColorValue color;
  pixel.To32(color, ColorType::Rgba8);
  return DoColorPickAction(static_cast<int32_t>(which), color);
}

// The active window when it shows an animation; null otherwise.
ImageWin* AnimationWindow() {
  ImageWin* window = ActiveImageWin();
  return window && window->GetDocKind() == kAnimationKind ? window : nullptr;
}

}  // namespace

void InstallViewStateCommands(DocCommandProcessor& processor) {
  for (const WindowSwitch& entry : kSwitches) {
    // The row is captured by value, so each handler owns its copy of the command's function
    // pointer and pictureOnly flag.
    processor.SetHandler(entry.command, [entry](CmdContext& context) {
      ImageWin* window = ActiveImageWin();
      if (!window || (entry.pictureOnly && !IsPicture(*window))) return kStatusInvalidArgument;
      entry.apply(*window, On(context));
      return kStatusOk;
    });
  }
  processor.SetHandler(kShowSelectionHandles, [](CmdContext& context) {
    const BOOL on = On(context);
    // The switch is read once and applied to every picture window, active or not; with none open
    // the command still succeeds.
    ForEachPictureWindow([on](ImageWin& window) { window.ShowSelectionGrab(on); });
    return kStatusOk;
  });
  processor.SetHandler(kSetGrid, SetGrid);
  processor.SetHandler(kSetZoom, SetZoom);
  processor.SetHandler(kSetEditChannels, SetEditChannels);
  processor.SetHandler(kSetViewChannels, SetViewChannels);
  processor.SetHandler(kSetRotateSkewMode, SetRotateSkewMode);
  processor.SetHandler(kPickColor, PickColor);
  processor.SetHandler(kSetLoopedPlayback, [](CmdContext& context) {
    // Outside an animation window the playback commands do nothing and report success.
    if (ImageWin* window = AnimationWindow()) window->SetLoop(On(context));
    return kStatusOk;
  });
  processor.SetHandler(kGoToFrame, [](CmdContext& context) {
    ImageWin* window = AnimationWindow();
    // The transport can be null even for an animation window, so it is tested before use.
    if (window && window->Transport()) {
      window->Transport()->GoToFrame(static_cast<uint32_t>(context.args.Integer(0)), 1, 1);
    }
    return kStatusOk;
  });
  processor.SetHandler(kGoToTime, [](CmdContext& context) {
    ImageWin* window = AnimationWindow();
    // The integer argument becomes the TimeSpan as it stands, without any conversion of units
    // here.
    if (window && window->Transport()) window->Transport()->GoToTime(TimeSpan{context.args.Integer(0)}, 1, 1);
    return kStatusOk;
  });
}
