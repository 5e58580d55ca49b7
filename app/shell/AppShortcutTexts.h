// The catalogue's key texts, read from the application's keyboard-shortcut
// manager while it has one; without it no command has a key.
#pragma once

#include "pluginhost/catalog/ShortcutTexts.h"

class Application;

class AppShortcutTexts final : public ShortcutTexts {
 public:
  explicit AppShortcutTexts(const Application& application) : m_application(application) {}

  Status GetShortcutText(uint32_t commandId, String& text) const override;

 private:
  const Application& m_application;
};
