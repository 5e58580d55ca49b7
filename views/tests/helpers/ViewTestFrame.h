// A small main frame for the views' tests: the framework's MDI frame with an
// MDI client that is also the views' frame (a RecordingViewFrame), with the
// views' window classes registered and documents made on painted content.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/classes/ControlClasses.h"
#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/tests/helpers/DockingDoubles.h"
#include "framework/core/tests/helpers/FrameFixture.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/tests/helpers/TestDocuments.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "views/documents/Document.h"
#include "views/documents/ViewClasses.h"
#include "views/tests/helpers/RecordingViewFrame.h"
#include "views/windows/ImageWin.h"

class ViewTestFrame : public MDIFrame, public RecordingViewFrame {};

class ViewFrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    application.SetShortName("CorvViewsTest");
    application.SetTitle("Corvane Views Test");
    // The program registers the controls' classes; the strips' status bars need them.
    AppModule::AddClassRegistrar(RegistrarStage::kModule,
                                 {[]() -> Status { return RegisterControlClasses(TRUE); }, &UnregisterControlClasses});
    AppModule::AddClassRegistrar(RegistrarStage::kModule, {&RegisterViewClasses, &UnregisterViewClasses});
    ASSERT_EQ(application.Init(GetModuleHandleA(nullptr)), 0u);
    settings.Load("CorvViewsTest");
    ASSERT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 800, 600, HWND(),
                           nullptr, 0),
              0u);
    application.SetMainFrame(&frame);
    ASSERT_EQ(client.Create(kFrameFirstChild), 0u);
    frame.SetClient(&client);
    frame.SetStatusBar(&status);
    frame.RecalcLayout();
    frame.processor = &processor;
    PumpMessages();
  }
  void TearDown() override {
    CloseAllDocs(1, 0);
    PumpMessages();
    frame.CloseFrame();
    application.SetMainFrame(nullptr);
    PumpMessages();
    application.Term(GetModuleHandleA(nullptr));
    AppModule::ClearClassRegistrars();
  }

  // Content of the given size, every layer shown, painted by the function
  // (layer, frame, x, y from the top) as BGRA pixels.
  RefPtr<DocData> Content(uint32_t layers, uint32_t frames, int32_t width, int32_t height,
                          const std::function<uint32_t(int32_t, int64_t, int32_t, int32_t)>& color) {
    RefPtr<DocData> data(new DocData(manager));
    EXPECT_EQ(data->Create(SmallImage(layers, frames, static_cast<uint32_t>(width), static_cast<uint32_t>(height))),
              0u);
    for (int32_t layer = 0; layer < data->LayerCount(); ++layer) {
      data->Layer(layer).flags |= kLayerVisible;
      for (int64_t f = 0; f < data->FrameCount(); ++f) {
        RefPtr<TiledBitmap> cell;
        EXPECT_EQ(data->LockCell(cell, layer, f), 0u);
        EXPECT_EQ(cell->AllocateAllTiles(true), 0u);
        for (int32_t y = 0; y < height; ++y) {
          for (int32_t x = 0; x < width; ++x) SetPixel32(*cell, x, y, color(layer, f, x, y));
        }
        EXPECT_EQ(data->MarkCellModified(layer, f), 0u);
      }
    }
    return data;
  }

  // A document of the kind opened in a window of the given rectangle (in
  // the workspace) on the content.
  template <typename Kind>
  RefPtr<Document> Open(DocData* data, RECT rect) {
    RefPtr<Document> document(new Kind);
    frame.GetDocList().Add(document.Get());
    EXPECT_EQ(document->NewWindow("Picture.png", TRUE, data, &rect), 0u);
    PumpMessages();
    return document;
  }

  static ImageWin& WindowOf(Document& document) {
    RefPtr<MDIChildWin> view = document.GetViewAt(0);
    return *dynamic_cast<ImageWin*>(view.Get());
  }

  // The pixel the screen shows at the canvas's client point.
  static COLORREF CanvasPixel(ImageWin& window, int x, int y) {
    HWND canvas = window.GetCanvas()->GetHandle();
    HDC dc = GetDC(canvas);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(canvas, dc);
    return color;
  }

  // The real pointer on the desktop: to a client point of the window, and
  // a button pressed or released there; each step is dispatched.
  static void MouseTo(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    InjectMouseMove(point.x, point.y);
    PumpMessages();
  }
  static void Button(MouseButton button, bool down) {
    // Far apart in time, so no two presses make a double click.
    static DWORD clock = GetTickCount();
    clock += 1000;
    InjectMouseButton(button, down, clock);
    PumpMessages();
  }
  static void Drag(HWND window, POINT from, POINT to) {
    MouseTo(window, from.x, from.y);
    Button(MouseButton::Left, true);
    MouseTo(window, (from.x + to.x) / 2, (from.y + to.y) / 2);
    MouseTo(window, to.x, to.y);
    Button(MouseButton::Left, false);
  }

  TemporaryRegistry registry;
  FrameSettings settings;
  Application application;
  TestFrame services;
  DocCommandProcessor processor{services};
  ViewTestFrame frame;
  MDIClient client;
  StatusBarDouble status;
  BufferManager manager;
};
