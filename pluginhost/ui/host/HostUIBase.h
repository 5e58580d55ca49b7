// The one implementation of IHostUI: lends colour, colour-reduction and
// fill-mode panes to plug-in pages. The main frame, the tool panels and the
// plug-in dialogs derive it and differ only in OnChange. A pane pointer is an
// opaque handle to the plug-in: it is looked up among this host's live panes
// before anything touches it, so foreign, destroyed or mistyped pointers are
// refused with E_INVALIDARG.
#pragma once

#include <cstdint>
#include <vector>

#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/host/HostServicesBase.h"

class ValuePane;

class HostUIBase : public IHostUI, public virtual HostServicesBase {
 public:
  HostUIBase() = default;
  HostUIBase(const HostUIBase&) = delete;
  HostUIBase& operator=(const HostUIBase&) = delete;
  // Destroys the panes a page left behind.
  ~HostUIBase() override;

  HRESULT CreateColorPane(HWND parent, int32_t placeholderId, uint32_t compact, ColorOpacityPane** pane) override;
  HRESULT DestroyPane(ColorOpacityPane* pane) override;
  HRESULT GetColor(ColorOpacityPane* pane, uint16_t rgba[4]) override;
  HRESULT SetColor(ColorOpacityPane* pane, const uint16_t rgba[4]) override;
  HRESULT GetPaneWindow(ColorOpacityPane* pane, HWND* window) override;
  HRESULT GetColorParams(ColorOpacityPane* pane, ParamValue* values) override;
  HRESULT SetColorParams(ColorOpacityPane* pane, const ParamValue* values) override;

  HRESULT CreateColorReductionPane(HWND parent, int32_t placeholderId, IHostUI* listener,
                                   const uint32_t formatFlags[kColorFormatFlagWords], uint32_t options,
                                   DlgColorOptions** pane) override;
  HRESULT DestroyPane(DlgColorOptions* pane) override;
  HRESULT GetPaneWindow(DlgColorOptions* pane, HWND* window) override;
  HRESULT GetColorReductionParams(DlgColorOptions* pane, ParamValue** values) override;
  HRESULT SetColorReductionParams(DlgColorOptions* pane, ParamValue** values) override;

  HRESULT CreateFillModePane(HWND parent, int32_t placeholderId, uint32_t paneFlags, FillModePane** pane) override;
  HRESULT DestroyPane(FillModePane* pane) override;
  HRESULT GetFillMode(FillModePane* pane, uint32_t* mode) override;
  HRESULT SetFillMode(FillModePane* pane, uint32_t mode) override;
  HRESULT GetFillModeColor(FillModePane* pane, uint16_t rgba[4]) override;
  HRESULT SetFillModeColor(FillModePane* pane, const uint16_t rgba[4]) override;
  HRESULT GetPaneWindow(FillModePane* pane, HWND* window) override;
  HRESULT GetFillModeParams(FillModePane* pane, ParamValue* values) override;
  HRESULT SetFillModeParams(FillModePane* pane, const ParamValue* values) override;

  size_t LivePaneCount() const { return m_panes.size(); }

 private:
  enum class PaneKind { Color, ColorReduction, FillMode };
  struct LivePane {
    const void* handle;
    ValuePane* pane;
    PaneKind kind;
  };

  const LivePane* Find(const void* handle) const;
  template <typename Pane>
  Pane* Lookup(const void* handle, PaneKind kind) const;
  HRESULT Destroy(const void* handle);
  HRESULT WindowOf(const void* handle, HWND* window) const;
  // Checks the output, constructs, creates the window; a failure leaves nothing.
  template <typename Pane, typename Construct, typename CreateWindow>
  HRESULT Adopt(Pane** out, PaneKind kind, Construct construct, CreateWindow create);

  std::vector<LivePane> m_panes;
};
