// Doubles for playback: a window that notes every message it gets, a view
// over a content, a one-shot timer the test fires itself and a millisecond
// counter the test moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/FrameClock.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/playback/PlaybackTimer.h"
#include "operations/playback/PlayedView.h"
#include "platform/messages.h"
#include "platform/window.h"

// An animation of small frames, each shown for the delay.
inline RefPtr<DocData> TestAnimation(BufferManager& manager, uint32_t frames, int64_t delayMs) {
  RefPtr<DocData> doc(new DocData(manager));
  EXPECT_EQ(doc->Create(SmallImage(1, frames, 4, 4)), 0u);
  for (uint32_t f = 0; f < frames; ++f) doc->SetFrameDelay(f, TimeSpan(delayMs * TimeSpan::kNsPerMillisecond));
  return doc;
}

struct NotedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class NotingWindow {
 public:
  NotingWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "PlaybackNotingWindow";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "PlaybackNotingWindow", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
    EXPECT_TRUE(window);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~NotingWindow() { DestroyWindow(window); }
  NotingWindow(const NotingWindow&) = delete;
  NotingWindow& operator=(const NotingWindow&) = delete;

  // Takes in what was posted to the window.
  std::vector<NotedMessage>& Pump() {
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return messages;
  }
  // The frames of the ticks taken in, and forgets every message.
  std::vector<WPARAM> TakeTicks(UINT tick) {
    std::vector<WPARAM> frames;
    for (const NotedMessage& noted : Pump()) {
      if (noted.message == tick) frames.push_back(noted.wParam);
    }
    messages.clear();
    return frames;
  }
  size_t Count(UINT message) {
    size_t n = 0;
    for (const NotedMessage& noted : Pump()) n += noted.message == message;
    return n;
  }

  HWND window{};
  std::vector<NotedMessage> messages;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NotingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message >= WM_USER) {
      self->messages.push_back({message, wParam, lParam});
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
};

class TestView : public PlayedView {
 public:
  explicit TestView(DocData* content) : content(content) {}
  RefPtr<DocData> Content() override { return content; }
  uint32_t CurrentFrame() override { return current; }
  uint32_t PlayStartFrame() override { return playStart; }
  void SetPlayStartFrame(uint32_t frame) override { playStart = frame; }
  uint32_t Loop() override { return loop; }
  void SetLoop(uint32_t flag) override { loop = flag; }

  RefPtr<DocData> content;
  uint32_t current = 0;
  uint32_t playStart = 0;
  uint32_t loop = 0;
};

// Arms nothing: the test fires the armed event when it likes.
class TestTimer : public PlaybackTimer {
 public:
  MMRESULT GetDevCaps(TIMECAPS& caps) override {
    caps = this->caps;
    return capsResult;
  }
  MMRESULT BeginPeriod(UINT period) override {
    begun = period;
    return 0;
  }
  MMRESULT EndPeriod(UINT period) override {
    ended = period;
    return 0;
  }
  UINT SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) override {
    delays.push_back(delay);
    this->callback = callback;
    this->user = user;
    armed = ++lastId;
    ++armedCount;
    maxArmed = std::max(maxArmed, armedCount);
    return armed;
  }
  void Kill(UINT id) override {
    if (id == armed) {
      armed = 0;
      --armedCount;
    }
  }
  // The event runs as the timer thread would run it.
  void Fire() {
    ASSERT_NE(armed, 0u);
    const UINT id = armed;
    armed = 0;
    --armedCount;
    callback(id, 0, user, 0, 0);
  }

  TIMECAPS caps{1, 1000000};
  MMRESULT capsResult = 0;
  UINT begun = 0;
  UINT ended = 0;
  std::vector<UINT> delays;
  UINT armed = 0;
  UINT lastId = 0;
  int armedCount = 0;
  int maxArmed = 0;
  LPTIMECALLBACK callback = nullptr;
  DWORD_PTR user = 0;
};

// The millisecond counter FrameClock reads while the object lives.
class TestMilliseconds {
 public:
  explicit TestMilliseconds(uint32_t start) {
    now = start;
    FrameClock::SetMillisecondSource(&Read);
  }
  ~TestMilliseconds() { FrameClock::SetMillisecondSource(nullptr); }
  void Advance(uint32_t ms) { now += ms; }

  static uint32_t Read() { return now; }
  static inline uint32_t now = 0;
};
