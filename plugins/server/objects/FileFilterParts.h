// What import and export filters answer alike: the companion class, the
// file type from the string table, and no bitmap of their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com.h"
#include "pluginhost/contract/PluginFileType.h"

HRESULT CompanionClsid(REFCLSID companion, CLSID* out);
HRESULT LoadFileType(uint32_t descriptionId, uint32_t extensionId, PluginFileType* type);
HRESULT NoBitmap(HBITMAP* bitmap);
// The 8-bit path a filter opens: E_INVALIDARG for none, E_FAIL when it does not fit.
HRESULT PathToOpen(const WCHAR* path, size_t maxBytes, std::string& name);
