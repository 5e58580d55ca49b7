// What the File and Edit commands on whole documents ask the user before
// they submit: the files to open, the target and format of a save, and
// whether a colour-depth conversion may merge the layers first.
#pragma once

#include <cstdint>
#include <vector>

#include "app/dialogs/files/DocFileDlg.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/IHostUI.h"

// The import plug-in whose type a dialog's key remembers in "ClsId";
// PluginCatalog::kNotFound for none or an unknown one.
int32_t RememberedImportType(const PluginCatalog& catalog, const char* keyName);
// The confirmed type's plug-in, or an empty text for the first entry.
void RememberImportType(const DocFileDlg& dialog, const PluginCatalog& catalog, const char* keyName);

// The Open dialog over every import filter, remembering the chosen type in
// "DlgFile\ClsId". 0 with the chosen paths, 0x40002 when cancelled.
Status ChooseFilesToOpen(PluginCatalog& catalog, std::vector<String>& paths);

// The document being saved, as the Save As dialog needs it.
struct SaveSource {
  // 1 bitmap, 2 animation.
  uint32_t docKind = 0;
  String path;
  RefPtr<DocData> data;
};

struct SaveServices {
  PluginCatalog* catalog = nullptr;
  // The Options button's sheet; none leaves the button without effect.
  SaveOptionsSheet* options = nullptr;
  IHostUI* hostUI = nullptr;
};

// The Save As dialog over the export filters of the document's kind. 0 with
// the path and the plug-in's catalogue index; 0x40002 without a document,
// without an export filter for its kind (after saying so) or when cancelled.
// The dialog's parameter sets end up in sets in every case.
Status ChooseSaveTarget(const SaveServices& services, const SaveSource* source, std::vector<ParameterSet>& sets,
                        String& path, int32_t& plugin);

// Save As of a document: the dialog over the catalogue's start values, then
// the chosen plug-in's values as the save options (none for a plug-in
// without settings). The start values are put back as the dialog left them,
// so they keep what an Options sheet confirmed and lose the document's own
// options the dialog started from. 0 when the user confirmed.
Status ChooseSaveAs(const SaveServices& services, const SaveSource& source, String& path, int32_t& plugin,
                    ParameterSet& options);

// Bits per pixel of the Change Color Depth commands 14150 to 14156; 0 for any other id.
int32_t ColorDepthOfCommand(uint32_t commandId);
// A conversion below 32 bits of a document with several layers merges them:
// asked first (box id 16401); true when it may go ahead.
bool ConfirmColorDepth(HWND owner, uint32_t layerCount, int32_t bitsPerPixel);
