// The renderer of one document window: the zoom and scroll state over the
// document's content, the current frame and layer, the channels and grid
// shown, the background around the image, and the composition of the
// visible part of a frame and its presentation on the screen.
#pragma once

#include <cstdint>

#include "app/preferences/PreferenceRecords.h"
#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/base/Status.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/tiles/TiledBitmap.h"
#include "platform/types.h"
#include "views/render/FrameComposer.h"
#include "views/render/SelectionOutline.h"
#include "views/render/SnapGrid.h"
#include "views/render/ViewZoom.h"

class ImageView : public RefObject, public ViewZoom {
 public:
  static constexpr uint32_t kBackgroundLight = 0;
  static constexpr uint32_t kBackgroundSystemColor = 1;

  // The channels, grid colour and onion skinning come from the preferences.
  explicit ImageView(DocData* data);

  // A private copy for work elsewhere (the render thread); null without memory.
  RefPtr<ImageView> Copy() const;

  DocData* Data() const { return m_data.Get(); }
  // The current frame and layer are clamped to the new content.
  void SetData(DocData* data);

  uint32_t CurrentFrame() const { return m_currentFrame; }
  uint32_t CurrentLayer() const { return m_currentLayer; }
  // Both clamped to the content's count minus one.
  void SetCurrentFrame(int64_t frame);
  void SetCurrentLayer(int64_t layer);
  void SetSelection(const FrameLayerSelection& selection) { m_selection = selection; }
  void GetSelection(FrameLayerSelection& selection) const { selection = m_selection; }

  // The next zoom by the preferences' steps; the caller applies it.
  float ZoomIn() const;
  float ZoomOut() const;
  // The size of the current cell and, with a client rectangle, the margins.
  // 0x40002 when the cell does not lock.
  using ViewZoom::Layout;
  Status Layout(const RECT* client);
  // keepCentre as ViewZoom's; the canvas size and its scroll bars matter
  // only when centring.
  void SetZoom(float zoom, const POINT* anchor, HWND canvas, int32_t keepCentre);
  Status LockCurrentCell(RefPtr<TiledBitmap>& cell);

  // The margins around the image; with hatch, the invalid part of the image
  // as the placeholder of a composition still to come.
  void DrawBackground(HDC dc, const RECT& client, const RECT& invalid, bool hatch);
  // The part of the current frame under the client rectangle; with the
  // onion skin, over its neighbours as the record asks.
  Status ComposeImage(const RECT& clientRect, ComposedImage& image, bool withOnionSkin = false);
  // Draws a composition at its place in the client, moved by dx, dy.
  void Present(HDC dc, const ComposedImage& image, int32_t dx, int32_t dy) const;
  // Unites the rect, moved from the other view's scroll to this one's, with
  // `merged`; a view at another zoom dirties the whole client.
  void MergeDirtyRect(const ImageView& other, RECT& merged, const RECT& rect) const;
  // The channel mask of the composition: red, green and blue as shown.
  uint32_t ChannelMask() const;

  uint32_t transportPosition = 0;
  uint32_t loop = 0;
  // Red, green, blue, alpha: the channels shown, and the ones drawing changes.
  uint32_t viewChannels[4] = {1, 1, 1, 1};
  uint32_t editChannels[4] = {1, 1, 1, 1};
  // The window's own copy of the onion-skinning record.
  OnionSkinRecord onionSkin{};
  SnapGrid grid;
  // The marching ants; every composition puts them out of date.
  SelectionOutline outline;
  uint32_t backgroundMode = kBackgroundLight;
  uint32_t backgroundColorIndex = 15;
  int32_t lineStepX = 1;
  int32_t lineStepY = 1;
  int32_t pageStepX = 0;
  int32_t pageStepY = 0;

 private:
  RefPtr<DocData> m_data;
  uint32_t m_currentFrame = 0;
  uint32_t m_currentLayer = 0;
  FrameLayerSelection m_selection;
};
