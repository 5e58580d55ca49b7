#include "framework/core/settings/SettingsSection.h"

int SettingsSection::Load(const char*) {
  return 0;
}

int SettingsSection::Save(const char*) {
  return 0;
}
