// What the plug-in dialogs share in filling their plug-in lists and reading
// their records: the entries that answer a dialog's interface, each listed
// by its first name with its catalogue index as item data, and the
// program's key name under which "Dialogs" lies.
#pragma once

#include "framework/core/base/String.h"
#include "platform/com.h"
#include "pluginhost/catalog/PluginEntry.h"

bool AnswersInterface(const PluginEntry& entry, REFIID iid);
// The plug-in's first name, at most 100 characters.
void AddPluginItem(HWND combo, const PluginEntry& entry, int32_t index);
const char* DialogsApplicationKey();
String ResourceString(UINT id);
