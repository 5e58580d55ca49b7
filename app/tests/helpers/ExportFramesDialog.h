// File > Export Frames driven as a user would: every frame, each named by
// a base name and its number, in the type whose first letter is typed into
// the type menu, into the folder the dialog opens on.
#pragma once

#include <optional>
#include <string>

#include "app/tests/helpers/UserSession.h"

namespace corvtest {

// False when the dialog or one of its parts never showed; true once Save
// was pressed.
inline bool ExportAllFramesThroughTheDialog(UserSession& user, const std::string& baseName, const char* typeLetter) {
  user.Menu('F', {'F'});
  const auto dialog = user.WaitForDialog("Export frames");
  if (!dialog) return false;
  const auto all = user.Inside(*dialog, "Button", "All frames");
  const auto named = user.Inside(*dialog, "Button", "Specify &base name:");
  std::optional<ListedWindow> types;
  for (const ListedWindow& part : user.ChildrenOf(*dialog)) {
    if (part.className == "ComboBox" && (!types || part.top > types->top)) types = part;
  }
  const auto save = user.Inside(*dialog, "Button", "&Save");
  if (!all || !named || !types || !save) return false;
  user.ClickCentre(*all);
  user.ClickCentre(*named);
  std::optional<ListedWindow> base;
  for (const ListedWindow& part : user.Windows()) {
    if (part.visible && part.className == "Edit" && part.top >= named->top - 4 && part.top <= named->top + 4) base = part;
  }
  if (!base) return false;
  // The name field's text replaced: Home, then Shift+End selects it.
  user.ClickCentre(*base);
  user.Key(36);
  user.Corv().Ask("key " + std::to_string(kShiftKey) + " down");
  user.Key(35);
  user.Corv().Ask("key " + std::to_string(kShiftKey) + " up");
  user.Type(baseName);
  user.ClickCentre(*types);
  user.Type(typeLetter);
  user.Key(kReturn);
  user.Shot(std::string("export-") + typeLetter);
  user.ClickCentre(*save);
  return true;
}

}  // namespace corvtest
