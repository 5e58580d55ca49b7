// A resolution in dots per inch or per centimetre, or one of four fixed ones.
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/FieldUnitPane.h"

class ResolutionPane : public FieldUnitPane {
 public:
  static constexpr UINT kTemplateId = 155;
  static constexpr int kFieldId = 1083;
  static constexpr int kUnitId = 1085;
  enum Unit : int32_t { kCustomDpi = 0, kCustomDpcm = 1, kDpi72 = 2, kDpi75 = 3, kDpi150 = 4, kDpi300 = 5 };
  // Style bits: only the two custom units; only the unit menu.
  static constexpr DWORD kCustomOnly = 0x1;
  static constexpr DWORD kUnitOnly = 0x200;

  ResolutionPane();

  Status Create(HWND parent, UINT placeholderId, DWORD styleBits);
  // A resolution of 0 or less, or not finite, is ignored.
  void SetDpi(double resolution);
  int GetDpi(double* resolution) const;
  int32_t GetUnitKind() const { return UnitCode(); }
  void SelectUnit(int32_t kind);

 protected:
  void OnInitPane() override;
  void OnFieldEdited() override;
  void OnUnitChosen() override;
  bool FieldEnabledWith(BOOL paneEnabled) const override;

 private:
  void ApplyUnit();
  void ReadValue();

  double m_resolution = 72;
};
