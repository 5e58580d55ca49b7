/*
 * Carries out the questions behind Open, Save As and colour-depth changes. Open preselects the
 * import type remembered from the last confirmed choice. Save As works on the catalogue's shared
 * start parameters: the outer call copies them, the inner one loads the document's own options
 * over one entry and runs the dialog, and the outer one reads the result and then stores the copy
 * back. That order matters, because the chosen values exist only in the catalogue until they are
 * read.
 */
#include "app/dialogs/files/FileCommands.h"

#include "app/dialogs/common/AppMessageBoxOnce.h"
#include "app/dialogs/common/DialogKey.h"
#include "app/dialogs/files/FileTypes.h"
#include "app/preferences/FrameSettings.h"
#include "framework/core/presets/AppServices.h"
#include "platform/dialogs.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr UINT kTitleText = 5033;
constexpr UINT kNoSavePluginsText = 5224;
constexpr UINT kMergeLayersText = 5216;
constexpr uint32_t kMergeLayersBox = 16401;
constexpr uint32_t kMergeLayersFlags = 0x49;
constexpr uint32_t kStopBoxFlags = 9;
constexpr uint32_t kFirstDepthCommand = 14150;
// Indexed by command id minus 14150, so the order must follow the command ids.
constexpr int32_t kDepths[] = {1, 4, 8, 16, 24, 32, 64};
constexpr uint32_t kClsidBytes = 260;
constexpr uint32_t kEveryKind = 7;

void SayNoSavePlugins() {
  AppServices* services = AppServices::Get();
  if (services == nullptr) return;
  String text;
  text.LoadString(kNoSavePluginsText);
  String caption;
  caption.LoadString(kTitleText);
  services->ShowMessageBox(services->GetMainWnd(), text, caption, MB_ICONSTOP, kStopBoxFlags, 0);
}

}  // namespace

int32_t RememberedImportType(const PluginCatalog& catalog, const char* keyName) {
  String clsid;
  int32_t remembered = PluginCatalog::kNotFound;
  const DialogKey key(keyName, DialogKey::Access::kRead);
  if (key.ReadText("ClsId", clsid, kClsidBytes) && !clsid.IsEmpty() &&
      catalog.FindByClsidString(clsid, kCategoryImport, &remembered) != kStatusOk) {
    // Resets the result after a failed lookup, so callers see one value for nothing remembered,
    // whatever the lookup wrote.
    remembered = PluginCatalog::kNotFound;
  }
  return remembered;
}

void RememberImportType(const DocFileDlg& dialog, const PluginCatalog& catalog, const char* keyName) {
  String chosen;
  // Filter index 1 is the combined entry and stores an empty text, which RememberedImportType
  // turns back into kNotFound.
  if (dialog.GetFilterIndex() > 1) catalog.ClsidString(dialog.ChosenPlugin(), chosen);
  DialogKey key(keyName, DialogKey::Access::kWrite);
  key.WriteText("ClsId", chosen, true);
}

Status ChooseFilesToOpen(PluginCatalog& catalog, std::vector<String>& paths) {
  paths.clear();
  DocFileDlg dialog(&catalog, nullptr);
  // The type is kept under "DlgFile", while Run keeps the folder under the kind's own key,
  // "DlgFile0".
  const uint32_t preselected = AddOpenTypes(dialog, catalog, RememberedImportType(catalog, "DlgFile"), kEveryKind);
  if (dialog.Run(DocFileDlg::kOpenKind, "", preselected) == 0) return kStatusFailed;
  RememberImportType(dialog, catalog, "DlgFile");
  paths = dialog.GetChosenNames();
  return kStatusOk;
}

Status ChooseSaveTarget(const SaveServices& services, const SaveSource* source, std::vector<ParameterSet>& sets,
                        String& path, int32_t& plugin) {
  if (source == nullptr || services.catalog == nullptr) return kStatusFailed;
  PluginCatalog& catalog = *services.catalog;
  DocFileDlg dialog(&catalog, services.options);
  const SaveTypes types = AddSaveTypes(dialog, catalog, source->docKind, PathExtension(source->path));
  if (types.count == 0) {
    SayNoSavePlugins();
    return kStatusFailed;
  }
  dialog.SetSource(static_cast<int32_t>(source->docKind), source->data);
  // Copied before the document's options enter the catalogue below, so the sets hold the plain
  // start values unless an Options sheet reports a change.
  CopyParameterSets(dialog.Sets(), sets);
  const int32_t startPlugin = types.matched ? types.plugin : types.firstPlugin;
  const uint32_t preselected = types.matched ? types.preselected : 0;
  if (source->data.Get() != nullptr) {
    ParameterSet options;
    if (catalog.LoadSaveOptions(*source->data, startPlugin, Preferences().Save_TransferImportParams == 0,
                                services.hostUI, options) == kStatusOk) {
      // Changes the shared catalogue entry, and nothing in this function undoes it. ChooseSaveAs
      // restores it from its copy; another caller needs a copy of its own.
      if (PluginEntry* entry = catalog.entry(startPlugin)) entry->StartParams.CopyFrom(options);
    }
  }
  const int confirmed = dialog.Run(DocFileDlg::kSaveKind, "", preselected);
  // Copied back before the confirmation test, because ChooseSaveAs stores these sets in the
  // catalogue after a cancel too.
  CopyParameterSets(sets, dialog.Sets());
  if (confirmed == 0 || dialog.GetChosenNames().empty()) return kStatusFailed;
  path = dialog.GetChosenNames().front();
  plugin = dialog.ChosenPlugin();
  return kStatusOk;
}

Status ChooseSaveAs(const SaveServices& services, const SaveSource& source, String& path, int32_t& plugin,
                    ParameterSet& options) {
  // Cleared first, so a failure or cancel hands back no options from an earlier save.
  options.Clear();
  if (services.catalog == nullptr) return kStatusFailed;
  PluginCatalog& catalog = *services.catalog;
  std::vector<ParameterSet> saved;
  Status status = catalog.CopyAllStartParams(saved);
  // Without a complete copy there is nothing to restore from, so the dialog is not run.
  if (status != kStatusOk) return status;
  status = ChooseSaveTarget(services, &source, saved, path, plugin);
  // Read before the start values go back: they drop the document's own options.
  if (status == kStatusOk) catalog.CurrentParams(plugin, nullptr, options);
  catalog.StoreAllStartParams(saved);
  return status;
}

int32_t ColorDepthOfCommand(uint32_t commandId) {
  // Command 14153 gives 3 and so 16 bits; 14157 gives 7, past the table, and so 0. An id below the
  // first wraps to a huge unsigned number.
  const uint32_t n = commandId - kFirstDepthCommand;
  return commandId >= kFirstDepthCommand && n < std::size(kDepths) ? kDepths[n] : 0;
}

bool ConfirmColorDepth(HWND owner, uint32_t layerCount, int32_t bitsPerPixel) {
  // Three layers going to 8 bits are asked about; three going to 32, or a single layer at any
  // depth, are not. No and Cancel both give false.
  if (layerCount <= 1 || bitsPerPixel >= 32) return true;
  return AppMessageBoxOnce(owner, kMergeLayersText, kTitleText, MB_YESNOCANCEL | MB_ICONQUESTION, kMergeLayersBox,
                           kMergeLayersFlags) == IDYES;
}
