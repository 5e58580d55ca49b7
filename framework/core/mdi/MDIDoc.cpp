/*
 * Names documents, opens and closes their windows, and asks about unsaved changes before the last
 * window goes. Opening sets the title first, adds the view, then creates the window and renumbers
 * all captions. Closing one window, one document or all documents comes down to CloseWindow, which
 * removes the document from the frame's list before its last window is destroyed. The untitled
 * counter and the cascade position are shared by all documents of the process.
 */
#include "framework/core/mdi/MDIDoc.h"

#include <vector>

#include "framework/core/app/Application.h"
#include "framework/core/base/CommonStrings.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/io/FilePath.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"

namespace {

constexpr int kSaveQuestionSlot = 11;
constexpr UINT kSaveQuestionType = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
constexpr DWORD kAlwaysStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 250;
constexpr UINT kArrowCursor = 32512;
constexpr UINT kCopyTitleText = 28346;
constexpr int kTitleLength = 260;

// Process-wide, changed on the UI thread only.
uint32_t g_untitledCount = 0;
// Where the next window without a rectangle opens; CreateView moves it on after each success.
POINT g_cascade{0, 0};

// Tests the two low bits, so 0 and 4 pass while 0x40002 leaves 2 and counts as failure.
bool Failed(int32_t result) { return (result & 3) != 0; }

DWORD WindowStyle() {
  DWORD style = kAlwaysStyle;
  if (AppModule* module = AppModule::Get()) {
    const KernelSettings& settings = module->GetKernelSettings();
    if (settings.mdiShowState == 2) style |= WS_MAXIMIZE;
    if (settings.mdiShowState == 1 && settings.mdiShowMinimized) style |= WS_MINIMIZE;
  }
  return style;
}

// Documents in the list that are not an MDIDoc are passed over.
bool AnyPathEquals(const std::vector<RefPtr<Doc>>& documents, const String& path) {
  for (const RefPtr<Doc>& document : documents) {
    auto* mdi = dynamic_cast<MDIDoc*>(document.Get());
    if (mdi && mdi->GetPath() == path.c_str()) return true;
  }
  return false;
}

// The snapshot holds references, so the documents stay alive while the caller walks it without the
// list's lock.
std::vector<RefPtr<Doc>> OpenDocuments() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame ? frame->GetDocList().Snapshot() : std::vector<RefPtr<Doc>>();
}

}  // namespace

void MDIDoc::UpdateWindowTitles() {
  m_views.Lock();
  const int32_t count = m_views.GetCount();
  String suffix;
  GetTitleSuffix(suffix);
  for (int32_t n = 0; n < count; ++n) {
    RefPtr<MDIChildWin> view = m_views.GetAs<MDIChildWin>(n);
    String text;
    // A single window shows the bare title. With two, "Plan" becomes "Plan:1" and "Plan:2",
    // followed by the modified marker and then the suffix.
    if (count == 1) {
      text = m_title;
    } else {
      text.Format("%s:%d", m_title.c_str(), static_cast<int>(n + 1));
    }
    if (IsModified()) text += kModifiedMarker;
    if (!suffix.IsEmpty()) text += suffix;
    char current[kTitleLength + 1] = {};
    GetWindowTextA(view->GetHandle(), current, sizeof(current));
    // Setting the text only when it differs spares the caption a needless repaint.
    if (text != current) SetWindowTextA(view->GetHandle(), text.c_str());
  }
  m_views.Unlock();
}

void MDIDoc::GetTypeExtension(String& extension) {
  WindowClassInfo info;
  GetWindowClassInfo(info);
  extension = info.extension;
}

void MDIDoc::GetTypeName(String& name) {
  WindowClassInfo info;
  GetWindowClassInfo(info);
  name = info.typeName;
}

uint16_t MDIDoc::GetTypeIcon() {
  WindowClassInfo info;
  GetWindowClassInfo(info);
  return info.iconId;
}

// The getters above ignore this status and return the fields of the fresh record, so for a type
// without an override they give empty strings and icon 0.
Status MDIDoc::GetWindowClassInfo(WindowClassInfo&) { return kStatusFailed; }

void MDIDoc::SetTitle(const char* title, const char* path) {
  if (title && *title) {
    m_title = title;
    m_path = path && *path ? path : title;
  } else {
    // Counted up before use and not taken back on close. With type name "Chart" and extension
    // "cht" the third untitled document becomes "Chart3.cht".
    ++g_untitledCount;
    String extension;
    String name;
    GetTypeExtension(extension);
    GetTypeName(name);
    if (extension.IsEmpty()) {
      m_title.Format("%s%d", name.c_str(), static_cast<int>(g_untitledCount));
    } else {
      m_title.Format("%s%d.%s", name.c_str(), static_cast<int>(g_untitledCount), extension.c_str());
    }
    m_path = m_title;
  }
  // A path given by the caller is stored as it is; only one derived from the title is made
  // absolute.
  if (!(path && *path)) MakeAbsolutePath(m_path);
}

Status MDIDoc::CreateView(MDIChildWin* view, const RECT* rect, bool atCascade) {
  WindowClassInfo info;
  GetWindowClassInfo(info);
  MDIFrame* frame = MDIFrame::GetMain();
  RECT place{0, 0, kDefaultWidth, kDefaultHeight};
  // A given rectangle wins over the cascade. With neither, as for a further window on the
  // document, the window opens at 0,0 with the default size.
  const bool cascade = !rect && atCascade;
  if (rect) {
    place = *rect;
  } else if (cascade) {
    place = RECT{g_cascade.x, g_cascade.y, g_cascade.x + kDefaultWidth, g_cascade.y + kDefaultHeight};
  }
  const Status status = view->Create(info.className.c_str(), frame ? frame->GetClient() : nullptr, m_title.c_str(),
                                     WindowStyle(), place.left, place.top, place.right - place.left,
                                     place.bottom - place.top);
  if (status) return status;
  // Only a window that was really created moves the cascade. The step is about one caption height
  // down and one caption button across, so the title bars beneath stay visible.
  if (cascade) {
    g_cascade.x += GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME);
    g_cascade.y += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  }
  // Done once the window exists, because a second window also changes the caption of the first.
  UpdateWindowTitles();
  ActivateMDIChild(view->GetHandle());
  return 0;
}

Status MDIDoc::OpenWindow(MDIChildWin* view, const char* title, const char* path, const RECT* rect) {
  // The title has to be set before CreateView, which passes it on as the window's caption.
  SetTitle(title, path);
  AddView(view);
  if (const Status status = CreateView(view, rect, true)) return status;
  if (Application* application = Application::Get()) application->Tick(0);
  return 0;
}

Status MDIDoc::OpenWindowFor(MDIChildWin* view, const RECT* rect) {
  AddView(view);
  return CreateView(view, rect, false);
}

// Writes nothing to disk; a type with a file overrides it. The result becomes QueryClose's answer,
// so 0 lets the close go on.
int32_t MDIDoc::Save() {
  SetModified(0);
  UpdateWindowTitles();
  return 0;
}

int32_t MDIDoc::KeepOpen(uint32_t) { return 0; }

void MDIDoc::Unregister() {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return;
  Lock();
  frame->GetDocList().Remove(this);
  Unlock();
}

void MDIDoc::GetTitleSuffix(String& suffix) { suffix.Empty(); }

int32_t MDIDoc::QueryClose() {
  // Only the flag is read under the lock: a thread that needs the lock must
  // not wait for the user.
  Lock();
  const uint32_t modified = IsModified();
  Unlock();
  if (!modified) return kMayClose;
  AppModule* module = AppModule::Get();
  String text;
  // The common string serves as the format and takes the title as its one argument.
  text.Format(CommonStrings::Module().Get(kSaveQuestionSlot).c_str(), m_title.c_str());
  const int answer = MsgBox::Show(module ? module->GetMainWnd() : HWND(), text.c_str(),
                                  module ? module->GetTitle().c_str() : "", kSaveQuestionType, 0,
                                  kModifiedQuestionBoxId);
  if (answer == IDCANCEL) return kCancelled;
  // The save's own answer decides: anything but kMayClose stops the close.
  if (answer == IDYES) return Save();
  return kMayClose;
}

int32_t MDIDoc::CloseWindow(MDIChildWin* view, uint32_t force) {
  // Closing the last view can release the last reference to this document.
  const RefPtr<MDIDoc> self(this);
  // Keeps the view alive past RemoveView, which may drop the last other reference.
  const RefPtr<MDIChildWin> held(view);
  // The question belongs to the document, so closing one of several windows does not ask.
  const bool last = GetViewCount() == 1;
  if (last && !force) {
    const int32_t answer = QueryClose();
    if (answer == kKeptOpen) KeepOpen(1);
    if (answer != kMayClose) return 0;
  }
  // Leaves the list first, so that a search of the open documents no longer finds one whose last
  // window is going.
  if (last) Unregister();
  view->OnDestroy();
  view->Close();
  RemoveView(view);
  // The remaining windows get new numbers, and a single one left loses its number.
  if (GetViewCount() > 0) UpdateWindowTitles();
  return 1;
}

int32_t MDIDoc::CloseAllWindows(uint32_t force) {
  const RefPtr<MDIDoc> self(this);
  if (!force) {
    const int32_t answer = QueryClose();
    if (answer == kKeptOpen) KeepOpen(0);
    if (answer != kMayClose) return 0;
  }
  // Each pass removes the first view, so the next one moves to index 0 until GetViewAt answers
  // null. Force is 1 because the question was already asked above or was not wanted.
  while (RefPtr<MDIChildWin> view = GetViewAt(0)) {
    CloseWindow(view.Get(), 1);
  }
  return 1;
}

Status MDIDoc::RegisterWindowClass(const WindowClassInfo& info) {
  return ::RegisterWindowClass(info.className.c_str(), CS_DBLCLKS, COLOR_APPWORKSPACE, info.iconId, kArrowCursor, 0,
                               &MDIChildWin::ClassProc);
}

// Also answers 0 when there is no frame or it is not waiting to close, so 0 alone does not mean
// that a document is kept.
uint32_t MDIDoc::NoDocumentKept() {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame || !frame->IsClosePending()) return 0;
  for (const RefPtr<Doc>& document : frame->GetDocList().Snapshot()) {
    auto* mdi = dynamic_cast<MDIDoc*>(document.Get());
    if (mdi && mdi->IsKept()) return 0;
  }
  return 1;
}

int32_t MakeUniqueDocTitle(String& title, String& path) {
  const std::vector<RefPtr<Doc>> documents = OpenDocuments();
  if (!AnyPathEquals(documents, title)) return 0;
  String format;
  format.LoadString(kCopyTitleText);
  // Each try formats from the given names; otherwise the second would build "a (Copy 1) (Copy 2)"
  // instead of "a (Copy 2)".
  const String givenTitle = title;
  const String givenPath = path;
  for (int n = 1;; ++n) {
    title.Format(format.c_str(), givenTitle.c_str(), n);
    path.Format(format.c_str(), givenPath.c_str(), n);
    if (!AnyPathEquals(documents, title)) return 1;
  }
}

int32_t CloseDoc(MDIDoc* document) {
  const RefPtr<MDIDoc> held(document);
  return document->CloseAllWindows(0);
}

// Works in two rounds: all questions first, then the closing. A cancel in the first round
// therefore leaves all windows open, though saves already made stand. With force the first round
// is skipped and all documents close.
int32_t CloseAllDocs(uint32_t force, uint32_t argument) {
  // References taken under the list's lock; the questions and saves run with
  // no lock held, so documents may open and close meanwhile.
  std::vector<RefPtr<MDIDoc>> documents;
  for (const RefPtr<Doc>& document : OpenDocuments()) {
    if (auto* mdi = dynamic_cast<MDIDoc*>(document.Get())) documents.emplace_back(mdi);
  }
  // Marks left by an earlier attempt would otherwise count as answers in this one.
  for (const RefPtr<MDIDoc>& document : documents) document->ClearKeep();
  bool allMayClose = true;
  if (!force) {
    for (const RefPtr<MDIDoc>& document : documents) {
      const int32_t answer = document->QueryClose();
      if (answer == MDIDoc::kCancelled) return MDIDoc::kCancelled;
      if (answer == MDIDoc::kKeptOpen) {
        document->MarkKept();
        allMayClose = false;
      }
    }
  }
  for (const RefPtr<MDIDoc>& document : documents) {
    // Without a kept document all of them close. Otherwise those not kept close only when argument
    // is nonzero, and kept ones are told through KeepOpen, whose failure cancels the rest.
    if (allMayClose) {
      document->CloseAllWindows(1);
    } else if (!document->IsKept()) {
      if (argument) document->CloseAllWindows(1);
    } else if (Failed(document->KeepOpen(argument))) {
      return MDIDoc::kCancelled;
    }
  }
  return allMayClose ? MDIDoc::kMayClose : MDIDoc::kKeptOpen;
}
