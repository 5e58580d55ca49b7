/*
 * Keeps one process-wide atomic switch for suppressed reads, and gives sections a Load and Save
 * that do nothing and answer 0.
 */
#include "framework/core/settings/SettingsSection.h"

#include <atomic>

namespace {

std::atomic<bool> readsSuppressed{false};

}  // namespace

int SettingsSection::Load(const char*) {
  return 0;
}

int SettingsSection::Save(const char*) {
  return 0;
}

void SettingsSection::SuppressReads(bool suppress) {
  readsSuppressed = suppress;
}

bool SettingsSection::ReadsSuppressed() {
  return readsSuppressed;
}
