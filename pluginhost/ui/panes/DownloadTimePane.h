// How long a file of a given size takes to download at one of four line speeds.
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/FieldUnitPane.h"

class DownloadTimePane : public FieldUnitPane {
 public:
  static constexpr UINT kTemplateId = 192;
  static constexpr int kFieldId = 1258;
  static constexpr int kRateId = 1259;

  DownloadTimePane();

  Status Create(HWND parent, UINT placeholderId, DWORD extraStyle);
  void SetSize(int64_t bytes);
  double GetSize() const { return m_size; }
  void SelectUnit(int32_t kind);
  int32_t GetUnitKind() const { return UnitCode(); }
  // Read-only fields and button are shown disabled; with hideUnit the button
  // is hidden while read-only.
  void SetReadOnly(BOOL readOnly, BOOL hideUnit);

 protected:
  void OnInitPane() override;
  void OnFieldEdited() override;
  void OnUnitChosen() override;

 private:
  void ShowSeconds();

  double m_size = 1000;
  DWORD m_extraStyle = 0;
};
