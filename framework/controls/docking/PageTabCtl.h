// The tab strip of a page holder: a tab control whose tabs carry the page
// windows, with a menu mode in which no tab is selected. A press on a tab
// drags its page out of the holder, or the holder when it is the only tab.
#pragma once

#include "framework/core/base/String.h"
#include "framework/core/windows/SubclassWindow.h"
#include "platform/controls.h"

class PDockWin;

class PageTabCtl : public SubclassWindow {
 public:
  static constexpr uint32_t kMenuMode = 0x1;

  ~PageTabCtl() override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(HWND parent, DWORD style);
  void SetImageList(HIMAGELIST images);
  // At the end for -1 or beyond the count.
  void InsertPage(PDockWin* page, const String& text, int image, int position);
  // 0x40002 when the page has no tab.
  Status RemovePage(PDockWin* page, BOOL selectNeighbour);
  PDockWin* GetPage(int index) const;
  int FindPage(const PDockWin* page) const;
  int GetCount() const;
  int GetCurSel() const;
  int GetTabSpacing() const;
  String GetText(int index) const;
  void SetText(int index, const String& text, BOOL keep);
  void Select(int index);
  void SelectNext(BOOL wrap);
  void SelectPrevious(BOOL wrap);
  void SetMode(uint32_t flags);
  bool IsMenuMode() const { return (m_mode & kMenuMode) != 0; }
  void DeleteAll();

 private:
  struct TabRecord {
    String text;
    PDockWin* page;
  };
  TabRecord* RecordAt(int index) const;
  void FreeRecords();

  uint32_t m_mode = 0;
  int m_remembered = 0;
};
