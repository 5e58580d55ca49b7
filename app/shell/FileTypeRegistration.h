// What the program tells the system about the file types its import filters
// read: the extensions the uninstaller clears again, written at every start,
// and on the first start the extensions no other program handles.
#pragma once

class PluginCatalog;

// One value ".<extension>" = the program's type per import filter under
// HKEY_LOCAL_MACHINE's uninstall key of the program.
void RegisterUninstallExtensions(const PluginCatalog& catalog);
// Takes over every extension that has no handler or already names the
// program; the user's own associations stay. Nothing without the program's path.
void OfferFileAssociations(const PluginCatalog& catalog);
