/*
 * Opens documents in real windows under a test frame and checks how a document drives them:
 * replaced content, repaint hints, placement and zoom, a refused close, status texts and further
 * windows. The tests call the Document and then read the outcome from the ImageWin, its ImageView,
 * the Win32 state of its canvas or the messages the frame recorded. Content is mostly one plain
 * colour, because sizes and counts matter here and pixels do not. Tests that measure a newly sized
 * window pump messages first.
 */
#include "views/documents/Document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/dialogs.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000FF;

class DocumentWindowTest : public ViewFrameFixture {
 protected:
  RefPtr<DocData> Plain(uint32_t layers, uint32_t frames, int32_t width = 6, int32_t height = 4) {
    return Content(layers, frames, width, height, [](int32_t, int64_t, int32_t, int32_t) { return kBlue; });
  }
  // Whether the canvas waits for a repaint.
  static bool CanvasInvalid(ImageWin& window) {
    RECT rect{};
    // Passing FALSE leaves the background alone, and the query does not clear the update region,
    // so asking does not change the answer.
    return GetUpdateRect(window.GetCanvas()->GetHandle(), &rect, FALSE) != FALSE;
  }
  // A null rectangle validates the whole client area, so an update region found later was caused
  // by the call under test.
  static void Validate(ImageWin& window) { ValidateRect(window.GetCanvas()->GetHandle(), nullptr); }
};

}  // namespace

TEST_F(DocumentWindowTest, SetDataKeepsEveryWindowsFrameAndLayerInRange) {
  RefPtr<DocData> before = Plain(3, 4);
  RefPtr<Document> document = Open<DocAnimation>(before.Get(), {0, 0, 200, 200});
  // The second window shares the content, so the loops below can tell whether SetData reaches both
  // views and not just the first.
  ASSERT_EQ(document->NewWindow("Second", TRUE, before.Get(), nullptr), 0u);
  ASSERT_EQ(document->GetViewCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    RefPtr<MDIChildWin> view = document->GetViewAt(i);
    ImageView& imageView = *dynamic_cast<ImageWin*>(view.Get())->GetImageView();
    // Frame 3 and layer 2 are the last of four frames and three layers. Both lie outside the new
    // content, which has two frames and one layer, so they have to come back to frame 1 and layer
    // 0.
    imageView.SetCurrentFrame(3);
    imageView.SetCurrentLayer(2);
  }
  RefPtr<DocData> after = Plain(1, 2);
  document->SetData(after.Get());
  EXPECT_EQ(document->Data(), after.Get());
  for (int32_t i = 0; i < 2; ++i) {
    RefPtr<MDIChildWin> view = document->GetViewAt(i);
    auto* window = dynamic_cast<ImageWin*>(view.Get());
    EXPECT_EQ(window->GetDocData(), after.Get());
    EXPECT_EQ(window->GetImageView()->CurrentFrame(), 1u);
    EXPECT_EQ(window->GetImageView()->CurrentLayer(), 0u);
    EXPECT_EQ(window->GetCanvas()->View().Data(), after.Get());
  }
}

TEST_F(DocumentWindowTest, FrameHintsReachOnlyWindowsShowingTheFrame) {
  RefPtr<DocData> data = Plain(1, 5);
  RefPtr<Document> document = Open<DocAnimation>(data.Get(), {0, 0, 200, 200});
  ImageWin& window = WindowOf(*document);
  window.GetImageView()->SetCurrentFrame(2);
  // Frames 0 and 4 lie on either side of the current frame 2, so treating the list as a range from
  // its first to its last frame would fail the test.
  FrameLayerSelection others;
  ASSERT_EQ(others.AddFrame(0), 0u);
  ASSERT_EQ(others.AddFrame(4), 0u);
  FrameLayerSelection shown;
  // Copied before frame 2 is added, so the first list stays without the current frame.
  shown = others;
  ASSERT_EQ(shown.AddFrame(2), 0u);
  struct Case {
    const char* what;
    std::function<void()> send;
    bool invalid;
  };
  // The lambdas capture by reference and run later in the loop, so the document and both
  // selections have to outlive the table.
  const Case cases[] = {
      {"another frame", [&] { document->UpdateFrame(1, 0, 8, 0); }, false},
      {"the current frame", [&] { document->UpdateFrame(2, 0, 8, 0); }, true},
      {"a list without it", [&] { document->InvalidateFrames(others, false); }, false},
      {"a list with it", [&] { document->InvalidateFrames(shown, false); }, true},
      {"the whole document", [&] { document->UpdateAllWindows(0, 8, 0); }, true},
      {"the current frame redrawn", [&] { document->RedrawCurrentFrame(false); }, true},
  };
  for (const Case& c : cases) {
    // Without this, a repaint left pending by one case would make the next case that expects none
    // fail.
    Validate(window);
    c.send();
    EXPECT_EQ(CanvasInvalid(window), c.invalid) << c.what;
  }
  // With now the canvas is painted at once.
  Validate(window);
  // Differs from the table's second case in the last argument alone, 8 in place of 0. No messages
  // are pumped before the check, so the painting has to be finished when the call returns.
  document->UpdateFrame(2, 0, 8, 8);
  EXPECT_FALSE(CanvasInvalid(window));
}

TEST_F(DocumentWindowTest, ABitmapUpdatesByTheMasksWhateverTheFrame) {
  RefPtr<DocData> data = Plain(1, 1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  ImageWin& window = WindowOf(*document);
  Validate(window);
  // The content has one frame, so 7 names none that exists. An animation would skip a frame it
  // does not show, but a bitmap has to repaint.
  document->UpdateFrame(7, 0, 8, 0);
  EXPECT_TRUE(CanvasInvalid(window));
}

TEST_F(DocumentWindowTest, NewWindowsArePlacedAndNamedByTheirKind) {
  RefPtr<DocData> data = Plain(1, 1, 20, 10);
  // Built by hand, so that NewWindow gets neither a title nor a rectangle and has to choose both.
  RefPtr<Document> document(new DocBitmap);
  frame.GetDocList().Add(document.Get());
  ASSERT_EQ(document->NewWindow(nullptr, TRUE, data.Get(), nullptr), 0u);
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // check and leaves the rest of the title free.
  EXPECT_EQ(std::string(document->GetTitle().c_str()).rfind("Bitmap", 0), 0u) << document->GetTitle().c_str();
  ImageWin& window = WindowOf(*document);
  // A small image gets a whole zoom no larger than the automatic limit.
  const float zoom = window.GetImageView()->zoom;
  // Casting to an integer and back drops any fraction, so equality means a whole zoom.
  EXPECT_EQ(zoom, static_cast<float>(static_cast<int32_t>(zoom)));
  EXPECT_LE(zoom, std::max(1.0f, settings.ImageWin_Dynamic_MaxZoom));
  // Missing content is refused even though the document already has a window with content.
  EXPECT_EQ(document->NewWindow("x", TRUE, nullptr, nullptr), kStatusFailed);
}

TEST_F(DocumentWindowTest, ANewWindowShowsItsWholeZoomedImageWithoutScrollBars) {
  // A fixed limit keeps the zooms independent of the preference's default.
  settings.ImageWin_Dynamic_MaxZoom = 4.0f;
  const SIZE sizes[] = {{20, 10}, {1000, 200}, {333, 777}, {997, 13}, {641, 479}, {1, 1}};
  for (const SIZE& size : sizes) {
    // Odd widths open as two-frame animations and even ones as bitmaps, so 333, 997, 641 and 1
    // cover the animation window, and 20 and 1000 the bitmap window.
    const bool animation = size.cx % 2 != 0;
    RefPtr<DocData> data = Plain(1, animation ? 2 : 1, size.cx, size.cy);
    // The cast gives both arms of the conditional the common type Document*.
    RefPtr<Document> document(animation ? static_cast<Document*>(new DocAnimation) : new DocBitmap);
    frame.GetDocList().Add(document.Get());
    ASSERT_EQ(document->NewWindow(nullptr, TRUE, data.Get(), nullptr), 0u);
    PumpMessages();
    ImageWin& window = WindowOf(*document);
    const ImageView& view = *window.GetImageView();
    HWND canvas = window.GetCanvas()->GetHandle();
    RECT client{};
    GetClientRect(canvas, &client);
    // The client area excludes scroll bars. A bar that appeared for one direction would take room
    // from the other, so both sizes and the style bits are checked.
    EXPECT_GE(client.right, view.zoomedWidth) << size.cx << "x" << size.cy << " at " << view.zoom;
    EXPECT_GE(client.bottom, view.zoomedHeight) << size.cx << "x" << size.cy << " at " << view.zoom;
    EXPECT_EQ(GetWindowLongA(canvas, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0) << size.cx << "x" << size.cy;
    CloseDoc(document.Get());
    PumpMessages();
  }
}

TEST_F(DocumentWindowTest, NoOnABusyCloseKeepsTheDocumentRunning) {
  RefPtr<DocData> data = Plain(1, 1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  // Kept so that it can be put back after the block, because the answering services are destroyed
  // at its closing brace and must not stay installed.
  AppServices* application = AppServices::Get();
  {
    // Answers the question instead of showing it, for this block.
    TestAppServices answering;
    answering.answer = IDNO;
    document->SetBusy(true);
    EXPECT_EQ(document->CanClose(), MDIDoc::kCancelled);
    EXPECT_EQ(CloseDoc(document.Get()), 0);
    // CanClose and CloseDoc ask once each, which makes two boxes. The refusal of the first is not
    // remembered for the second.
    ASSERT_EQ(answering.boxes.size(), 2u);
    EXPECT_NE(answering.boxes[0].text.find("Picture.png"), std::string::npos);
    EXPECT_EQ(answering.boxes[0].boxId, 75u);
    EXPECT_EQ(answering.boxes[0].type, 0x23u);
  }
  AppServices::Set(application);
  EXPECT_TRUE(document->IsBusy());
  EXPECT_EQ(document->GetViewCount(), 1);
  // A busy document asks before it closes, so the flag is cleared before the fixture cleans up.
  document->SetBusy(false);
}

TEST_F(DocumentWindowTest, FitWindowsZoomsEveryWindowToItsCanvasOrSizesItToTheImage) {
  RefPtr<DocData> data = Plain(1, 1, 400, 100);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 300, 300});
  ImageWin& window = WindowOf(*document);
  RECT canvas{};
  // Measured before fitting, as the width the zoomed image has to stay within. The image is 400
  // wide and the window 300, so the fitted zoom must fall below 1.
  GetClientRect(window.GetCanvas()->GetHandle(), &canvas);
  document->FitWindows(false, false);
  EXPECT_EQ(window.GetImageView()->zoom, 1.0f);
  document->FitWindows(false, true);
  const float fitted = window.GetImageView()->zoom;
  // The half pixel allows for rounding in the zoom.
  EXPECT_LE(fitted * 400.0f, static_cast<float>(canvas.right) + 0.5f);
  EXPECT_LT(fitted, 1.0f);
  // Sized to the image at a fixed zoom, the canvas shows the whole image.
  window.SetZoom(0.5f, nullptr, TRUE, TRUE, FALSE, TRUE);
  document->FitWindows(true, false);
  PumpMessages();
  EXPECT_EQ(window.GetImageView()->zoom, 0.5f);
  GetClientRect(window.GetCanvas()->GetHandle(), &canvas);
  // The 400 x 100 image at zoom 0.5 takes 200 x 50 pixels.
  EXPECT_GE(canvas.right, 200);
  EXPECT_GE(canvas.bottom, 50);
}

TEST_F(DocumentWindowTest, StatusTextsOfBackgroundWorkReachTheMainStatusBar) {
  RefPtr<DocData> data = Plain(1, 1);
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {0, 0, 200, 200});
  // Stores the text and its hold time without sending them. ShowStatus passes them on, and 1500
  // arrives as the message's hold.
  document->SetStatus("Saving...", 1500);
  // An owner that is not active shows only what its kind asks for.
  document->ShowStatus(0);
  EXPECT_TRUE(frame.messages.empty());
  document->ShowStatus(1);
  ASSERT_EQ(frame.messages.size(), 1u);
  EXPECT_EQ(frame.messages[0].text, "Saving...");
  EXPECT_EQ(frame.messages[0].hold, 1500u);
  document->SetActive(true);
  EXPECT_TRUE(document->IsActiveOwner());
  // The same argument 0 that sent nothing before now sends the text, because the document has
  // become the active owner.
  document->ShowStatus(0);
  EXPECT_EQ(frame.messages.size(), 2u);
  String name;
  document->GetName(name);
  EXPECT_STREQ(name.c_str(), "Picture.png");
}

TEST_F(DocumentWindowTest, ANewWindowFromTheActiveOneSharesItsContentAndSteps) {
  RefPtr<DocData> data = Content(1, 1, 64, 48, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF204060u; });
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), {10, 10, 260, 220});
  ImageWin& first = WindowOf(*document);
  // Zoom 2 and a hidden strip are easy to recognise in the second window, where a fresh window's
  // zoom of 1 would show that nothing was carried over.
  first.SetZoom(2.0f, nullptr, TRUE, FALSE, FALSE, TRUE);
  first.ShowStatusStrip(FALSE);
  // Without a rectangle the new window takes zoom, strip and width from the existing one and is
  // placed further right and down.
  ASSERT_EQ(document->NewWindowFrom(nullptr), 0u);
  PumpMessages();
  ASSERT_EQ(document->GetViewCount(), 2);
  auto* second = dynamic_cast<ImageWin*>(document->GetViewAt(1).Get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetDocData(), data.Get());
  EXPECT_FLOAT_EQ(second->GetImageView()->zoom, 2.0f);
  EXPECT_FALSE(second->IsStatusStripShown());
  RECT a{}, b{};
  GetWindowRect(first.GetHandle(), &a);
  GetWindowRect(second->GetHandle(), &b);
  EXPECT_GT(b.left, a.left);
  EXPECT_GT(b.top, a.top);
  EXPECT_EQ(b.right - b.left, a.right - a.left);

  // With a rectangle the window goes there at zoom 1.
  const RECT there{30, 40, 230, 200};
  ASSERT_EQ(document->NewWindowFrom(&there), 0u);
  auto* third = dynamic_cast<ImageWin*>(document->GetViewAt(2).Get());
  ASSERT_NE(third, nullptr);
  EXPECT_FLOAT_EQ(third->GetImageView()->zoom, 1.0f);
}
