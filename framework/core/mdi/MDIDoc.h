// A document of an MDI program: its title and path, window titles numbered
// per window, the opening of its windows in the main frame's MDI client,
// the save question when its last window closes, and the closing of all
// documents when the program ends.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "framework/core/mdi/Doc.h"

class MDIChildWin;

// A document type's record. In memory only, so not packed.
struct WindowClassInfo {
  String extension;  // of made-up file names; empty for the program's documents
  String typeName;
  uint16_t iconId = 0;
  String className;
  String reserved;
};

constexpr UINT kModifiedQuestionBoxId = 9;
// Window titles carry this marker while the document has unsaved changes.
constexpr const char kModifiedMarker[] = " *";

class MDIDoc : public Doc {
 public:
  // The answers of QueryClose and the close operations.
  static constexpr int32_t kMayClose = 0;
  static constexpr int32_t kCancelled = 1;
  static constexpr int32_t kKeptOpen = 2;

  virtual void UpdateWindowTitles();
  virtual void GetTypeExtension(String& extension);
  virtual void GetTypeName(String& name);
  virtual uint16_t GetTypeIcon();
  // The base fills nothing and answers 0x40002.
  virtual Status GetWindowClassInfo(WindowClassInfo& info);
  // Names the document, takes the view and opens its window in the main
  // frame's MDI client, at the cascade position without a rectangle.
  virtual Status OpenWindow(MDIChildWin* view, const char* title, const char* path, const RECT* rect);
  // Another window on the document, without naming it.
  virtual Status OpenWindowFor(MDIChildWin* view, const RECT* rect);
  // The base clears the modified flag and answers 0; 2 while a save goes on
  // in the background.
  virtual int32_t Save();
  virtual int32_t KeepOpen(uint32_t argument);
  // Leaves the main frame's document list.
  virtual void Unregister();
  virtual void GetTitleSuffix(String& suffix);
  // 0 may close, 1 cancelled, or the save's answer.
  virtual int32_t QueryClose();

  // Without a title the type name and a counter make one; without a path
  // the title made absolute is the path.
  void SetTitle(const char* title, const char* path);
  // 1 when the view's window closed, 0 when the document kept it.
  int32_t CloseWindow(MDIChildWin* view, uint32_t force);
  int32_t CloseAllWindows(uint32_t force);
  void ClearKeep() { m_keep = 0; }
  void MarkKept() { m_keep = 1; }
  uint32_t IsKept() const { return m_keep; }

  const String& GetTitle() const { return m_title; }
  const String& GetPath() const { return m_path; }

  // Registers the record's window class for document windows.
  static Status RegisterWindowClass(const WindowClassInfo& info);
  // 1 when the frame is waiting to close and no open document is kept.
  static uint32_t NoDocumentKept();

 private:
  Status CreateView(MDIChildWin* view, const RECT* rect, bool atCascade);

  String m_title;
  String m_path;
  uint32_t m_keep = 0;
};

// 0 when no open document has the title as its path; else 1 with title and
// path made unique as "%s (Copy %d)".
int32_t MakeUniqueDocTitle(String& title, String& path);
// Closes every window of the document, asking about saving first.
int32_t CloseDoc(MDIDoc* document);
// 0 all closed, 1 cancelled, 2 some kept open.
int32_t CloseAllDocs(uint32_t force, uint32_t argument);
