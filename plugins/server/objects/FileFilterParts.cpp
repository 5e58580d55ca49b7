/*
 * Gives import and export filters their stateless answers: each function rejects a null argument
 * with E_INVALIDARG, and a missing companion, text or path conversion becomes E_FAIL.
 */
#include "plugins/server/objects/FileFilterParts.h"

#include "plugins/server/base/WidePath.h"
#include "plugins/server/objects/PluginSettingsCore.h"

HRESULT CompanionClsid(REFCLSID companion, CLSID* out) {
  if (out == nullptr) return E_INVALIDARG;
  // GUID_NULL marks a class without a companion; the caller's CLSID is then left unwritten.
  if (companion == GUID_NULL) return E_FAIL;
  *out = companion;
  return S_OK;
}

HRESULT LoadFileType(uint32_t descriptionId, uint32_t extensionId, PluginFileType* type) {
  if (type == nullptr) return E_INVALIDARG;
  *type = {};
  // The record was cleared above, so when only the extension fails the description stays filled
  // beside E_FAIL.
  if (!LoadServerText(descriptionId, PluginFileType::kDescriptionLength, type->description,
                      PluginFileType::kDescriptionLength) ||
      !LoadServerText(extensionId, PluginFileType::kExtensionLength, type->extension,
                      PluginFileType::kExtensionLength)) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT NoBitmap(HBITMAP* bitmap) {
  if (bitmap == nullptr) return E_INVALIDARG;
  *bitmap = nullptr;
  return S_OK;
}

HRESULT PathToOpen(const WCHAR* path, size_t maxBytes, std::string& name) {
  if (path == nullptr) return E_INVALIDARG;
  return PathFromWide(path, maxBytes, name) ? S_OK : E_FAIL;
}
