// The four plug-in panels: Tool (drawing and selection tools), Brush, and the
// Outline and Fill panels of the colour filters a tool's outline and fill
// are drawn through.
#pragma once

#include "framework/core/base/RefPtr.h"
#include "imaging/document/CurrentColors.h"
#include "imaging/tiles/TiledBitmap.h"
#include "panels/dock/PluginPanel.h"

class ToolPanel : public PluginPanel {
 public:
  static const PluginPanelKind kKind;

  ToolPanel() : PluginPanel(kKind) {}

  HRESULT OnChange() override;
  void StoreChoice() override;
  // The preview shows the tool's sample shape.
  void RefreshPreview() override;
  // The item of the tool chosen in that category, without a command; the
  // frame calls it whenever the current tool changes.
  void ShowTool(int32_t index, uint32_t category);

 protected:
  int32_t IndexOf(LPARAM data) const override { return static_cast<int32_t>(data & 0xFFFF); }
  uint32_t CategoryOf(LPARAM data) const override { return static_cast<uint32_t>(data >> 16); }
  LPARAM DataOf(int32_t index, uint32_t category) const override {
    return static_cast<LPARAM>(index) + static_cast<LPARAM>(category) * 0x10000;
  }
  int32_t CommandOf(LPARAM data) const override;
  void RestoreChoice() override;
};

class BrushPanel : public PluginPanel {
 public:
  static const PluginPanelKind kKind;

  BrushPanel() : PluginPanel(kKind) {}

  HRESULT OnChange() override;
  Status SetData(const void* block, uint32_t size) override;
  void StoreChoice() override;
  // The preview shows the brush tip, shrunk by the factor the scale text names.
  void RefreshPreview() override;

 protected:
  int32_t CommandOf(LPARAM) const override { return 258; }
  void RestoreChoice() override;
};

class OutlineFillPanel : public PluginPanel, public CurColorListener {
 public:
  enum Mode : uint32_t { kFill = 0, kOutline = 1 };
  static const PluginPanelKind kOutlineKind;
  static const PluginPanelKind kFillKind;
  static constexpr UINT kSampleBitmap = 176;
  static constexpr int32_t kSampleSide = 36;

  explicit OutlineFillPanel(Mode mode) : PluginPanel(mode == kOutline ? kOutlineKind : kFillKind), m_mode(mode) {}

  Mode GetMode() const { return m_mode; }
  HRESULT OnChange() override;
  // A record of no bytes chooses "None".
  Status SetData(const void* block, uint32_t size) override;
  void StoreChoice() override;
  // The preview shows the sample picture through the filter, in the current colours.
  void RefreshPreview() override;
  void OnCurrentColorChanged(const ColorValue&, uint32_t) override { RefreshPreview(); }
  // Without a command: the frame made the solid colour filter, or none, current itself.
  void ShowSolidChoice();
  void ShowNoneChoice();

  BOOL OnInitDialog() override;

 protected:
  int32_t CommandOf(LPARAM) const override { return m_mode == kOutline ? 259 : 260; }
  void RestoreChoice() override;

 private:
  void LoadSample();

  Mode m_mode;
  RefPtr<TiledBitmap> m_sample;
};
