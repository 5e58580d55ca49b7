// The pane factory handed to plug-in settings pages. The three pane kinds
// each have their own destroy and window slots, told apart by the pane type.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"
#include "pluginhost/contract/ParamValue.h"

// Lets a settings page place host-made panes under its own window and exchange their colours,
// modes and parameter values. A page gets this interface in CreatePage and may call it only until
// DestroyPage, so it has to give its panes back through DestroyPane before that ends. The pane
// pointer's static type selects the DestroyPane or GetPaneWindow overload, which makes a bare
// nullptr argument ambiguous.
class IHostUI {
 public:
  // The ParamValue calls below pass no count, so both sides must agree on these array lengths
  // beforehand.
  static constexpr uint32_t kColorParamCount = 4;
  static constexpr uint32_t kColorReductionParamCount = 8;
  static constexpr uint32_t kFillModeParamCount = 5;
  static constexpr uint32_t kColorFormatFlagWords = 12;

  virtual HRESULT OnChange() = 0;

  virtual HRESULT CreateColorPane(HWND parent, int32_t placeholderId, uint32_t compact, ColorOpacityPane** pane) = 0;
  virtual HRESULT DestroyPane(ColorOpacityPane* pane) = 0;
  virtual HRESULT GetColor(ColorOpacityPane* pane, uint16_t rgba[4]) = 0;
  virtual HRESULT SetColor(ColorOpacityPane* pane, const uint16_t rgba[4]) = 0;
  virtual HRESULT GetPaneWindow(ColorOpacityPane* pane, HWND* window) = 0;
  virtual HRESULT GetColorParams(ColorOpacityPane* pane, ParamValue* values) = 0;
  virtual HRESULT SetColorParams(ColorOpacityPane* pane, const ParamValue* values) = 0;

  // formatFlags has as many words as IExportWriter::GetFormatCaps fills, 12; the array arrives as
  // a plain pointer, so a shorter one would compile unnoticed.
  virtual HRESULT CreateColorReductionPane(HWND parent, int32_t placeholderId, IHostUI* listener,
                                           const uint32_t formatFlags[kColorFormatFlagWords], uint32_t options,
                                           DlgColorOptions** pane) = 0;
  virtual HRESULT DestroyPane(DlgColorOptions* pane) = 0;
  virtual HRESULT GetPaneWindow(DlgColorOptions* pane, HWND* window) = 0;
  // Getter and setter both take a ParamValue** here, while the colour and fill mode panes take a
  // ParamValue*, so calling code cannot be copied between them unchanged.
  virtual HRESULT GetColorReductionParams(DlgColorOptions* pane, ParamValue** values) = 0;
  virtual HRESULT SetColorReductionParams(DlgColorOptions* pane, ParamValue** values) = 0;

  virtual HRESULT CreateFillModePane(HWND parent, int32_t placeholderId, uint32_t paneFlags, FillModePane** pane) = 0;
  virtual HRESULT DestroyPane(FillModePane* pane) = 0;
  virtual HRESULT GetFillMode(FillModePane* pane, uint32_t* mode) = 0;
  virtual HRESULT SetFillMode(FillModePane* pane, uint32_t mode) = 0;
  virtual HRESULT GetFillModeColor(FillModePane* pane, uint16_t rgba[4]) = 0;
  virtual HRESULT SetFillModeColor(FillModePane* pane, const uint16_t rgba[4]) = 0;
  virtual HRESULT GetPaneWindow(FillModePane* pane, HWND* window) = 0;
  virtual HRESULT GetFillModeParams(FillModePane* pane, ParamValue* values) = 0;
  virtual HRESULT SetFillModeParams(FillModePane* pane, const ParamValue* values) = 0;
};
