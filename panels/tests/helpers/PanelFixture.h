// The views' test frame with the panels' resources, a popup host window for
// the controls, a message-box double, and command handlers that write down
// what reaches the command processor instead of changing documents.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "operations/commands/DocCommandProcessor.h"
#include "platform/desktop.h"
#include "views/tests/helpers/ViewTestFrame.h"

// Moves the mouse to a client point of the window and lets it see the move.
inline void PointAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  InjectMouseMove(point.x, point.y);
  PumpMessages();
}

// Each press a second after the last, so no two pair into a double click.
inline void Press(MouseButton button, bool down) {
  static DWORD clock = GetTickCount();
  clock += 1000;
  InjectMouseButton(button, down, clock);
  PumpMessages();
}

inline void ClickAt(HWND window, int x, int y) {
  PointAt(window, x, y);
  Press(MouseButton::Left, true);
  Press(MouseButton::Left, false);
}

struct SubmittedCommand {
  int32_t code;
  int32_t document;
  std::vector<int64_t> integers;
  std::string text;
};

class PanelFixture : public ViewFrameFixture {
 protected:
  void SetUp() override {
    // The views' fixture registers the controls' classes, the grid among them.
    ViewFrameFixture::SetUp();
    AppServices::Set(&boxes);
    boxes.mainWindow = frame.GetHandle();
    ASSERT_EQ(host.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 820, 40, 300, 500,
                          HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    ReleaseCapture();
    host.Destroy();
    PumpMessages();
    ViewFrameFixture::TearDown();
  }

  // The codes are written down; apply, when given, plays the document's part.
  // A handler that reads its call gets callWords pointer-sized values from it.
  void Record(std::initializer_list<int32_t> codes, std::function<void(const SubmittedCommand&)> apply = {},
              int callWords = 0) {
    for (int32_t code : codes) {
      processor.SetHandler(code, [this, apply, callWords](CmdContext& context) {
        SubmittedCommand command{context.record.code, context.record.key[0], {}, {}};
        for (int i = 0; i < callWords && context.call; ++i) {
          command.integers.push_back(static_cast<int64_t>(va_arg(*context.call, uintptr_t)));
        }
        for (int32_t i = 0; i < context.args.Count(); ++i) {
          command.integers.push_back(context.args[i].integer);
          if (!context.args[i].text.IsEmpty()) command.text = context.args[i].text.c_str();
        }
        submitted.push_back(command);
        if (apply) apply(command);
        return Status(0);
      });
    }
  }

  Window host;
  TestAppServices boxes;
  std::vector<SubmittedCommand> submitted;
};
