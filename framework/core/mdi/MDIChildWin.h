// Base of every document window: a child of the main frame's MDI client
// that holds a reference to the document it shows. Closing it goes through
// the frame, which lets the document ask about saving first.
#pragma once

#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/Doc.h"
#include "framework/core/windows/Window.h"

class MDIClient;

class MDIChildWin : public Window {
 public:
  // Closes the window when it still exists, then releases the document.
  ~MDIChildWin() override;

  // Detaches from the window and has the client destroy it; 0.
  virtual Status Close();
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // WM_MDICREATE in the client with this object as the creation parameter;
  // 0x40002 when no window came back.
  Status Create(LPCSTR className, MDIClient* client, LPCSTR title, DWORD style, int x, int y, int width, int height);

  Doc* GetDoc() const { return m_document.Get(); }
  void SetDoc(Doc* document) { m_document.Set(document); }
  MDIClient* GetClient() const { return m_client; }

  // The procedure of every document window class.
  static LRESULT CALLBACK ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  MDIClient* m_client = nullptr;
  RefPtr<Doc> m_document;
};

// Activates the window in the main frame's MDI client.
void ActivateMDIChild(HWND window);
// Posts the close request to the main frame with a reference to the window,
// which the frame releases once it has handled it.
void RequestCloseDocWindow(MDIChildWin* window);
