// Waiting for the real Corv's frame, answering the boxes a start in the
// test's own folders brings up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/CorvProcess.h"

namespace corvtest {

constexpr const char* kFrameClass = "Anim.Frame";
constexpr unsigned kReturn = 13;

// A box shows as a top-level window of the dialog class with buttons of its
// own; a floating panel holder is of that class too, but its buttons belong
// to its pages.
inline std::optional<ListedWindow> ShownBox(CorvProcess& corv) {
  const std::vector<ListedWindow> windows = corv.Windows();
  for (const ListedWindow& window : windows) {
    if (window.parent != 0 || !window.visible || window.className != "#32770") continue;
    for (const ListedWindow& child : windows) {
      if (child.parent == window.handle && child.className == "Button") return window;
    }
  }
  return std::nullopt;
}

// The texts a box shows.
inline std::string BoxText(CorvProcess& corv, const ListedWindow& box) {
  std::string text;
  for (const ListedWindow& window : corv.Windows()) {
    if (window.parent == box.handle && window.className == "Static") text += window.text;
  }
  return text;
}

// The frame once it shows, answering the warnings a start without the
// installed preset and help files brings up: each box is answered once the
// program is idle with it showing, its text kept in answered when given.
inline std::optional<ListedWindow> StartedFrame(CorvProcess& corv, std::vector<std::string>* answered = nullptr) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    if (corv.WaitForExit(std::chrono::seconds(0))) return std::nullopt;
    if (!corv.WaitForIdle()) continue;
    if (const auto box = ShownBox(corv)) {
      if (answered) answered->push_back(BoxText(corv, *box));
      corv.Key(kReturn);
      continue;
    }
    for (const ListedWindow& window : corv.Windows()) {
      if (window.parent == 0 && window.visible && window.className == kFrameClass) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

}  // namespace corvtest
