// Saving through File > Save As and opening the file again, as a user
// would with the keyboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/UserSession.h"

namespace corvtest {

// A file type of the Save As dialog, chosen as a user would with the
// keyboard: End, then the type's first letter as often as needed to pass
// the types before it that start with the same letter. A file of the type
// starts with its signature (none for Corv's own); some formats ask for
// their options in a dialog of their own, answered with Enter.
struct SaveType {
  const char* extension;
  const char* letters;
  std::string signature;
  const char* optionsCaption = nullptr;
};

// File > Save As with the path typed and the type chosen in the dialog;
// the boxes the save brings up are answered with Enter and kept.
inline bool SaveThroughTheDialog(UserSession& user, const std::string& path, const SaveType& type,
                                 std::vector<std::string>& boxes) {
  user.Menu('F', {'A'});
  if (!user.WaitForDialog("Save As")) return false;
  user.Type(path);
  user.Key(kTabKey);
  user.Key(35);  // End
  user.Type(type.letters);
  user.Key(kReturn);
  if (type.optionsCaption) {
    if (!user.WaitForDialog(type.optionsCaption)) return false;
    user.Shot(std::string("save-options-") + type.extension);
    user.Key(kReturn);
  }
  for (int answer = 0; answer < 3; ++answer) {
    const auto box = ShownBox(user.Corv());
    if (!box) break;
    boxes.push_back(box->text + ": " + BoxText(user.Corv(), *box));
    user.Shot(std::string("save-box-") + type.extension);
    user.Key(kReturn);
  }
  return user.Idle();
}

// File > Close of the active window, not saving.
inline void CloseActiveWindow(UserSession& user) {
  user.Menu('F', {'C'});
  if (ShownBox(user.Corv())) user.Key('N');
  user.Idle();
}

// Opens the file and waits for its window, of either document class.
inline std::optional<ListedWindow> Reopen(UserSession& user, const std::string& path, const std::string& title) {
  if (!user.OpenThroughTheDialog(path)) return std::nullopt;
  std::optional<ListedWindow> found;
  user.WaitUntil([&] {
    for (const ListedWindow& window : user.Windows()) {
      if (window.visible && window.text == title &&
          (window.className == "Doc.Bitmap" || window.className == "Doc.Animation")) {
        found = window;
        return true;
      }
    }
    return ShownBox(user.Corv()).has_value();
  });
  return found;
}

}  // namespace corvtest
