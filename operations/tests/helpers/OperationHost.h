// The test host of whole operations: a hidden window standing for the main
// frame, which completes what the operation threads answer, the pool, the
// submitter, the progress manager and the operation commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "operations/commands/OperationCommands.h"
#include "operations/commands/OperationCompletion.h"
#include "operations/tests/helpers/OperationsFixture.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "operations/tests/helpers/TestOperations.h"
#include "platform/messages.h"
#include "platform/window.h"

// Carries whole operations from command to completion inside one test. The commands SetUp installs
// on the processor go to the submitter, which is built on the task queue; a finished task comes
// back to the hidden window as MsgDocOpDone, where Proc completes and counts it. Proc is static,
// so it finds the fixture through current. A test opens documents, starts operations and then
// calls PumpUntil to serve those messages.
class OperationHost : public OperationsFixture {
 protected:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgDocOpDone && current) {
      current->lastCompletion = CompleteOperation(current->processor, *current->progress, *current->submitter,
                                                  reinterpret_cast<DocOpTask*>(lParam));
      ++current->completions;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void SetUp() override {
    current = this;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "OperationHostFrame";
    RegisterClassA(&windowClass);
    mainWindow =
        CreateWindowExA(0, "OperationHostFrame", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mainWindow);
    progress = std::make_unique<ProgressManager>(statusBar, questions, mainWindow);
    queue = std::make_unique<TaskQueue>(mainWindow, progress.get());
    submitter = std::make_unique<DocOpSubmitter>(*queue, frame);
    InstallOperationCommands(processor, *submitter);
  }

  // Stops the queue first, while the progress manager it was given still exists, then frees the
  // objects in the reverse of the order SetUp built them.
  void TearDown() override {
    queue->StopAll();
    for (auto& document : frame.documents) progress->RemoveOwner(&document->Owner());
    submitter.reset();
    queue.reset();
    progress.reset();
    DestroyWindow(mainWindow);
    current = nullptr;
  }

  TestDocument* Open(uint32_t id, uint32_t layers = 2, uint32_t frames = 3) {
    TestDocument* document = frame.Open(manager, id, layers, frames);
    progress->AddOwner(&document->Owner());
    return document;
  }

  // Serves the queue until the completions reach the count; a bounded watch.
  void PumpUntil(int count) {
    for (int i = 0; i < 20000 && completions < count; ++i) {
      MSG msg;
      // The empty handle takes messages of every window on this thread, including those posted to
      // progressHost's window, which Posted then no longer finds.
      while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(1);
    }
    // The count is the total for the test: after a wait for 1, the next operation needs 2.
    // Overshooting fails too.
    ASSERT_EQ(completions, count);
  }

  static inline OperationHost* current = nullptr;
  HWND mainWindow{};
  ProgressHost progressHost;
  TestStatusBar statusBar;
  TestQuestions questions;
  std::unique_ptr<ProgressManager> progress;
  std::unique_ptr<TaskQueue> queue;
  std::unique_ptr<DocOpSubmitter> submitter;
  int completions = 0;
  Status lastCompletion = 0;
};
