// Play, stop and frame stepping of a window that shows an animation. The
// window embeds a controller and implements the owner operations; playback
// itself is the window's registration with the timer engine.
#pragma once

#include <cstdint>

#include "framework/core/base/TimeSpan.h"
#include "imaging/document/FrameLayerSelection.h"
#include "operations/playback/FrameSelectionSource.h"
#include "operations/playback/PlayedView.h"
#include "operations/playback/TimerEngine.h"

class TransportController {
 public:
  // The transport commands.
  static constexpr uint32_t kCmdFirstFrame = 14163;
  static constexpr uint32_t kCmdPreviousFrame = 14164;
  static constexpr uint32_t kCmdNextFrame = 14165;
  static constexpr uint32_t kCmdLastFrame = 14166;
  static constexpr uint32_t kCmdStop = 14167;
  static constexpr uint32_t kCmdPlay = 14168;
  static constexpr uint32_t kCmdPlaySelection = 14169;

  // Why the owner is asked to show a frame.
  enum Notify : uint32_t {
    kNotifyFirst = 0,
    kNotifyLast = 1,
    kNotifyNext = 2,
    kNotifyPrevious = 3,
    kNotifyFirstToPlay = 4,
    kNotifyLastToPlay = 5,
    kNotifyStepToPlay = 6,
    kNotifyStop = 8,
    kNotifyPlay = 9,
    kNotifyPlaySelection = 10,
    kNotifySelectionNext = 11,
    kNotifySelectionJump = 12,
    kNotifySelectionEnd = 13,
    kNotifyPlayNext = 14,
    kNotifyPlayLoop = 15,
    kNotifyPlayEnd = 17,
    kNotifyGoTo = 18,
    kNotifySeek = 20,
  };

  // The reply codes of the engine's clients: all frames, the frames to play.
  static constexpr uint16_t kReplyAll = 0;
  static constexpr uint16_t kReplySelection = 2;

  explicit TransportController(TimerEngine& engine) : m_engine(engine) {}
  virtual ~TransportController() = default;

  virtual void OnCommand(uint32_t command, uint32_t keep);
  // The view played; null when there is none.
  virtual ImageViewRef GetView() = 0;
  // The reel whose selection play mode 0 plays; null for windows without one.
  virtual FrameSelectionSource* GetFrameSelection() = 0;
  // Extra flags for showing a frame during playback.
  virtual uint32_t GetGoToFlags() = 0;
  // The owner makes the frame current in its view and redraws.
  virtual void ShowFrame(uint32_t frame, uint32_t notify, uint32_t redraw, uint32_t flags) = 0;
  // The window that receives the ticks.
  virtual HWND GetWindow() = 0;

  // Consumes the transport's messages; true when the message was one.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void Seek(uint32_t frame);
  void GoToFrame(uint32_t frame, uint32_t redraw, uint32_t flags);
  void GoToTime(TimeSpan time, uint32_t redraw, uint32_t flags);
  void GoToPlayIndex(uint32_t index);
  Status FrameToPlayIndex(uint32_t frame, int32_t* index) const;
  void SetLoop(uint32_t loop);
  uint32_t GetLoop();
  bool IsPlaying();
  bool IsPlayingSelection();
  void FirstPlayFrame();
  void LastPlayFrame();
  void NextPlayFrame();
  void PreviousPlayFrame();

  // 0: the reel's selection; 1: the own list (empty: every frame).
  uint32_t playMode = 1;
  FrameLayerSelection framesToPlay;

 private:
  void OnTick(uint32_t frame, LPARAM lParam);
  void Play(const ImageViewRef& view, uint32_t cur, uint32_t keep);
  void PlaySelection(const ImageViewRef& view, uint32_t cur, uint32_t keep);
  Status NextToPlay(uint32_t frame, bool wrap, uint32_t* found);
  bool OwnListEmpty() const { return framesToPlay.Frames().Items().empty(); }
  // Shows the frame as a command does and makes it the play start frame.
  void ShowAndSeek(uint32_t frame, uint32_t notify);
  void ShowStep(PlayedView& view, uint32_t frame, uint32_t notify);

  TimerEngine& m_engine;
};
