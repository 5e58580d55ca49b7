// The program's own message box: laid out around its text, with the
// module's button captions, optionally remembering the answer under a box
// id so that a box the user ticked "Do not prompt in the future" on is not
// shown again.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"

// Posted to a modeless box's own window when a button is pressed.
constexpr UINT MsgBoxResult = 2128;

// Request flags.
constexpr uint32_t kMsgBoxCentre = 1;
constexpr uint32_t kMsgBoxRemember = 2;
constexpr uint32_t kMsgBoxTopmost = 4;
constexpr uint32_t kMsgBoxCentreText = 8;
constexpr uint32_t kMsgBoxRightText = 16;
constexpr uint32_t kMsgBoxDisableFirst = 32;  // 64, 128: second and third button

struct MsgBoxInfo {
  HWND owner{};
  String text;
  String caption;
  uint32_t type = 0;
  uint32_t flags = 0;
  uint32_t boxId = 0;
};

class DlgMsgBox : public Dialog {
 public:
  static constexpr UINT kTemplate = 28015;
  static constexpr int kIcon = 28290;
  static constexpr int kText = 28002;
  static constexpr int kCheck = 28003;
  static constexpr int kFirstButton = 28004;

  using Dialog::CreateModeless;
  using Dialog::DoModal;

  // A remembered answer is answered without showing anything.
  INT_PTR DoModal(const MsgBoxInfo& request, HWND owner);
  // Hidden; 0 or 0x40002. A remembered answer makes no window (result set).
  Status CreateModeless(const MsgBoxInfo& request, HWND parent);
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // 1 when "nRet" or "fCheck" is stored; a missing value reads as -1.
  BOOL LoadAnswer(int32_t* result, int32_t* check) const;
  void SaveAnswer(int32_t result, int32_t check) const;
  // A remembered answer that is one of this box's buttons, or 0.
  int32_t RememberedAnswer() const;
  INT_PTR GetRememberedResult() const { return m_rememberedResult; }

  static LPCSTR IconForType(uint32_t type);
  // The result of each button of a button set (0 past the set's count).
  static int ButtonResult(uint32_t type, int button);
  static int ButtonCount(uint32_t type);

 private:
  String KeyPath() const;
  BOOL OnInitDialog(HWND window);
  void Layout(HWND window);
  void Answer(HWND window, INT_PTR result);

  MsgBoxInfo m_request;
  RECT m_text{};
  int m_buttonCount = 1;
  SIZE m_button{};
  uint32_t m_modalBox = 0;
  INT_PTR m_rememberedResult = 0;
};

class MsgBox {
 public:
  // Texts below 0x10000 (resource-id style) or null show as empty.
  static int Show(HWND owner, const char* text, const char* caption, uint32_t type, uint32_t flags, uint32_t boxId);
};

// "Yes", "Yes All", "No", "No All" and "Cancel" for one question about many files.
class DlgYesNoAll : public Dialog {
 public:
  static constexpr UINT kTemplate = 28301;
  static constexpr int kYes = 28339, kNo = 28340, kYesAll = 28341, kNoAll = 28342;

  using Dialog::DoModal;
  INT_PTR DoModal(HWND owner, const char* text, const char* caption, uint32_t type);
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  String m_text;
  String m_caption;
  uint32_t m_type = 0;
};
