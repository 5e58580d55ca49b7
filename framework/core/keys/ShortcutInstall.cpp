/*
 * Builds the shortcut manager completely before the application sees it, so a failed step leaves
 * the application's present manager in place.
 */
#include "framework/core/keys/ShortcutInstall.h"

#include <memory>

#include "framework/core/keys/ShortcutKeys.h"
#include "framework/core/presets/UserFiles.h"

Status InstallShortcuts(Application& application, const char* fileName, CmdTarget* commands,
                        ShortcutProcessor* processor) {
  auto keys = std::make_unique<ShortcutKeys>();
  keys->SetProcessor(processor);
  Status status = keys->SetCmdTarget(commands);
  if (status == 0) status = keys->LoadFile(fileName);
  if (status != 0) return status;
  // Ownership passes here; on the early return above the unique pointer deletes the manager.
  application.SetShortcuts(keys.release());
  return 0;
}

void RemoveShortcuts(Application& application) { application.SetShortcuts(nullptr); }

Status FindShortcutFile(String& path, const char* fileName) { return ResolveIniFile(path, fileName); }
