/*
 * Ties an extension to the program's own type in the registry and tells whether it is free to
 * take. TakeOverExtension first registers the type and only then switches the extension, so a
 * failed registration leaves the old handler in place.
 */
#include "app/dialogs/preferences/ProgramFileTypes.h"

#include <cstring>

#include "framework/core/shell/FileTypes.h"

namespace {

constexpr char kProgIdStem[] = "HarrowmereCorvaneFile";
constexpr UINT kDescriptionText = 5422;
constexpr uint32_t kIconIndex = 2;

}  // namespace

String ProgramProgId(const String& extension) {
  String progId;
  MakeProgId(progId, kProgIdStem, extension);
  return progId;
}

bool ExtensionUnusedByOthers(const String& extension) {
  return !IsExtensionRegisteredTo(extension, nullptr) || IsExtensionRegisteredTo(extension, ProgramProgId(extension));
}

bool TakeOverExtension(const String& extension, const String& programPath) {
  const String progId = ProgramProgId(extension);
  FileTypeInfo info{};
  String description;
  description.LoadString(kDescriptionText);
  std::strncpy(info.description, description, sizeof info.description - 1);
  std::strncpy(info.commandPath, programPath, sizeof info.commandPath - 1);
  info.iconIsIndex = 1;
  info.iconNumber = kIconIndex;
  info.flags = kWriteOpenCommand;
  if (RegisterFileType(progId, info) != 0) return false;
  String current;
  GetExtensionProgId(extension, current);
  // The old handler is read before the switch. If the extension is already the program's, the
  // record stays untouched; otherwise GiveBack would later find the program's own type as the
  // previous owner.
  if (!(current == progId)) SetPreviousFileHandler(extension, current);
  SetExtensionProgId(extension, progId, 0);
  return true;
}
