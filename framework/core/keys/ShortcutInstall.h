// The application's shortcut manager from its start to its end. The
// application object sits below the keys, so these take it as an argument
// and hand it the manager through its translator slot.
#pragma once

#include "framework/core/app/Application.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"
#include "framework/core/commands/CmdTarget.h"

class ShortcutProcessor;

// Makes the manager, gives it the command target, loads the key file and
// hands it to the application, which deletes it. The shortcuts run as
// records of the processor; without one they go to the main window.
Status InstallShortcuts(Application& application, const char* fileName, CmdTarget* commands,
                        ShortcutProcessor* processor = nullptr);
void RemoveShortcuts(Application& application);
// Where the key file lives: the user files' lookup of the key file.
Status FindShortcutFile(String& path, const char* fileName);
