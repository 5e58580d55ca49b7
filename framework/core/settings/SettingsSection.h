// Base of the registry-backed settings objects: read once at start, written
// back at the orderly end; a value that is missing or unreadable leaves the
// default in place, and single failures are never reported.
#pragma once

class SettingsSection {
 public:
  SettingsSection() = default;
  virtual ~SettingsSection() = default;

  virtual int Load(const char* applicationKey);
  virtual int Save(const char* applicationKey);

  // Process-wide: while set, every settings read keeps its default.
  static void SuppressReads(bool suppress);
  static bool ReadsSuppressed();
};
