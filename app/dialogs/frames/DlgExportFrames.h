// The Export Frames dialog: a save dialog over the export filters in which
// the user chooses a folder, how the files are named (after the frames, or a
// base name and the frame number) and which frames go out, with a preview
// of the names written. Its last state is "Dialogs\DlgExportFrames".
#pragma once

#include <cstdint>

#include "app/dialogs/files/DocFileDlg.h"
#include "imaging/document/FrameLayerSelection.h"
#include "operations/params/FrameParams.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"

class DlgExportFrames : public DocFileDlg {
 public:
  static constexpr char kKeyName[] = "DlgExportFrames";
  static constexpr int32_t kTemplateId = 170;
  static constexpr UINT kTitleText = 5257;
  static constexpr int kBaseName = 1069;
  static constexpr int kFrameNames = 1193;
  static constexpr int kByBaseName = 1194;
  static constexpr int kFramesPane = 5251;
  static constexpr int kPreview = 1167;

  DlgExportFrames(PluginCatalog* catalog, SaveOptionsSheet* options);

  // The frames the choices pick from, their current frame, and the content.
  void SetFrames(const FrameLayerSelection& selection, RefPtr<DocData> data);
  // Non-zero when confirmed; Result() holds the choice, its base name
  // naming the chosen folder.
  int Run();
  const ExportFramesRecord& Result() const { return m_committed; }

  UINT_PTR OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnInitTemplate(HWND hookWindow);
  void ShowRecord(HWND hookWindow);
  void ReadControls(HWND hookWindow);
  void Refresh(HWND hookWindow);
  // False, with the message shown, for a base name no file may carry.
  bool Validate(HWND hookWindow);
  void TakeSelectedName(HWND hookWindow);

  ExportFramesRecord m_record;
  ExportFramesRecord m_committed;
  FrameLayerSelection m_selection;
  RefPtr<DocData> m_data;
  FramesToModifyPane m_frames;
  HWND m_preview{};
  bool m_updating = false;
};

// The frames a frames mode picks: 0 the selection's current frame, 1 its
// frames, 2 every frame of the content.
void ExportedFrames(uint32_t mode, const FrameLayerSelection& selection, uint32_t frameCount,
                    FrameLayerSelection& frames);
