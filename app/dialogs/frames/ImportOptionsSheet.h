// How inserted image files become frames: a sheet of up to three pages
// (method, dimensions, placement), each remembering its part of the insert
// options per sheet kind (0 Import Frames, 1 Insert Special) when confirmed.
#pragma once

#include <cstdint>

#include "app/dialogs/frames/InsertOptionsStore.h"
#include "framework/core/dialogs/PropSheet.h"
#include "pluginhost/ui/panes/AnchorPane.h"
#include "pluginhost/ui/panes/FrameDelayPane.h"

class InsertOptionsPage : public PropPage {
 public:
  // On apply the page stores its part and copies it into confirmed.
  InsertOptionsPage(UINT templateId, uint32_t kind, InsertPage page, InsertOptions* confirmed);

  void OnApply() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void Show() = 0;
  virtual void Read() = 0;
  // A control of the page changed: read it, then show what follows from it.
  void Changed();

  uint32_t m_kind;
  InsertPage m_page;
  bool m_updating = false;
  InsertOptions m_values;
  InsertOptions* m_confirmed;
};

class PPInsertMethod : public InsertOptionsPage {
 public:
  static constexpr UINT kTemplateId = 184;
  static constexpr int kAsNewFrames = 1214;
  static constexpr int kOntoLayer = 1215;
  static constexpr int kBefore = 1285;
  static constexpr int kAfter = 1286;
  static constexpr int kLocationGroup = 1306;
  static constexpr int kDelayPane = 5265;

  PPInsertMethod(uint32_t kind, InsertOptions* confirmed)
      : InsertOptionsPage(kTemplateId, kind, InsertPage::kMethod, confirmed) {}
  BOOL OnInitPage() override;

 protected:
  void Show() override;
  void Read() override;

 private:
  void UpdateEnabling();
  FrameDelayPane m_delay;
};

class PPInsertDimensions : public InsertOptionsPage {
 public:
  static constexpr UINT kTemplateId = 185;
  static constexpr int kFit = 1216;
  static constexpr int kLargest = 1217;

  PPInsertDimensions(uint32_t kind, InsertOptions* confirmed)
      : InsertOptionsPage(kTemplateId, kind, InsertPage::kDimensions, confirmed) {}
  BOOL OnInitPage() override;

 protected:
  void Show() override;
  void Read() override;
};

class PPInsertPlacement : public InsertOptionsPage {
 public:
  static constexpr UINT kTemplateId = 186;
  static constexpr int kKeepAspect = 1014;
  static constexpr int kPosition = 1218;
  static constexpr int kStretch = 1219;
  static constexpr int kAnchorPane = 1220;
  static constexpr int kPlacementLabel = 5266;

  PPInsertPlacement(uint32_t kind, InsertOptions* confirmed)
      : InsertOptionsPage(kTemplateId, kind, InsertPage::kPlacement, confirmed) {}
  BOOL OnInitPage() override;

 protected:
  void Show() override;
  void Read() override;

 private:
  void UpdateVisibility();
  AnchorPane m_anchor;
};

class ImportOptionsSheet : public PropSheet {
 public:
  static constexpr UINT kTemplateId = 160;
  static constexpr uint32_t kMethodPage = 0x1;
  static constexpr uint32_t kDimensionsPage = 0x2;
  static constexpr uint32_t kPlacementPage = 0x4;

  explicit ImportOptionsSheet(uint32_t kind);

  // IDOK (1) after OK, with Options() holding the shown pages' values.
  INT_PTR Run(HWND owner, uint32_t pageFlags);
  const InsertOptions& Options() const { return m_options; }
  InsertOptions LoadOptions() const { return LoadInsertOptions(m_kind); }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  uint32_t m_kind;
  InsertOptions m_options;
  // What the pages applied, taken as the options only after OK.
  InsertOptions m_confirmed;
};
