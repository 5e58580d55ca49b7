// The framework's About box (dialog 28017): the product line, version,
// notice and release texts the program gives, its icon and a looping
// animation; the Close button ends it.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/dialogs/Dialog.h"

struct AboutInfo {
  String productName;
  String platformText;  // shown after the word "for"
  String version;
  String notice;
  String release;
  uint16_t iconId = 0;       // 0 for none
  uint16_t animationId = 0;  // an AVI resource, 0 for none
};

class DlgAbout : public Dialog {
 public:
  static constexpr UINT kTemplateId = 28017;
  static constexpr int kCloseButton = 1020;

  // Copies the record and runs the box modally; answers its result.
  INT_PTR Show(const AboutInfo& about, HWND owner);
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Closes an opened clip before the box goes.
  void OnDestroy() override;

 private:
  void OnInitDialog(HWND window);

  AboutInfo m_about;
  bool m_animationOpen = false;
};
