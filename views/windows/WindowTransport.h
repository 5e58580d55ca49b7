// Playback of a document window: the transport controller whose owner is
// the window, over the window's view as the timer engine plays it.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/base/RefPtr.h"
#include "operations/playback/TransportController.h"
#include "views/render/ImageView.h"

// The window's view as the timer engine sees it. One object for the
// window's life, since the engine finds its clients by pointer.
class PlayedImageView : public PlayedView {
 public:
  explicit PlayedImageView(ImageView* view) : m_view(view) {}

  RefPtr<DocData> Content() override { return RefPtr<DocData>(m_view->Data()); }
  uint32_t CurrentFrame() override { return m_view->CurrentFrame(); }
  uint32_t PlayStartFrame() override { return m_view->transportPosition; }
  void SetPlayStartFrame(uint32_t frame) override { m_view->transportPosition = frame; }
  uint32_t Loop() override { return m_view->loop; }
  void SetLoop(uint32_t loop) override { m_view->loop = loop; }

 private:
  RefPtr<ImageView> m_view;
};

class WindowTransport : public TransportController {
 public:
  // Shows a frame as the window's GoToFrame does: frame, notify code,
  // partial and full strip refresh.
  using GoTo = std::function<void(uint32_t, uint32_t, uint32_t, uint32_t)>;

  WindowTransport(TimerEngine& engine, ImageView* view, HWND window, GoTo goTo)
      : TransportController(engine), m_played(new PlayedImageView(view)), m_window(window), m_goTo(std::move(goTo)) {
    // Play Selection plays the frames selected in the window's reel.
    playMode = 0;
  }

  ImageViewRef GetView() override { return ImageViewRef(m_played.Get()); }
  // The reel; null without one, and then no selection plays.
  FrameSelectionSource* GetFrameSelection() override { return m_frames; }
  void SetFrameSelectionSource(FrameSelectionSource* frames) { m_frames = frames; }
  uint32_t GetGoToFlags() override { return 0; }
  void ShowFrame(uint32_t frame, uint32_t notify, uint32_t redraw, uint32_t flags) override {
    m_goTo(frame, notify, redraw, flags);
  }
  HWND GetWindow() override { return m_window; }

 private:
  RefPtr<PlayedImageView> m_played;
  HWND m_window;
  GoTo m_goTo;
  FrameSelectionSource* m_frames = nullptr;
};
