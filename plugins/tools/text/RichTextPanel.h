// The text tool's editor: a font list, a size box, bold, italic and
// alignment buttons over a Rich Edit control. The document goes in and out
// as RTF; every change is told to the parent as WM_NOTIFY code -1 from the
// panel's control id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/layout/DlgLayout.h"
#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"

class RichTextPanel final : public Dialog {
 public:
  // The panel in place of the placeholder control; 0 when it was made.
  int CreateInPlace(HWND page, int placeholderId);
  HWND Handle() const { return GetHandle(); }

  void SetRtf(const std::string& text);
  std::string GetRtf() const;
  // 0 left, 1 centre, 2 right; other values do nothing.
  void SetAlignment(int32_t alignment);
  int32_t GetAlignment() const { return alignment_; }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog(HWND window);
  void AddLayout();
  // Whether the command was the panel's own.
  bool OnCommand(WORD id, WORD code);
  void NotifyChange();
  void UpdateControls();
  void ApplyEffect(int command, uint32_t mask);
  void ApplyAlignment(int command);
  void ApplySize(int32_t points);
  void ApplyFace();
  void SizeSelected();
  void SizeTyped();
  void HideSelection(bool hide);
  HWND Item(int id) const { return GetDlgItem(GetHandle(), id); }
  HWND Toolbar() const { return toolbar_ ? toolbar_->GetToolbarControl() : HWND{}; }

  // Embedded in the panel: its buttons' commands come to the panel.
  std::unique_ptr<DockToolbar> toolbar_;
  DlgLayout layout_;
  String sizeOnFocus_;
  int32_t alignment_ = 0;
};
