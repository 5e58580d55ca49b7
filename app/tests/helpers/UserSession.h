// A new user's session with the real Corv: a fresh install in folders of the
// test's own on a 1600 x 1000 desktop, acted on by input only, with the
// desktop saved as a picture after every step into the test's output folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/helpers/CorvProcess.h"
#include "app/tests/helpers/CorvStart.h"
#include "app/tests/helpers/OutsideTools.h"

namespace corvtest {

constexpr int kSessionWidth = 1600;
constexpr int kSessionHeight = 1000;
constexpr unsigned kAltKey = 18;
constexpr unsigned kControlKey = 17;
constexpr unsigned kShiftKey = 16;
constexpr unsigned kEscapeKey = 27;
constexpr unsigned kTabKey = 9;
constexpr unsigned kLeftKey = 37;
constexpr unsigned kUpKey = 38;
constexpr unsigned kRightKey = 39;
constexpr unsigned kDownKey = 40;
constexpr const char* kPopupMenuClass = "#32768";
constexpr const char* kDialogClass = "#32770";

using Rgb = std::array<uint8_t, 3>;

// What the desktop showed, as RGB rows.
class DesktopPicture {
 public:
  DesktopPicture() = default;
  explicit DesktopPicture(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Whole() const { return bytes_.size() == size_t{kSessionWidth} * kSessionHeight * 3; }
  Rgb At(int x, int y) const {
    const size_t at = (size_t(y) * kSessionWidth + size_t(x)) * 3;
    return {uint8_t(bytes_[at]), uint8_t(bytes_[at + 1]), uint8_t(bytes_[at + 2])};
  }

 private:
  std::string bytes_;
};

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

inline ScreenRect RectOf(const ListedWindow& window) { return {window.left, window.top, window.right, window.bottom}; }

// The pixels of a part of the desktop, row by row.
inline std::vector<Rgb> PicturePixels(const DesktopPicture& desktop, const ScreenRect& picture) {
  std::vector<Rgb> pixels;
  for (int y = picture.top; y < picture.bottom; ++y) {
    for (int x = picture.left; x < picture.right; ++x) pixels.push_back(desktop.At(x, y));
  }
  return pixels;
}

// How many pixels differ; every pixel when the sizes do.
inline size_t DifferingPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

class UserSession {
 public:
  explicit UserSession(const std::string& name)
      : output_(std::filesystem::current_path() / "acceptance" / name) {
    folders_.InstallBesideProgram();
    folders_.SetDesktopSize(kSessionWidth, kSessionHeight);
    std::filesystem::remove_all(output_);
    std::filesystem::create_directories(output_);
  }

  const CorvFolders& Folders() const { return folders_; }
  const std::filesystem::path& OutputFolder() const { return output_; }
  std::string File(const std::string& name) const { return folders_.File(name.c_str()); }
  CorvProcess& Corv() { return *corv_; }

  // Starts the program and waits for its frame; false when it never showed.
  bool Start(std::vector<std::string> arguments = {}) {
    corv_ = std::make_unique<CorvProcess>(folders_, std::move(arguments), starts_++);
    return StartedFrame(*corv_, &startBoxes_).has_value();
  }
  // The texts of the boxes answered while the frame came up.
  const std::vector<std::string>& StartBoxes() const { return startBoxes_; }
  void Forget() { corv_.reset(); }

  // Saves the desktop as <nn>-<step>.png in the output folder and reads it back.
  DesktopPicture Shot(const std::string& step) {
    Idle();
    // Room for any int, so the number is never cut.
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++shots_);
    const std::string path = (output_ / (number + step + ".png")).string();
    if (corv_->Ask("shot " + path) != "ok\n") return {};
    return DesktopPicture(MagickBytes(path));
  }

  bool Idle() { return corv_->WaitForIdle(); }
  // The pixels of a part of the desktop once they hold what the test waits
  // for (an operation may still run when the program is idle); after a
  // minute, what shows then.
  std::vector<Rgb> WaitForPixels(const ScreenRect& part, const std::function<bool(const std::vector<Rgb>&)>& holds,
                                 const std::string& step) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<Rgb> now = PicturePixels(Shot(step), part);
    while (!holds(now) && std::chrono::steady_clock::now() < until) now = PicturePixels(Shot(step), part);
    return now;
  }
  // Once they differ from before. Marching ants change the pixels on their
  // own: wait for what the step should show where a selection is on screen.
  std::vector<Rgb> WaitForChange(const ScreenRect& part, const std::vector<Rgb>& before, const std::string& step) {
    return WaitForPixels(part, [&](const std::vector<Rgb>& now) { return now != before; }, step);
  }
  void Key(unsigned key) {
    corv_->Key(key);
    Idle();
  }
  void Chord(unsigned held, unsigned key) {
    corv_->Chord(held, key);
    Idle();
  }
  void Type(const std::string& text) {
    corv_->Ask("text " + text);
    Idle();
  }
  void MoveTo(int x, int y) { corv_->Ask("move " + std::to_string(x) + " " + std::to_string(y)); }
  void Click(int x, int y) {
    corv_->Click(x, y);
    Idle();
  }
  // Two clicks in a row, with no wait between them to outlast the
  // double-click time.
  void DoubleClick(int x, int y) {
    corv_->Click(x, y);
    corv_->Click(x, y);
    Idle();
  }
  void ClickCentre(const ListedWindow& window) { Click((window.left + window.right) / 2, (window.top + window.bottom) / 2); }
  // A press, moves in steps of a few pixels, and the release.
  void Drag(int fromX, int fromY, int toX, int toY) {
    MoveTo(fromX, fromY);
    corv_->Ask("button left down");
    const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 4);
    for (int step = 1; step <= steps; ++step) {
      MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    }
    corv_->Ask("button left up");
    Idle();
  }

  // Alt and the menu's mnemonic, then each key once the program is idle.
  void Menu(unsigned menu, std::initializer_list<unsigned> keys) {
    Chord(kAltKey, menu);
    EXPECT_TRUE(corv_->WaitForWindow(kPopupMenuClass)) << "the menu did not open";
    for (unsigned key : keys) Key(key);
  }

  // Escape until no menu is open, as after an item that was greyed; one
  // more leaves the menu bar, which stays selected once its last popup
  // closed (and keeps the mouse until then).
  void CloseMenus() {
    bool closed = false;
    for (int press = 0; press < 5 && MenuOpen(); ++press) {
      Key(kEscapeKey);
      closed = true;
    }
    if (closed) Key(kEscapeKey);
  }
  bool MenuOpen() {
    for (const ListedWindow& window : Windows()) {
      if (window.visible && window.className == kPopupMenuClass) return true;
    }
    return false;
  }

  std::vector<ListedWindow> Windows() { return corv_->Windows(); }
  std::vector<ListedWindow> ChildrenOf(const ListedWindow& parent) {
    std::vector<ListedWindow> children;
    for (const ListedWindow& window : Windows()) {
      if (window.parent == parent.handle) children.push_back(window);
    }
    return children;
  }
  // The first visible window of the class (and text) anywhere below the parent.
  std::optional<ListedWindow> Inside(const ListedWindow& parent, const std::string& className,
                                     const char* text = nullptr) {
    const std::vector<ListedWindow> windows = Windows();
    std::vector<uint32_t> below{parent.handle};
    for (size_t at = 0; at < below.size(); ++at) {
      for (const ListedWindow& window : windows) {
        if (window.parent != below[at] || !window.visible) continue;
        if (window.className == className && (!text || window.text == text)) return window;
        below.push_back(window.handle);
      }
    }
    return std::nullopt;
  }

  // A filter dialog's preview: the nearest tall picture window right of its slider.
  std::optional<ListedWindow> PreviewRightOf(const ListedWindow& slider) {
    std::optional<ListedWindow> preview;
    for (const ListedWindow& part : Windows()) {
      if (part.visible && part.className == "Pavix.NoRedrawVH" && part.left > slider.right &&
          part.bottom - part.top > 100 && (!preview || part.left < preview->left)) {
        preview = part;
      }
    }
    return preview;
  }
  // A panel or bar of the frame by its title, docked or floating.
  std::optional<ListedWindow> Panel(const std::string& title) {
    for (const ListedWindow& window : Windows()) {
      if (window.visible && window.className == kDialogClass && window.text == title) return window;
    }
    return std::nullopt;
  }
  // True once the condition holds after an idle wait; false after a minute
  // or once the program has gone.
  bool WaitUntil(const std::function<bool()>& holds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      Idle();
      if (holds()) return true;
      if (corv_->WaitForExit(std::chrono::seconds(0))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The first window the test accepts, once one shows.
  std::optional<ListedWindow> WaitForWindow(const std::function<bool(const ListedWindow&)>& wanted) {
    std::optional<ListedWindow> found;
    WaitUntil([&] {
      for (const ListedWindow& window : Windows()) {
        if (window.visible && wanted(window)) {
          found = window;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  // A top-level dialog with the caption, once it shows.
  std::optional<ListedWindow> WaitForDialog(const char* caption) {
    return WaitForWindow([&](const ListedWindow& window) {
      return window.parent == 0 && window.className == kDialogClass && window.text == caption;
    });
  }
  // A window of the class with the text, once it shows.
  std::optional<ListedWindow> WaitForTitled(const std::string& className, const std::string& title) {
    return WaitForWindow(
        [&](const ListedWindow& window) { return window.className == className && window.text == title; });
  }

  // The floating Brush and Tool holder goes aside, where it covers no
  // dialog, and a click on the empty workspace gives the keyboard back.
  bool MoveToolHolderAside() {
    const auto holder = WaitForDialog("Tool");
    if (!holder) return false;
    Drag(holder->left + 60, holder->top + 6, 1100, 600);
    Click(700, 900);
    return true;
  }

  // File > Open with the path typed; false when the dialog never showed.
  bool OpenThroughTheDialog(const std::string& path) {
    Menu('F', {'O'});
    if (!WaitForDialog("Open")) return false;
    Type(path);
    Key(kReturn);
    return true;
  }

  // The program's exit code once it has gone, each box on the way answered
  // with the key given (N: not saving).
  std::optional<int> ExitAnswering(unsigned answer) {
    for (int box = 0; box < 3 && !corv_->WaitForExit(std::chrono::seconds(5)); ++box) {
      if (ShownBox(*corv_)) Key(answer);
    }
    return corv_->WaitForExit();
  }

  // Where the picture of a document window shows at 100 %: centred in its
  // canvas, the widest of the view's parts.
  std::optional<ScreenRect> PictureIn(const ListedWindow& documentWindow, int width, int height) {
    std::optional<ListedWindow> canvas;
    for (const ListedWindow& window : Windows()) {
      if (!window.visible || window.className != "Anim.RedrawVH") continue;
      if (window.left < documentWindow.left || window.right > documentWindow.right ||
          window.top < documentWindow.top || window.bottom > documentWindow.bottom) {
        continue;
      }
      if (!canvas || (window.right - window.left) * (window.bottom - window.top) >
                         (canvas->right - canvas->left) * (canvas->bottom - canvas->top)) {
        canvas = window;
      }
    }
    if (!canvas) return std::nullopt;
    const int marginX = std::max(0, (canvas->right - canvas->left - width + 1) / 2);
    const int marginY = std::max(0, (canvas->bottom - canvas->top - height + 1) / 2);
    return ScreenRect{canvas->left + marginX, canvas->top + marginY, canvas->left + marginX + width,
                      canvas->top + marginY + height};
  }

 private:
  CorvFolders folders_;
  std::filesystem::path output_;
  std::unique_ptr<CorvProcess> corv_;
  std::vector<std::string> startBoxes_;
  int starts_ = 0;
  int shots_ = 0;
};

}  // namespace corvtest
