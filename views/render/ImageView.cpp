/*
 * Keeps the state of one document's view: the current frame and layer, how the image sits in the
 * client area, and the settings that shape its composition. Background and composition both lock
 * the current cell first, because its size feeds the zoom layout they depend on. ComposeImage uses
 * the resulting scroll, margins and zoomed size to turn client coordinates into zoomed ones and
 * gets pixels back, and Present applies the reverse mapping to draw them. Copy takes this state
 * into a second view that refers to the same DocData.
 */
#include "views/render/ImageView.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "app/preferences/FrameSettings.h"
#include "framework/core/settings/DisplaySettings.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/render/ZoomSteps.h"

namespace {

constexpr uint32_t kAllChannels = 0xF0010;
constexpr uint32_t kRedChannel = 0x10000;
constexpr uint32_t kGreenChannel = 0x20000;
constexpr uint32_t kBlueChannel = 0x40000;
constexpr COLORREF kHatchColor = 0x808080;

// An opaque pixel of the composition from a COLORREF.
uint32_t PixelOf(COLORREF color) {
  // COLORREF keeps red in the low byte, the pixel keeps blue there, so the two swap: 0x0000FF,
  // pure red, becomes 0xFFFF0000.
  return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Empty content also gives 0, so a clamped index is not proof that a cell exists; LockCurrentCell
// checks the counts again.
int32_t ClampIndex(int64_t index, int64_t count) {
  if (count < 1 || index < 0) return 0;
  return static_cast<int32_t>(std::min(index, count - 1));
}

void FillRect(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  if (right <= left || bottom <= top) return;
  RECT rect{left, top, right, bottom};
  ::FillRect(dc, &rect, brush);
}

}  // namespace

ImageView::ImageView(DocData* data) : m_data(data) {
  const FrameSettings& prefs = Preferences();
  viewChannels[0] = prefs.View_ViewChannelRed;
  viewChannels[1] = prefs.View_ViewChannelGreen;
  viewChannels[2] = prefs.View_ViewChannelBlue;
  viewChannels[3] = prefs.View_ViewChannelAlpha;
  editChannels[0] = prefs.View_EditChannelRed;
  editChannels[1] = prefs.View_EditChannelGreen;
  editChannels[2] = prefs.View_EditChannelBlue;
  editChannels[3] = prefs.View_EditChannelAlpha;
  onionSkin = prefs.OnionSkinning_Settings;
  grid.color = prefs.Grid_Color;
}

// The constructor first fills the settings from the preferences, and the assignments then replace
// them with this view's own, which may have changed since. A new field needs a line here or the
// copy keeps its default. The outline is not carried over.
RefPtr<ImageView> ImageView::Copy() const {
  RefPtr<ImageView> copy(new (std::nothrow) ImageView(m_data.Get()));
  if (!copy) return copy;
  static_cast<ViewZoom&>(*copy) = *this;
  copy->m_currentFrame = m_currentFrame;
  copy->m_currentLayer = m_currentLayer;
  copy->m_selection = m_selection;
  copy->transportPosition = transportPosition;
  copy->loop = loop;
  std::copy(std::begin(viewChannels), std::end(viewChannels), copy->viewChannels);
  std::copy(std::begin(editChannels), std::end(editChannels), copy->editChannels);
  copy->onionSkin = onionSkin;
  copy->grid = grid;
  copy->backgroundMode = backgroundMode;
  copy->backgroundColorIndex = backgroundColorIndex;
  copy->lineStepX = lineStepX;
  copy->lineStepY = lineStepY;
  copy->pageStepX = pageStepX;
  copy->pageStepY = pageStepY;
  return copy;
}

void ImageView::SetData(DocData* data) {
  // The new content must be in place first, since both setters clamp against m_data's counts.
  m_data.Set(data);
  SetCurrentLayer(m_currentLayer);
  SetCurrentFrame(m_currentFrame);
}

void ImageView::SetCurrentFrame(int64_t frame) {
  m_currentFrame = static_cast<uint32_t>(ClampIndex(frame, m_data ? m_data->FrameCount() : 0));
}

void ImageView::SetCurrentLayer(int64_t layer) {
  m_currentLayer = static_cast<uint32_t>(ClampIndex(layer, m_data ? m_data->LayerCount() : 0));
}

float ImageView::ZoomIn() const { return NextZoomIn(zoom, Preferences().Zoom_ByPredeterminedZoomValues != 0); }

float ImageView::ZoomOut() const { return NextZoomOut(zoom, Preferences().Zoom_ByPredeterminedZoomValues != 0); }

Status ImageView::LockCurrentCell(RefPtr<TiledBitmap>& cell) {
  if (!m_data) return kStatusFailed;
  // The indices are clamped only when they are set, so the counts are compared again here in case
  // the document has shrunk since or is empty.
  if (m_currentLayer >= static_cast<uint32_t>(m_data->LayerCount()) ||
      m_currentFrame >= static_cast<uint64_t>(m_data->FrameCount())) {
    return kStatusFailed;
  }
  return m_data->LockCell(cell, static_cast<int32_t>(m_currentLayer), m_currentFrame);
}

Status ImageView::Layout(const RECT* client) {
  RefPtr<TiledBitmap> cell;
  Status status = LockCurrentCell(cell);
  if (status != kStatusOk) return status;
  if (client) {
    Layout(cell->Width(), cell->Height(), client->right - client->left, client->bottom - client->top);
  } else {
    Layout(cell->Width(), cell->Height());
  }
  return kStatusOk;
}

void ImageView::SetZoom(float newZoom, const POINT* anchor, HWND canvas, int32_t keepCentre) {
  // Brings the image size up to date before the zoom changes. The status is ignored: when the cell
  // does not lock, the layout stays as it was.
  Layout(nullptr);
  SIZE canvasSize{0, 0};
  RECT rect{};
  if (canvas && GetClientRect(canvas, &rect)) canvasSize = {rect.right - rect.left, rect.bottom - rect.top};
  ViewZoom::SetZoom(newZoom, anchor, keepCentre, canvasSize,
                    {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)});
}

void ImageView::DrawBackground(HDC dc, const RECT& client, const RECT& invalid, bool hatch) {
  RefPtr<TiledBitmap> cell;
  if (LockCurrentCell(cell) != kStatusOk) return;
  const int32_t width = client.right - client.left;
  const int32_t height = client.bottom - client.top;
  Layout(cell->Width(), cell->Height(), width, height);
  const int colorIndex = backgroundMode == kBackgroundSystemColor ? static_cast<int>(backgroundColorIndex) : COLOR_3DLIGHT;
  HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
  // A client 300 wide with an image of 200 and a margin of 50 gets strips from 0 to 50 and from
  // 250 to 300. Without a margin the image reaches the edges and there is nothing to fill on that
  // axis.
  if (marginX > 0) {
    FillRect(dc, 0, 0, marginX, height, brush);
    FillRect(dc, marginX + zoomedWidth, 0, width, height, brush);
  }
  if (marginY > 0) {
    FillRect(dc, 0, 0, width, marginY, brush);
    FillRect(dc, 0, marginY + zoomedHeight, width, height, brush);
  }
  DeleteObject(brush);
  if (!hatch) return;
  RECT image{marginX, marginY, marginX + zoomedWidth, marginY + zoomedHeight};
  RECT area{};
  if (!IntersectRect(&area, &image, &invalid)) return;
  HBRUSH hatchBrush = CreateHatchBrush(HS_DIAGCROSS, kHatchColor);
  // The gaps between hatch lines are painted in the background colour, here black; the DC's
  // previous colour is put back afterwards.
  const COLORREF oldBack = SetBkColor(dc, 0);
  // Anchors the pattern to the image's corner, so that areas painted in separate calls join
  // without a seam.
  SetBrushOrgEx(dc, marginX, marginY, nullptr);
  ::FillRect(dc, &area, hatchBrush);
  SetBkColor(dc, oldBack);
  DeleteObject(hatchBrush);
}

// Starts from the full mask and clears the bit of each hidden colour: with only green hidden,
// 0xF0010 becomes 0xD0010. The alpha entry of viewChannels has no effect here.
uint32_t ImageView::ChannelMask() const {
  uint32_t mask = kAllChannels;
  if (!viewChannels[0]) mask &= ~kRedChannel;
  if (!viewChannels[1]) mask &= ~kGreenChannel;
  if (!viewChannels[2]) mask &= ~kBlueChannel;
  return mask;
}

Status ImageView::ComposeImage(const RECT& clientRect, ComposedImage& image, bool withOnionSkin) {
  if (!m_data || Layout(nullptr) != kStatusOk) return kStatusFailed;
  const FrameSettings& prefs = Preferences();
  ComposeRequest request;
  // Client to zoomed coordinates: with no margin and a scroll of 100, client columns 0 to 50 ask
  // for 100 to 150. The rect may reach beyond the image; the composer clips it, and image.rect
  // tells what was really composed.
  request.rect = {clientRect.left + scrollX - marginX, clientRect.top + scrollY - marginY,
                  clientRect.right + scrollX - marginX, clientRect.bottom + scrollY - marginY};
  request.zoomedWidth = zoomedWidth;
  request.zoomedHeight = zoomedHeight;
  request.frame = m_currentFrame;
  request.layer = ComposeRequest::kWithFloating;
  request.options = ComposeRequest::kGrid | ComposeRequest::kCheckerboard;
  request.channelMask = ChannelMask();
  // The limit is applied while the value is still unsigned, so a huge preference such as
  // 0xFFFFFFFF becomes 4096 and not a negative size.
  request.blockWidth = static_cast<int32_t>(std::min<uint32_t>(prefs.Transparency_BlockWidth, 4096));
  request.blockHeight = static_cast<int32_t>(std::min<uint32_t>(prefs.Transparency_BlockHeight, 4096));
  if (ModuleContext* module = ModuleContext::Get()) {
    request.lightBlock = PixelOf(module->GetDisplaySettings().checkerLightBlock);
    request.darkBlock = PixelOf(module->GetDisplaySettings().checkerDarkBlock);
  }
  request.grid = &grid;
  if (withOnionSkin) request.onionSkin = onionSkin;
  const Status status = ComposeFrame(*m_data, request, image);
  outline.MarkOutOfDate();
  return status;
}

void ImageView::Present(HDC dc, const ComposedImage& image, int32_t dx, int32_t dy) const {
  // Undoes the mapping of ComposeImage with the view's present scroll and margins, so an image
  // composed before a scroll still lands where its pixels now belong.
  DrawComposedImage(dc, image, image.rect.left + marginX - scrollX + dx, image.rect.top + marginY - scrollY + dy);
}

void ImageView::MergeDirtyRect(const ImageView& other, RECT& merged, const RECT& rect) const {
  RECT client{0, 0, clientWidth, clientHeight};
  if (other.zoomedWidth != zoomedWidth) {
    merged = client;
    return;
  }
  RECT moved = rect;
  // The same image point lies at client + scroll in both views, so the difference of the scrolls
  // moves the rect: from scroll 30 to scroll 10, a left edge of 5 becomes 25.
  OffsetRect(&moved, other.scrollX - scrollX, other.scrollY - scrollY);
  RECT clipped{};
  // A rect that has scrolled wholly out of the client adds nothing, and merged stays as it was.
  if (!IntersectRect(&clipped, &moved, &client)) return;
  UnionRect(&merged, &merged, &clipped);
}
