// Re-arranges the controls of a resizable dialog from a table of edge
// attachments whenever the dialog changes size, hiding the most expendable
// controls when room runs out.
#pragma once

#include <vector>

#include "framework/controls/layout/DlgLayoutItem.h"

class DlgLayout {
 public:
  // Appends copies; a count below 1 only rebuilds the priority list. Answers 0.
  int AddItems(const DlgLayoutItem* items, int count);
  void Reset();
  DlgLayoutItem* Find(int32_t controlId);
  SIZE GetMinSize() const;
  // 1 when laid out, 0 without entries.
  int Layout(HWND dialog, UINT templateId);
  // Lays out on WM_SIZE; other messages are not handled.
  BOOL OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, UINT templateId);

 private:
  struct Resolved {
    int32_t width, height;
    // Per edge: the size (kind 1) or the offset (kinds 2, 3).
    int32_t edge[4];
  };
  void Capture(HWND dialog, UINT templateId);
  bool ResolveEdge(DlgLayoutItem& item, int edge, const RECT& bounds);
  void RebuildPriorityList();

  std::vector<DlgLayoutItem> m_items;
  std::vector<Resolved> m_resolved;
  std::vector<size_t> m_priorityList;
  bool m_captureNeeded = true;
};

// Pixels of a token, given the text height; kDlgAsDesigned gives designed.
int32_t ResolveDlgToken(int32_t token, int32_t designed, int32_t textHeight);
