// Steps the exports share with each other, between the files of the
// libraries.
#pragma once

#include <string>

#include "platform/types.h"

namespace hmsetup {

LONG RunDependentUninstallers(const std::string& uninstallerPath, const char* productKey);
// HMSetup_RefreshPlugIns and HmUninstall_RefreshPlugIns.
LONG ClearPlugInChecksums();
// The product's id in the pool, 0 when it has none.
DWORD UninstallProductId(const char* productKey);
// Loads the library and calls its self-registration export.
bool CallRegistrationExport(const char* path, const char* exportName);

}  // namespace hmsetup
