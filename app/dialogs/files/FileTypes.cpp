/*
 * Turns the import and export filters of the plug-in catalogue into the type list of a file
 * dialog. ForEachFileType walks the catalogue with a cursor, FilterFileTypeOf asks the filter at
 * that index for its description and extension, and the callbacks in AddOpenTypes and AddSaveTypes
 * add the answer to the dialog. Types are tagged with the catalogue index, which is not their
 * position in the list, so positions are worked out separately for the preselection.
 */
#include "app/dialogs/files/FileTypes.h"

#include <strings.h>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/contract/PluginFileType.h"

namespace {

constexpr UINT kAllTypesText = 5263;
constexpr UINT kAllTypesPattern = 5264;
constexpr int kMaxTypeText = 100;

// Both limits bound the copy, and the zeroed buffer is one character longer than the larger use
// needs, so the text ends even when a filter filled its array without a terminator. The cut to
// kMaxTypeText comes after the conversion because it counts the converted text, not the wide
// characters.
String Cut(const WCHAR* wide, size_t length) {
  WCHAR copy[PluginFileType::kDescriptionLength + 1] = {};
  for (size_t i = 0; i < length && i < PluginFileType::kDescriptionLength; ++i) copy[i] = wide[i];
  String text(copy);
  return text.GetLength() > kMaxTypeText ? text.Left(kMaxTypeText) : text;
}

template <typename Filter>
bool AskFileType(IPlugin* instance, REFIID iid, PluginFileType& type) {
  void* filter = nullptr;
  if (instance == nullptr || FAILED(instance->QueryInterface(iid, &filter)) || filter == nullptr) return false;
  auto* typed = static_cast<Filter*>(filter);
  const bool answered = SUCCEEDED(typed->GetFileType(&type));
  // QueryInterface handed out a reference, which is given back whether or not GetFileType
  // succeeded.
  typed->Release();
  return answered;
}

String Pattern(const String& extension) {
  String pattern;
  pattern.Format("*.%s", extension);
  return pattern;
}

}  // namespace

bool FilterFileTypeOf(const PluginCatalog& catalog, int32_t index, bool import, String& description,
                      String& extension) {
  const PluginEntry* entry = catalog.entry(index);
  if (entry == nullptr) return false;
  // Starts zeroed, so a field the filter does not fill in reads as an empty text.
  PluginFileType type{};
  const bool answered = import ? AskFileType<IImportFilter>(entry->instance, IID_IImportFilter, type)
                               : AskFileType<IExportFilter>(entry->instance, IID_IExportFilter, type);
  if (!answered) return false;
  description = Cut(type.description, PluginFileType::kDescriptionLength);
  extension = Cut(type.extension, PluginFileType::kExtensionLength);
  return true;
}

void ForEachFileType(const PluginCatalog& catalog, bool import, uint32_t docKinds,
                     const std::function<void(int32_t, const String&, const String&)>& take) {
  int32_t cursor = PluginCatalog::kNoEntry;
  IPlugin* instance = nullptr;
  while (catalog.Next(&cursor, import ? kCategoryImport : kCategoryExport, docKinds, &instance) == kStatusOk) {
    // Next hands out a reference with the instance. Only the cursor is needed here, as
    // FilterFileTypeOf finds the instance again through the catalogue entry.
    instance->Release();
    String description;
    String extension;
    if (FilterFileTypeOf(catalog, cursor, import, description, extension)) take(cursor, description, extension);
  }
}

uint32_t AddOpenTypes(DocFileDlg& dialog, const PluginCatalog& catalog, int32_t rememberedPlugin, uint32_t docKinds) {
  struct Found {
    String description;
    String pattern;
    int32_t index;
  };
  // The types are collected before any is added, because the entry for all types comes first in
  // the list and needs every pattern: "png" and "gif" give "*.png;*.gif".
  std::vector<Found> found;
  String joined;
  ForEachFileType(catalog, true, docKinds, [&](int32_t index, const String& description, const String& extension) {
    const String pattern = Pattern(extension);
    if (!joined.IsEmpty()) joined += ";";
    joined += pattern;
    found.push_back({description, pattern, index});
  });
  String allTypes;
  allTypes.LoadString(kAllTypesText);
  dialog.AddPluginType(allTypes, joined, FileTypeTag::kAllTypes);
  uint32_t preselected = 0;
  for (size_t n = 0; n < found.size(); ++n) {
    dialog.AddPluginType(found[n].description, found[n].pattern, found[n].index);
    // Position 0 is the entry for all types, so found[2] stands at position 3.
    if (found[n].index == rememberedPlugin) preselected = static_cast<uint32_t>(n + 1);
  }
  return preselected;
}

SaveTypes AddSaveTypes(DocFileDlg& dialog, const PluginCatalog& catalog, uint32_t docKind,
                       const String& documentExtension) {
  SaveTypes types;
  ForEachFileType(catalog, false, docKind, [&](int32_t index, const String& description, const String& extension) {
    // A type the dialog refuses is not counted, which keeps count equal to the position of the
    // next type added.
    if (dialog.AddPluginType(description, Pattern(extension), index) != kStatusOk) return;
    if (types.count == 0) types.firstPlugin = index;
    // "photo.PNG" is a PNG file: a case-sensitive match would write another format under its name.
    if (!documentExtension.IsEmpty() && strcasecmp(extension, documentExtension) == 0) {
      types.matched = true;
      // count does not yet include this type, so it is the type's 0-based position: the third one
      // added gets 2.
      types.preselected = types.count;
      types.plugin = index;
    }
    ++types.count;
  });
  return types;
}

String PathExtension(const String& path) {
  const int slash = path.ReverseFindChar('/');
  const int dot = path.ReverseFindChar('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has its dot at 2 and its slash at 4,
  // so there is no extension.
  if (dot < 0 || dot < slash) return String();
  return path.Mid(dot + 1, path.GetLength() - dot - 1);
}
