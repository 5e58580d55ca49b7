// The File Associations page: every type an import filter reads, checked
// when the type names this program in HKEY_CLASSES_ROOT. OK registers the
// checked types and gives the unchecked ones back to their previous owner,
// kept in the extension's "HmPrevious".
#pragma once

#include <cstdint>
#include <vector>

#include "app/dialogs/preferences/PreferencePage.h"
#include "framework/core/base/String.h"

class PPFileAssociations : public PreferencePage {
 public:
  static constexpr UINT kTemplateId = 206;
  static constexpr int kList = 1312;
  static constexpr int kOwner = 1323;
  static constexpr int kSelectAll = 1314;
  static constexpr int kSelectNone = 1315;
  static constexpr int kSelectUnused = 1316;

  struct FileType {
    String description;
    String extension;
    int32_t pluginIndex;
  };

  // Lists the types at once, so the sheet can leave out a page without any.
  explicit PPFileAssociations(const PreferenceTargets& targets);
  bool HasTypes() const { return !m_types.empty(); }
  void OnApply() override;

 protected:
  void Fill() override;
  void OnControl(int id) override;

 private:
  void SelectUnused();
  void ShowOwner();

  std::vector<FileType> m_types;
  CheckListView m_view;
};
