/*
 * Both steps ignore their argument, touch nothing and answer 0.
 */
#include "framework/core/SettingsSection.h"

int SettingsSection::Load(const char*) {
  return 0;
}

int SettingsSection::Save(const char*) {
  return 0;
}
