// The document Open and Save As dialog over the framework's file dialog: each
// file type carries the catalogue index of its plug-in, each kind keeps the
// folder of its last choice, and the Save As dialog has an Options button
// whose sheet may switch the plug-in, which reopens the dialog on that type.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "framework/core/mdi/DlgFile.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/catalog/PluginCatalog.h"

class FileTypeTag : public DlgFileTag {
 public:
  // The entry "All supported file types".
  static constexpr int32_t kAllTypes = -2;

  explicit FileTypeTag(int32_t index) : pluginIndex(index) {}
  int32_t pluginIndex;
};

// The save-options sheet the Options button runs for one export plug-in.
class SaveOptionsSheet {
 public:
  struct Outcome {
    // The sheet changed the catalogue's start parameters.
    bool paramsChanged = false;
    // The export plug-in the sheet ended on, by its catalogue name.
    String pluginName;
  };
  // Non-zero on OK; frames are those of source the preview plays.
  virtual int Run(HWND owner, int32_t docKind, int32_t pluginIndex, DocData* source, const FrameLayerSelection& frames,
                  Outcome& outcome) = 0;

 protected:
  ~SaveOptionsSheet() = default;
};

class DocFileDlg : public DlgFile {
 public:
  static constexpr int32_t kOpenKind = 0;
  static constexpr int32_t kSaveKind = 2;
  static constexpr int32_t kOptionsTemplate = 139;
  static constexpr int kOptionsButton = 1088;

  // The Options button needs both; without them it does nothing.
  DocFileDlg(PluginCatalog* catalog, SaveOptionsSheet* options);

  using DlgFile::Run;
  // Runs until the dialog closes without a pending restart; preselected is
  // 0-based. Non-zero when confirmed.
  int Run(int32_t kind, const char* initialName, uint32_t preselected);
  // What the Options sheet previews: none of its frames chosen unless given.
  void SetSource(int32_t docKind, RefPtr<DocData> data, const FrameLayerSelection& frames = FrameLayerSelection());
  // A type of the plug-in; FileTypeTag::kAllTypes for the combined entry.
  Status AddPluginType(const char* name, const char* pattern, int32_t pluginIndex);

  // The catalogue index of the confirmed type, FileTypeTag::kAllTypes for
  // the first entry of an Open dialog, -1 when there is none.
  int32_t ChosenPlugin() const;
  // The 0-based position of the plug-in's type, 0 when it has none.
  uint32_t PositionOfPlugin(int32_t plugin) const;
  std::vector<ParameterSet>& Sets() { return m_sets; }

  // The folder of the kind's last choice becomes the initial folder when the
  // user keeps it; a missing, over-long or vanished folder gives none.
  void LoadLastPath(int32_t kind);
  void SaveLastPath(int32_t kind) const;
  // The same in the named key under "Dialogs".
  void LoadLastPathFrom(const char* keyName);
  void SaveLastPathTo(const char* keyName) const;

  UINT_PTR OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The template as wide as the system dialog, its Options button, when
  // asked, below the system OK button at its width.
  void PlaceTemplate(HWND hookWindow, bool alignOptions);
  // Runs the system dialog again on the type an Options sheet switched to,
  // until it closes without such a switch.
  int RunRestarting(int32_t kind, const char* initialName, int32_t templateId, uint32_t preselected,
                    DWORD extraFlags, const char* title);
  // The 1-based type the running dialog shows; 0 while none runs.
  uint32_t ShownType() const { return m_shownType; }

 private:
  void UpdateOptionsButton(HWND hookWindow);
  void RunOptions(HWND hookWindow);
  int32_t PluginOfType(uint32_t filterIndex) const;

  PluginCatalog* m_catalog;
  SaveOptionsSheet* m_options;
  std::vector<int32_t> m_typePlugins;
  int32_t m_kind = kOpenKind;
  int32_t m_docKind = 0;
  RefPtr<DocData> m_source;
  FrameLayerSelection m_sourceFrames;
  int32_t m_restart = 0;
  uint32_t m_restartIndex = 1;
  // The 1-based type the running dialog shows; 0 while none runs.
  uint32_t m_shownType = 0;
  std::vector<ParameterSet> m_sets;
};
