/*
 * Opens documents through the shared fixture, acts on their windows with window messages, injected
 * keys or direct calls, and checks the result in the frame's document list, the window titles and
 * the fixture's log. Two ways of closing run through the tests. CloseDoc, CloseWindow and
 * CloseAllDocs have done their work when they return, while a WM_CLOSE, a system-menu close or
 * RequestCloseDocWindow only queues a request, so nothing has closed until the test pumps
 * messages. A modified document may put up a save box in between, which the pumping helper or a
 * second thread must answer or the test would hang.
 */
#include "framework/core/mdi/MDIDoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "framework/core/tests/helpers/TestDocuments.h"
#include "platform/desktop.h"
#include "platform/mdi.h"

namespace {

using MDIDocTest = DocFixture;

// The number after the colon exists only while the document has more than one window, so opening a
// second window retitles the first as well, and closing it takes the number away again. The star
// follows the modified flag independently of the number.
TEST_F(MDIDocTest, WindowTitlesAreNumberedPerWindowAndMarkedWhileModified) {
  TestDoc* document = Open("Pic", "/pictures/Pic");
  document->SetModified(1);
  ASSERT_EQ(document->OpenWindowFor(new TestView, nullptr), 0u);
  EXPECT_EQ(TitleOf(ViewOf(document, 0)), "Pic:1 *");
  EXPECT_EQ(TitleOf(ViewOf(document, 1)), "Pic:2 *");
  // A title that is already right is not set again.
  const int changes = ViewOf(document, 0)->titleChanges;
  document->UpdateWindowTitles();
  EXPECT_EQ(ViewOf(document, 0)->titleChanges, changes);
  // The document is modified, yet closing one of its two windows logs no save, because the other
  // window still shows it.
  EXPECT_EQ(document->CloseWindow(ViewOf(document, 1), 0), 1);
  EXPECT_EQ(TitleOf(ViewOf(document, 0)), "Pic *");
  EXPECT_TRUE(log.empty());
}

TEST_F(MDIDocTest, UntitledDocumentsCountOnAndTakeTheirPathFromTheTitle) {
  TestDoc* first = Open(nullptr, nullptr, "Animation");
  TestDoc* second = Open(nullptr, nullptr, "Animation");
  // The 9 skips the letters of "Animation". If the first title is "Animation4", n is 4 and the
  // second must be "Animation5". Reading n from the title keeps the test independent of where the
  // count stands.
  const int n = std::atoi(first->GetTitle().c_str() + 9);
  EXPECT_EQ(std::string(first->GetTitle().c_str()).substr(0, 9), "Animation");
  EXPECT_EQ(second->GetTitle(), String(("Animation" + std::to_string(n + 1)).c_str()));
  EXPECT_EQ(first->GetPath().c_str()[0], '/');
  EXPECT_NE(first->GetId(), second->GetId());
  // Ids start at 256 or above, which is why the document list test can use id 1 as one that no
  // document has.
  EXPECT_GE(first->GetId(), 256u);
}

// MakeUniqueDocTitle rewrites both strings in place. It answers 0 and leaves them alone when the
// path is not open yet, and 1 when it had to append a copy number.
TEST_F(MDIDocTest, AFileOpenTwiceGetsACopyNumberThatIsNotTakenYet) {
  Open("/pictures/a.png", "/pictures/a.png");
  struct Case {
    const char* title;
    int32_t answer;
    const char* expected;
  };
  const Case cases[] = {
      {"/pictures/b.png", 0, "/pictures/b.png"},
      {"/pictures/a.png", 1, "/pictures/a.png (Copy 1)"},
  };
  for (const Case& c : cases) {
    String title = c.title;
    String path = c.title;
    EXPECT_EQ(MakeUniqueDocTitle(title, path), c.answer) << c.title;
    EXPECT_STREQ(title.c_str(), c.expected);
    EXPECT_STREQ(path.c_str(), c.expected);
  }
  // With both the plain name and "(Copy 1)" open, the search must go on to 2 instead of handing
  // out a number already in use.
  Open("/pictures/a.png (Copy 1)", "/pictures/a.png (Copy 1)");
  String title = "/pictures/a.png";
  String path = "/pictures/a.png";
  EXPECT_EQ(MakeUniqueDocTitle(title, path), 1);
  EXPECT_STREQ(title.c_str(), "/pictures/a.png (Copy 2)");
}

TEST_F(MDIDocTest, TheSystemMenusCloseAsksAboutSavingThroughTheFrame) {
  struct Case {
    int button;
    bool closes;
  };
  // Cancel must leave window and document as they were. No closes them without saving, so the log
  // stays empty in both rounds.
  for (const Case& c : {Case{IDCANCEL, false}, Case{IDNO, true}}) {
    std::vector<std::string> closed;
    TestDoc* document = Open("Pic");
    document->SetModified(1);
    const HWND window = ViewOf(document, 0)->GetHandle();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Not destroyed at once: the frame gets the request first.
    EXPECT_TRUE(IsWindow(window));
    ASSERT_TRUE(PumpAnswering(c.button)) << c.button;
    EXPECT_EQ(IsWindow(window) == FALSE, c.closes) << c.button;
    EXPECT_EQ(frame.GetDocList().GetCount(), c.closes ? 0 : 1) << c.button;
    EXPECT_TRUE(log.empty()) << c.button;
    // The Cancel round leaves its document open. Without this the No round would still count one
    // document where it expects none.
    CloseAllDocs(1, 1);
  }
}

TEST_F(MDIDocTest, CtrlF4OnAModifiedDocumentShowsTheSaveBoxAndYesSaves) {
  TestDoc* document = Open("Pic");
  document->SetModified(1);
  // Injected keys go to whichever window has the foreground and the focus, so both are set before
  // the first key.
  SetForegroundWindow(frame.GetHandle());
  SetFocus(ViewOf(document, 0)->GetHandle());
  InjectKey(VK_CONTROL, true);
  // F4 goes down and up while Ctrl is still held; released earlier, Ctrl would no longer be part
  // of the combination.
  InjectKey(VK_F4, true);
  InjectKey(VK_F4, false);
  InjectKey(VK_CONTROL, false);
  ASSERT_TRUE(PumpAnswering(IDYES));
  EXPECT_EQ(log, std::vector<std::string>{"save"});
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

// Three attempts to close the same window overlap here, and the later ones must find it already
// gone without failing.
TEST_F(MDIDocTest, TwoClosesAndACloseAllQueuedBeforeTheFrameActsCloseTheWindowOnce) {
  TestDoc* document = Open("Pic");
  const HWND window = ViewOf(document, 0)->GetHandle();
  constexpr UINT kCloseAll = WM_APP + 3;
  // Runs CloseAllDocs from inside message dispatch, so that it takes its turn in the same queue as
  // the two close messages.
  struct CloseAllWindow : Window {
    LRESULT WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kCloseAll) return CloseAllDocs(0, 0);
      return Window::WindowProc(w, message, wParam, lParam);
    }
  } closer;
  ASSERT_EQ(closer.Create("Pavix.RedrawHV", "", WS_POPUP, 0, 0, 0, 1, 1, HWND(), nullptr, 0), 0u);
  // Posted rather than sent, so all three messages are waiting when the loop starts. Close-all can
  // then run before the frame gets to the requests that the two WM_CLOSE messages raise.
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(closer.GetHandle(), kCloseAll, 0, 0);
  PumpLoop();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

TEST_F(MDIDocTest, ACloseRequestForAWindowWhoseDocumentIsGoneDoesNothing) {
  TestDoc* document = Open("Pic");
  MDIChildWin* view = ViewOf(document, 0);
  const HWND window = view->GetHandle();
  // This only queues the request. CloseDoc then takes the document away at once, so the frame
  // meets a request whose target is gone when the loop runs.
  RequestCloseDocWindow(view);
  CloseDoc(document);
  PumpLoop();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

TEST_F(MDIDocTest, CloseRequestsStillQueuedAtShutdownReleaseTheirWindows) {
  TestDoc* document = Open("Pic");
  // Nothing is pumped after this line, so the request is still pending when the frame closes.
  RequestCloseDocWindow(ViewOf(document, 0));
  CloseAllDocs(1, 1);
  // The frame goes before it handles the request; the reference must not leak.
  frame.CloseFrame();
}

TEST_F(MDIDocTest, TheDocumentOfTheLastClosedWindowIsReportedAndKeptAliveWhileReferenced) {
  TestDoc* document = Open("Pic");
  // Keeps the document readable after the frame has let go of it. The count of 1 at the end shows
  // that this is the last reference, so list and window have both released theirs.
  RefPtr<TestDoc> kept(document);
  const HWND window = ViewOf(document, 0)->GetHandle();
  // The send returns once the request is queued; the closing itself happens in PumpLoop.
  SendMessageA(window, WM_CLOSE, 0, 0);
  PumpLoop();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
  EXPECT_EQ(kept->GetViewCount(), 0);
  EXPECT_EQ(kept->GetRefCount(), 1);
  EXPECT_EQ(frame.closedDocs, std::vector<std::string>{"Pic"});
}

TEST_F(MDIDocTest, ClosingTheLastChildLeavesNoActiveWindowAndNoActiveView) {
  TestDoc* document = Open("Pic");
  MDIChildWin* view = ViewOf(document, 0);
  // The window gaining activation may be none.
  SendMessageA(view->GetHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(view->GetHandle().raw()), 0);
  // The message named no window to take over, and the client must not forget its child merely
  // because of that. Only the real close below clears both pointers.
  EXPECT_EQ(client.GetActiveChild(), view);
  EXPECT_EQ(client.GetActiveDoc(), document);
  RefPtr<TestDoc> kept(document);
  EXPECT_EQ(document->CloseWindow(view, 1), 1);
  EXPECT_EQ(client.GetActiveChild(), nullptr);
  EXPECT_EQ(client.GetActiveDoc(), nullptr);
  EXPECT_FALSE(kept->GetActiveView());
  // An index past the views gives an empty pointer, not a failure.
  EXPECT_FALSE(kept->GetViewAt(5));
}

// Unlike the tests that hold a RefPtr, nothing here keeps the document alive from outside, so
// CloseWindow must hold it until its own work is done. The raw pointer must not be used after the
// call.
TEST_F(MDIDocTest, ADocumentHeldOnlyByItsListAndItsWindowSurvivesClosingThatWindow) {
  TestDoc* document = Open("Pic");
  // Leaving the list and losing the window's reference happen inside the call.
  EXPECT_EQ(document->CloseWindow(ViewOf(document, 0), 1), 1);
  EXPECT_EQ(frame.GetDocList().GetCount(), 0);
}

TEST_F(MDIDocTest, ActivatingAChildMakesItItsDocumentsActiveView) {
  TestDoc* document = Open("Pic");
  ASSERT_EQ(document->OpenWindowFor(new TestView, nullptr), 0u);
  MDIChildWin* first = ViewOf(document, 0);
  // Opening a window makes it the active view, so the second one is active before the message
  // below switches back.
  EXPECT_EQ(document->GetActiveView().Get(), ViewOf(document, 1));
  SendMessageA(client.GetHandle(), WM_MDIACTIVATE, static_cast<WPARAM>(first->GetHandle().raw()), 0);
  EXPECT_EQ(document->GetActiveView().Get(), first);
  // A window the client activated without an object is no view of anyone.
  WNDCLASSA plain{};
  // The default procedure makes this a child with no Window object behind it, so the client has
  // nothing to report for it.
  plain.lpfnWndProc = &DefMDIChildProcA;
  plain.lpszClassName = "MdiPlainDocChild";
  RegisterClassA(&plain);
  MDICREATESTRUCTA create{"MdiPlainDocChild", "Plain", HANDLE(), 0, 0, 100, 100, 0, 0};
  const HWND plainChild{static_cast<uint32_t>(
      SendMessageA(client.GetHandle(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))};
  ASSERT_TRUE(plainChild);
  // The client reports no active child, while the document keeps the view it had: a foreign window
  // must not clear it.
  EXPECT_EQ(client.GetActiveChild(), nullptr);
  EXPECT_EQ(document->GetActiveView().Get(), first);
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  DestroyWindow(plainChild);
  UnregisterClassA("MdiPlainDocChild", HINSTANCE());
}

// The state belongs to the application settings and not to one window: maximising one child stores
// 2, which the next document's window reads when it opens, and restoring stores 0.
TEST_F(MDIDocTest, AMaximisedChildStoresShowStateTwoAndTheNextWindowOpensMaximised) {
  TestDoc* document = Open("Pic");
  SendMessageA(client.GetHandle(), WM_MDIMAXIMIZE, static_cast<WPARAM>(ViewOf(document, 0)->GetHandle().raw()), 0);
  EXPECT_EQ(application.GetKernelSettings().mdiShowState, 2u);
  TestDoc* next = Open("Next");
  EXPECT_TRUE(IsZoomed(ViewOf(next, 0)->GetHandle()));
  SendMessageA(client.GetHandle(), WM_MDIRESTORE, static_cast<WPARAM>(ViewOf(next, 0)->GetHandle().raw()), 0);
  EXPECT_EQ(application.GetKernelSettings().mdiShowState, 0u);
  // Any other stored value opens windows normally.
  application.GetKernelSettings().mdiShowState = 7;
  TestDoc* normal = Open("Normal");
  EXPECT_FALSE(IsZoomed(ViewOf(normal, 0)->GetHandle()));
  EXPECT_FALSE(IsIconic(ViewOf(normal, 0)->GetHandle()));
}

// The expected steps come from the system metrics because they differ between machines. With a
// size button of 30 and a frame of 4, the second window would lie 34 further right.
TEST_F(MDIDocTest, NewWindowsCascadeByTheSizeButtonAndFrameAcrossAndTheCaptionAndFrameDown) {
  TestDoc* first = Open("A");
  TestDoc* second = Open("B");
  const RECT a = ClientRectOf(ViewOf(first, 0)->GetHandle());
  const RECT b = ClientRectOf(ViewOf(second, 0)->GetHandle());
  EXPECT_EQ(b.left - a.left, GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(b.top - a.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
}

TEST_F(MDIDocTest, AClosedWindowsLateMessagesGoToTheDefaultProcedure) {
  TestDoc* document = Open("Pic");
  RefPtr<MDIChildWin> view(ViewOf(document, 0));
  // A second window keeps the document open, so closing the first does not take the document with
  // it.
  ASSERT_EQ(document->OpenWindowFor(new TestView, nullptr), 0u);
  const HWND window = view->GetHandle();
  EXPECT_EQ(Window::FromHandle(window), view.Get());
  // Closing clears the handle but leaves the view registered. The first RemoveView therefore
  // succeeds and cuts the link to the document, and the second finds nothing to remove.
  view->Close();
  EXPECT_FALSE(view->GetHandle());
  EXPECT_EQ(view->Close(), 0u);
  EXPECT_EQ(document->RemoveView(view.Get()), 0u);
  EXPECT_EQ(document->RemoveView(view.Get()), kStatusFailed);
  EXPECT_FALSE(view->GetDoc());
}

TEST_F(MDIDocTest, ANoticeReachesEveryViewButItsSender) {
  TestDoc* document = Open("Pic");
  ASSERT_EQ(document->OpenWindowFor(new TestView, nullptr), 0u);
  ASSERT_EQ(document->OpenWindowFor(new TestView, nullptr), 0u);
  // The sender is view 1 of 0, 1 and 2, so 0 and 2 are told, in list order.
  document->UpdateAllViews(ViewOf(document, 1), 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"update 0", "update 2"}));
  log.clear();
  document->UpdateAllViewsNow(ViewOf(document, 0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2"}));
}

TEST_F(MDIDocTest, CloseAllWithAKeptDocumentAndArgumentZeroClosesNothingButAsksItToStay) {
  TestDoc* kept = Open("Kept");
  // Held because the second close-all closes this document and its view count is read afterwards.
  const RefPtr<TestDoc> other(Open("Other"));
  kept->queryAnswer = MDIDoc::kKeptOpen;
  // One document that wants to stay is enough for argument 0 to leave them all open. The number in
  // the log entry is the argument passed on to it.
  EXPECT_EQ(CloseAllDocs(0, 0), MDIDoc::kKeptOpen);
  EXPECT_EQ(log, std::vector<std::string>{"keep 0"});
  EXPECT_EQ(frame.GetDocList().GetCount(), 2);
  frame.SetClosePending(1);
  // Answers 0 as long as a document is marked as kept, and 1 once ClearKeep has removed the mark.
  EXPECT_EQ(MDIDoc::NoDocumentKept(), 0u);
  kept->ClearKeep();
  EXPECT_EQ(MDIDoc::NoDocumentKept(), 1u);
  // With argument 1 the others close and the kept one is asked again.
  log.clear();
  EXPECT_EQ(CloseAllDocs(0, 1), MDIDoc::kKeptOpen);
  EXPECT_EQ(log, std::vector<std::string>{"keep 1"});
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
  EXPECT_EQ(frame.GetDocAt(0).Get(), kept);
  EXPECT_EQ(other->GetViewCount(), 0);
  kept->queryAnswer = MDIDoc::kCancelled;
  EXPECT_EQ(CloseAllDocs(0, 1), MDIDoc::kCancelled);
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
}

// While the save question is up, a background thread that holds the
// document's lock looks documents up in the frame's list; neither lock may
// be held across the question.
TEST_F(MDIDocTest, TheSaveQuestionOfCloseAllHoldsNoLockABackgroundThreadNeeds) {
  TestDoc* modified = Open("Modified");
  modified->SetModified(1);
  TestDoc* closedMeanwhile = Open("Closed meanwhile");
  const uint32_t id = closedMeanwhile->GetId();
  constexpr UINT kDuringQuestion = WM_APP + 4;
  // A message sent from another thread runs on the thread that owns the window. The action
  // therefore runs on the test's main thread, from within the save box's own message loop.
  struct Meddler : Window {
    LRESULT WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kDuringQuestion) {
        action();
        return 0;
      }
      return Window::WindowProc(w, message, wParam, lParam);
    }
    std::function<void()> action;
  };
  Meddler meddler;
  meddler.action = [&] {
    CloseDoc(closedMeanwhile);
    Open("Opened meanwhile");
  };
  ASSERT_EQ(meddler.Create("Pavix.RedrawHV", "", WS_POPUP, 0, 0, 0, 1, 1, HWND(), nullptr, 0), 0u);

  std::atomic<bool> lookedUp{false};
  std::atomic<bool> beforeAnswer{false};
  // CloseAllDocs blocks the main thread while the box is up, so a second thread has to find the
  // box, do the checks and click the answer.
  std::thread driver([&] {
    const HWND box = WaitForWindow("Corvane Test");
    ASSERT_TRUE(box);
    std::thread background([&] {
      modified->Lock();
      const RefPtr<Doc> found = frame.GetDocList().FindById(id);
      modified->Unlock();
      lookedUp = found.Get() == closedMeanwhile;
    });
    // The lookup must finish before the answer is clicked. If close-all held the list's lock
    // across the question, this wait would run out and beforeAnswer would stay false.
    beforeAnswer = WaitFor([&] { return lookedUp.load(); });
    // A message handled while the box is up opens and closes documents.
    SendMessageA(meddler.GetHandle(), kDuringQuestion, 0, 0);
    ClickAnswer(box, IDNO);
    background.join();
  });
  EXPECT_EQ(CloseAllDocs(0, 0), MDIDoc::kMayClose);
  driver.join();
  EXPECT_TRUE(beforeAnswer);
  // Both original documents are gone, one closed by the action and one by the answer No. The one
  // opened during the question is not swept up by the close-all already under way.
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
  EXPECT_EQ(static_cast<MDIDoc*>(frame.GetDocAt(0).Get())->GetTitle(), String("Opened meanwhile"));
}

TEST_F(MDIDocTest, TheDocumentListFindsByIdAndKnowsWhetherAnyIsModified) {
  TestDoc* first = Open("A");
  TestDoc* second = Open("B");
  EXPECT_EQ(frame.GetDocList().FindById(second->GetId()).Get(), second);
  EXPECT_FALSE(frame.GetDocList().FindById(1));
  EXPECT_EQ(frame.GetDocList().AnyModified(), 0u);
  first->SetModified(1);
  EXPECT_EQ(frame.GetDocList().AnyModified(), 1u);
  first->SetModified(0);
  // Index 1 is document B. The reference lets its count be read after it has left the list.
  RefPtr<Doc> held = frame.GetDocAt(1);
  frame.GetDocList().Remove(held.Get());
  // Removing it again must change nothing; releasing the list's reference twice would leave the
  // count too low.
  frame.GetDocList().Remove(held.Get());
  EXPECT_EQ(frame.GetDocList().GetCount(), 1);
  EXPECT_GT(held->GetRefCount(), 0);
  EXPECT_FALSE(frame.GetDocAt(3));
  // Off the list it still has its window, which closes as usual.
  EXPECT_EQ(CloseDoc(second), 1);
}

}  // namespace
