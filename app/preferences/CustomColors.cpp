/*
 * Keeps the custom colours in one static table and moves them to or from the preferences through a
 * shared routine whose mode sets the direction.
 */
#include "app/preferences/CustomColors.h"

#include "app/preferences/PreferenceKey.h"

namespace {

// Load and save share the one value; the key is created when missing.
int ExchangeCustomColors(const char* applicationKey, PreferenceKey::Mode mode) {
  PreferenceKey key(applicationKey, "Dialogs", "ChooseColorDlg", mode, true);
  // The table is passed by reference, so a load changes the one the dialogs edit.
  key.Value("Custom Colors", CustomColors(), CustomColorTable{}, PreferenceKey::Saved::kYes);
  return 0;
}

}  // namespace

CustomColorTable& CustomColors() {
  static CustomColorTable table{};
  return table;
}

int LoadCustomColors(const char* applicationKey) {
  return ExchangeCustomColors(applicationKey, PreferenceKey::Mode::kLoad);
}

int SaveCustomColors(const char* applicationKey) {
  return ExchangeCustomColors(applicationKey, PreferenceKey::Mode::kSave);
}
