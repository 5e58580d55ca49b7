// The program's own file type for an extension in HKEY_CLASSES_ROOT, and the
// take-over of an extension that the first start and the File Associations
// page share.
#pragma once

#include "framework/core/base/String.h"

// "HarrowmereCorvaneFile.<extension>".
String ProgramProgId(const String& extension);
// True when no program handles the extension, or this one does: the types
// the first start takes and the page's "Select Unused" checks.
bool ExtensionUnusedByOthers(const String& extension);
// Registers the program's type for the extension (description, icon and open
// command on the program path), keeps the handler the extension had in
// "HmPrevious" and makes the type its handler without telling the shell.
// False, with nothing taken, when the type cannot be registered.
bool TakeOverExtension(const String& extension, const String& programPath);
