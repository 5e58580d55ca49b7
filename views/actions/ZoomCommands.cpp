/*
 * Registers handlers for the zoom commands and computes the zoom factors they need. Each handler
 * looks up the active picture window when it runs, so nothing here holds on to a window between
 * commands. Plain steps and the two fits set the zoom directly, while the steps at a point are
 * passed to DoZoomAction, which also serves mouse clicks. DoZoomAction in turn sends its fit and
 * selection actions out as commands 193 and 194, which arrive here.
 */
#include "views/actions/ZoomCommands.h"

#include <algorithm>

#include "imaging/document/DocData.h"
#include "operations/commands/DocCommandProcessor.h"
#include "views/actions/PickZoomActions.h"
#include "views/child/DocMdiChild.h"
#include "views/frame/MainViewFrame.h"

namespace {

constexpr int32_t kCmdZoomIn = 189;
constexpr int32_t kCmdZoomOut = 190;
constexpr int32_t kCmdZoomInAt = 191;
constexpr int32_t kCmdZoomOutAt = 192;
constexpr int32_t kCmdZoomFit = 193;
constexpr int32_t kCmdZoomSelection = 194;
// The selection keeps a margin around it.
constexpr float kSelectionShare = 0.9f;

// The active picture window and its view; null without one.
DocMdiChild* PictureWindow(RefPtr<ImageView>& view) {
  ViewFrame* frame = MainViewFrame();
  auto* window = frame ? dynamic_cast<DocMdiChild*>(frame->GetActiveChild()) : nullptr;
  view = window ? window->GetImageView() : RefPtr<ImageView>();
  // The view may be set even when null is returned, as for a window of document kind 0, so callers
  // test the window and not the view.
  return view && window->GetDocKind() != 0 ? window : nullptr;
}

Status ZoomStep(bool in) {
  RefPtr<ImageView> view;
  DocMdiChild* window = PictureWindow(view);
  if (!window) return kStatusFailed;
  window->SetZoom(in ? view->ZoomIn() : view->ZoomOut(), nullptr, TRUE, FALSE, FALSE, TRUE);
  return kStatusOk;
}

// The smaller of the two ratios that show the extent in the canvas; 1 for no extent.
float FitZoom(const ImageView& view, int32_t width, int32_t height, float share) {
  // Keeps the divisions below from dividing by zero, and ignores the share.
  if (width <= 0 || height <= 0) return 1.0f;
  // For a canvas of 800 x 600 and an extent of 1600 x 600 the ratios are 0.5 and 1.0; taking 0.5
  // makes the whole width visible.
  const float ratio = std::min(static_cast<float>(view.clientWidth) / static_cast<float>(width),
                               static_cast<float>(view.clientHeight) / static_cast<float>(height));
  return ratio * share;
}

Status ZoomToFit() {
  RefPtr<ImageView> view;
  DocMdiChild* window = PictureWindow(view);
  if (!window) return kStatusFailed;
  window->SetZoom(FitZoom(*view, view->imageWidth, view->imageHeight, 1.0f), nullptr, TRUE, FALSE, TRUE, TRUE);
  return kStatusOk;
}

Status ZoomToSelection() {
  RefPtr<ImageView> view;
  DocMdiChild* window = PictureWindow(view);
  DocData* content = window ? window->GetDocData() : nullptr;
  if (!content) return kStatusFailed;
  RECT bounds{};
  // A failed read counts as no selection: the size becomes 0, FitZoom answers 1 and the centre is
  // the point 0, 0.
  if (content->Selection().ReadBounds(&bounds, true) != kStatusOk) bounds = RECT{};
  const int32_t width = bounds.right - bounds.left;
  const int32_t height = bounds.bottom - bounds.top;
  // Bounds from 100 to 300 give a centre of 100 + 200 / 2 = 200. A centre above the first row is
  // raised to row 0.
  const POINT centre{bounds.left + width / 2, std::max<LONG>(0, bounds.top + height / 2)};
  window->SetZoom(FitZoom(*view, width, height, width > 0 && height > 0 ? kSelectionShare : 1.0f), &centre, TRUE,
                  FALSE, TRUE, TRUE);
  return kStatusOk;
}

}  // namespace

void InstallZoomCommands(DocCommandProcessor& processor) {
  processor.SetHandler(kCmdZoomIn, [](CmdContext&) { return ZoomStep(true); });
  processor.SetHandler(kCmdZoomOut, [](CmdContext&) { return ZoomStep(false); });
  for (const int32_t code : {kCmdZoomInAt, kCmdZoomOutAt}) {
    // The code is captured by value, since the handler outlives the loop variable. Arguments 0 and
    // 1 are the x and y of the point to keep in place.
    processor.SetHandler(code, [code](CmdContext& context) {
      return DoZoomAction(code == kCmdZoomInAt ? kZoomActionIn : kZoomActionOut,
                          static_cast<int32_t>(context.args.Integer(0)), static_cast<int32_t>(context.args.Integer(1)));
    });
  }
  processor.SetHandler(kCmdZoomFit, [](CmdContext&) { return ZoomToFit(); });
  processor.SetHandler(kCmdZoomSelection, [](CmdContext&) { return ZoomToSelection(); });
}
