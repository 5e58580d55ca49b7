// A tabbed dialog of pages, built on the tab control of the sheet's template.
#pragma once

#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"

class PropSheet;

class PropPage : public Dialog {
 public:
  explicit PropPage(UINT templateId) : m_pageTemplateId(templateId) {}

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Answers what WM_INITDIALOG answers.
  virtual BOOL OnInitPage() { return TRUE; }
  virtual void OnApply() {}

  // Makes the page as a captionless child of the sheet; its caption is the tab text.
  Status CreateInSheet(PropSheet* sheet);
  PropSheet* GetSheet() const { return m_sheet; }
  const String& GetTitle() const { return m_title; }

 private:
  PropSheet* m_sheet = nullptr;
  UINT m_pageTemplateId;
  String m_title;
};

class PropSheet : public Dialog {
 public:
  static constexpr int kTabControlId = 28332;

  // With owns set the sheet deletes its pages when it is destroyed.
  explicit PropSheet(bool ownsPages);

  void OnDestroy() override { DestroyPages(); }
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual INT_PTR DoModalAt(UINT templateId, HWND owner, int startPage);

  // Index -1 (all bits set) appends; beyond the count answers 0x30002.
  Status AddPage(PropPage* page, int index);
  // 0x30002 for an index not below the page count.
  Status SelectPage(int index, bool updateTab);
  // The focused control commits first, then every page applies in order.
  void ApplyAll();
  void DestroyPages();

  int GetPageCount() const { return m_pages.GetCount(); }
  PropPage* GetPage(int index) const { return m_pages.GetAt(index); }
  int GetCurrentPage() const { return m_currentPage; }
  HWND GetTabControl() const { return m_tabControl; }

 private:
  BOOL OnInitDialog(HWND window);
  void StepPage(bool forward);

  HWND m_tabControl{};
  ObjPtrArray<PropPage> m_pages{16, 16};
  int m_startPage = 0;
  int m_currentPage = 0;
};
