/*
 * Checks that the replace question shown during an export turns each button of its box into the
 * matching answer. For every case a one-step script is started first, and then AskReplace opens
 * the box and blocks until that step presses a button. The step also notes the caption and the
 * text, which are compared once the box has closed.
 */
#include "app/dialogs/frames/ExportOverwriteBox.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

std::string ItemText(HWND box, int id) {
  char text[128] = {};
  GetDlgItemTextA(box, id, text, sizeof text);
  return text;
}

std::string Caption(HWND box) {
  char text[64] = {};
  GetWindowTextA(box, text, sizeof text);
  return text;
}

struct Case {
  int button;
  OverwriteQuestion::Answer answer;
};

// Each button answers what its caption says.
TEST(ExportOverwriteBox, EachButtonGivesItsOwnAnswer) {
  TestApplication app;
  // IDCANCEL stands beside the four captioned buttons as the way to give up the whole question.
  const Case cases[] = {{DlgYesNoAll::kYes, OverwriteQuestion::kYes},
                        {DlgYesNoAll::kYesAll, OverwriteQuestion::kYesAll},
                        {DlgYesNoAll::kNo, OverwriteQuestion::kNo},
                        {DlgYesNoAll::kNoAll, OverwriteQuestion::kNoAll},
                        {IDCANCEL, OverwriteQuestion::kCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::string caption;
    std::string text;
    ModalScript script({[&] {
      // The caption and text have to be read before the click, since the click closes the box.
      const HWND box = GetActiveWindow();
      caption = Caption(box);
      text = ItemText(box, DlgMsgBox::kText);
      SendMessageA(GetDlgItem(box, c.button), BM_CLICK, 0, 0);
    }});
    script.Start();
    ExportOverwriteBox question;
    EXPECT_EQ(question.AskReplace("walk.png already exists."), c.answer);
    EXPECT_EQ(caption, "CorvTest");
    EXPECT_EQ(text, "walk.png already exists.");
  }
}

}  // namespace
