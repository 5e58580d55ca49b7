// Coverage blocks, paths and the finishing of a tool's shape.
#include <algorithm>

#include "framework/core/base/String.h"
#include "platform/errors.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/pen/PathCoverage.h"
#include "pluginhost/surface/DrawSurface.h"
#include "pluginhost/surface/TurnedRows.h"

namespace {

constexpr uint32_t kSelectionCombineSubtract = 2;
constexpr uint32_t kStrokeFill = 0x1;
constexpr char kDefaultUndoName[] = "Draw Operation";

// An empty rectangle adds nothing. Joining the reset {0, 0, 0, 0} with {10, 10, 20, 20} gives the
// second one, where plain minimums would stretch it to the origin.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

// Sends a coverage block to one of three places: the selection mask, the eraser, or the colour
// filter for the role. Selecting is tested first, so it takes precedence over the eraser mode.
HRESULT DrawSurface::HandCoverage(FilterBlock* coverage, uint32_t role) {
  const bool selecting = selectionMode_ || (tools_ && (tools_->toolMode & kCategorySelection));
  if (selecting) {
    if (!content_) return E_FAIL;
    BitmapSurface& selection = content_->Selection();
    // Turns the caller's block in place for as long as this object lives. It must therefore be
    // made before the mask calls, and it restores the block when the branch returns.
    const TurnedBlock turned(*coverage, TurnHeight());
    const Status status = tools_ && tools_->selectionCombineMode == kSelectionCombineSubtract
                              ? selection.SubtractRectFromMask(*coverage)
                              : selection.AddRectToMask(*coverage);
    // A mask failure is handed to KeepFailure while the call itself still returns S_OK.
    if (status != kStatusOk) KeepFailure(status);
    // A shape drawn into the selection reports no progress of its own.
    selection.UnbindProgress();
    placedMask_ = nullptr;
    return S_OK;
  }
  if (tools_ && tools_->prefs.eraserMode) return CommitBlock(coverage, kMergeEraser);
  IColorFilter* filter = nullptr;
  if (tools_) filter = role == kColorFilterOutline ? tools_->outlineInstance.get() : tools_->fillInstance.get();
  // No filter for the role means there is nothing to paint, which counts as success.
  if (!filter) return S_OK;
  // Scale and bounds are set on a copy, so the caller's block keeps its own fields; the pixels are
  // still the same memory.
  FilterBlock copy = *coverage;
  copy.scale = scale_;
  if (IsEmptyRect(copy.bounds)) copy.bounds = copy.area;
  return filter->Apply(this, &copy, role);
}

HRESULT DrawSurface::OutlineArea(FilterBlock* coverage) {
  if (!coverage || !coverage->pixels) return E_INVALIDARG;
  // The area joins dirty_ before the coverage is handed on, so it is counted even if the filter
  // then fails.
  dirty_ = Union(dirty_, coverage->area);
  return HandCoverage(coverage, kColorFilterOutline);
}

HRESULT DrawSurface::FillArea(FilterBlock* coverage) {
  if (!coverage || !coverage->pixels) return E_INVALIDARG;
  dirty_ = Union(dirty_, coverage->area);
  return HandCoverage(coverage, kColorFilterFill);
}

// Turns the path into coverage with the canvas's antialias setting and size, reports through
// Progress, and hands the result on as fill. A path that covers nothing succeeds without calling a
// filter.
HRESULT DrawSurface::FillPath(const OutlinePath& path) {
  uint32_t info[3];
  GetCanvasInfo(info);
  PathCoverage coverage;
  const HRESULT filled = FillPathCoverage(
      path, info[0] != 0, static_cast<int32_t>(info[1]), static_cast<int32_t>(info[2]),
      [this](float fraction) { return Progress(fraction); }, coverage);
  if (FAILED(filled)) return filled;
  if (coverage.IsEmpty()) return S_OK;
  return HandCoverage(&coverage.block, kColorFilterFill);
}

HRESULT DrawSurface::StrokePath(PathHandle* path, uint32_t flags, RECT* dirty) {
  if (!path || !*path) return E_INVALIDARG;
  if (!tools_) return S_OK;
  if ((flags & kStrokeFill) && tools_->fillInstance) {
    const bool counting = progress_ != nullptr;
    // The fill takes a step of its own. With a total of 1 at step 0, the total becomes 2, the fill
    // reports from 0 up to 0.5, and the brush goes on from step 1.
    if (counting) SetProgressTotal(progressSteps_ + 1);
    const HRESULT filled = FillPath(**path);
    if (FAILED(filled)) return filled;
    if (counting) ProgressStep(progressStep_ + 1);
  }
  bool brush = tools_->brushInstance && tools_->outlineInstance;
  // A filled shape in selection mode is stroked with the brush only if the preference asks for it;
  // an unfilled one does not depend on that preference.
  if ((tools_->toolMode & kCategorySelection) && (flags & kStrokeFill)) brush = brush && tools_->prefs.useSelectionBrush;
  if (!brush) return S_OK;
  // The brush is given a rectangle to write to even when the caller wants none.
  RECT scratch = {0, 0, 0, 0};
  return tools_->brushInstance->StrokePath(this, path, dirty ? dirty : &scratch);
}

// The default name is set first, so every early return leaves a usable name; false tells the
// caller it did not come from the plug-in.
bool DrawSurface::BuildUndoName(const ToolSet& tools, String& name, bool& multiple) {
  multiple = false;
  name = kDefaultUndoName;
  if (!tools.toolInstance) return false;
  PluginNames names;
  names.Clear();
  if (FAILED(tools.toolInstance->GetNames(&names))) return false;
  const uint32_t category = tools.toolCategory & (kCategoryTool | kCategorySelection);
  if (category == 0) return false;
  // The plug-in filled these buffers, so each gets a terminator in its last place before one is
  // read as a string.
  for (auto& field : names.names) field[PluginNames::kNameLength - 1] = 0;
  name = names.NameFor(category);
  return true;
}

HRESULT DrawSurface::CommitToolDrawing(const RECT* area) {
  dirty_ = {0, 0, 0, 0};
  if (!host_ || !host_->HasActiveWindow() || !catalog_) return E_FAIL;
  const PluginEntry* entry = catalog_->entry(toolIndex_);
  ITool* kept = entry ? QueryPlugin<ITool>(entry->instance, IID_ITool) : nullptr;
  if (!kept) return E_FAIL;
  PluginRef<ITool> tool;
  // Adopt takes over the reference that the query returned, so each later return releases it.
  tool.Adopt(kept);

  if (InEdit()) {
    // The operation's surface: its tool set holds the operation's own instances.
    PluginRef<IPixelFilter> brush;
    // Holds a reference on the brush until Draw has returned.
    if (tools_) brush = tools_->brushInstance;
    ITool* drawing = tools_ && tools_->toolInstance ? tools_->toolInstance.get() : tool.get();
    return drawing->Draw(this, area);
  }

  if (!tools_) return E_FAIL;
  RefPtr<DrawOpParams> params(new DrawOpParams);
  params->tools = tools_;
  // The tool set moves to the operation's parameters, so this surface no longer shares it when the
  // operation is submitted.
  tools_ = nullptr;
  ToolSet& tools = *params->tools;
  // The name and category come from the kept instance, before fresh ones replace it.
  String name;
  bool multiple;
  const bool named = BuildUndoName(tools, name, multiple);
  // The parameters are captured before CreatePlugins replaces the instances.
  tools.CaptureParams(*catalog_, nullptr);
  if (FAILED(tools.CreatePlugins(*catalog_))) return E_FAIL;

  host_->LayerSelection(params->selection);
  const bool selecting = (tools.toolMode & kCategorySelection) != 0;
  // A selection tool works on the current frame only, whatever the window's multi-frame setting
  // says.
  const uint32_t setting = selecting ? 0 : host_->MultiFrameDraw();
  const char* format = "%s";
  std::vector<uint32_t> frames;
  if (setting == 1 && host_->ReelFrames(frames) && !frames.empty()) {
    if (frames.size() > 1) format = "%s on multiple frames";
  } else if (setting == 2 && content_) {
    for (int64_t f = 0; f < content_->FrameCount(); ++f) frames.push_back(static_cast<uint32_t>(f));
    format = "%s on all frames";
  }
  // Reached with an empty list for the current-frame setting, without a reel or content, or with
  // no frame selected; the operation still gets one frame.
  if (frames.empty()) frames.push_back(static_cast<uint32_t>(frame_));
  for (uint32_t f : frames) params->selection.AddFrame(f);
  // Only a name supplied by the plug-in for a drawing tool gets the frame suffix; a default or
  // selection name is used as it is.
  if (named && (tools.toolCategory & kCategoryTool)) {
    params->undoName.Format(format, name);
  } else {
    params->undoName = name;
  }
  if (area) params->area = *area;
  params->colors[0] = tools.outline;
  params->colors[1] = tools.fill;
  return host_->SubmitDrawOp(params) == kStatusOk ? S_OK : E_FAIL;
}
