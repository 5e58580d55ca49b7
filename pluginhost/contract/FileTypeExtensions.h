// A file filter names its extensions in one text, ';' between them (FLIC
// files end in either "flc" or "fli"); the first is the type's own.
#pragma once

#include <vector>

#include "framework/core/base/String.h"

inline std::vector<String> FileTypeExtensions(const String& list) {
  std::vector<String> extensions;
  String rest = list;
  while (!rest.IsEmpty()) {
    const int separator = rest.FindChar(';');
    const String extension = separator < 0 ? rest : rest.Left(separator);
    if (!extension.IsEmpty()) extensions.push_back(extension);
    rest = separator < 0 ? String() : rest.Right(rest.GetLength() - separator - 1);
  }
  return extensions;
}

inline String FirstFileTypeExtension(const String& list) {
  const std::vector<String> extensions = FileTypeExtensions(list);
  return extensions.empty() ? String() : extensions.front();
}
