// A host pane factory that records the colour-reduction pane calls.
#pragma once

#include <vector>

#include "pluginhost/contract/IHostUI.h"
#include "platform/window.h"

// Plays the host for a settings page and keeps what the page did in public fields that a test
// reads afterwards. Change notices and the creation and destruction of colour-reduction panes are
// counted, and formats pushed into such a pane are listed in call order. The colour and fill-mode
// pane calls answer E_NOTIMPL and leave no trace.
class FakeHostUI : public IHostUI {
 public:
  int changes = 0;
  int panesCreated = 0;
  int panesDestroyed = 0;
  // Makes CreateColorReductionPane fail before it counts or writes anything, so it has to be set
  // before the page asks for its pane.
  bool failCreate = false;
  // Handed out by GetPaneWindow for the reduction pane; null until a test sets it.
  HWND paneWindow{};
  std::vector<int32_t> pushedFormats;

  HRESULT OnChange() override {
    ++changes;
    return S_OK;
  }
  HRESULT CreateColorPane(HWND, int32_t, uint32_t, ColorOpacityPane**) override { return E_NOTIMPL; }
  HRESULT DestroyPane(ColorOpacityPane*) override { return E_NOTIMPL; }
  HRESULT GetColor(ColorOpacityPane*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetColor(ColorOpacityPane*, const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetPaneWindow(ColorOpacityPane*, HWND*) override { return E_NOTIMPL; }
  HRESULT GetColorParams(ColorOpacityPane*, ParamValue*) override { return E_NOTIMPL; }
  HRESULT SetColorParams(ColorOpacityPane*, const ParamValue*) override { return E_NOTIMPL; }
  // The pane handed out is this object's own address, a non-null token that must only be passed
  // back, never used as a DlgColorOptions.
  HRESULT CreateColorReductionPane(HWND, int32_t, IHostUI*, const uint32_t[kColorFormatFlagWords], uint32_t,
                                   DlgColorOptions** pane) override {
    if (failCreate) return E_FAIL;
    ++panesCreated;
    *pane = reinterpret_cast<DlgColorOptions*>(this);
    return S_OK;
  }
  HRESULT DestroyPane(DlgColorOptions*) override {
    ++panesDestroyed;
    return S_OK;
  }
  HRESULT GetPaneWindow(DlgColorOptions*, HWND* window) override {
    *window = paneWindow;
    return S_OK;
  }
  // Succeeds without touching the caller's pointer.
  HRESULT GetColorReductionParams(DlgColorOptions*, ParamValue**) override { return S_OK; }
  HRESULT SetColorReductionParams(DlgColorOptions*, ParamValue** values) override {
    // Only the first value is kept, read as an integer without a look at its type.
    pushedFormats.push_back((*values)[0].i.value);
    return S_OK;
  }
  HRESULT CreateFillModePane(HWND, int32_t, uint32_t, FillModePane**) override { return E_NOTIMPL; }
  HRESULT DestroyPane(FillModePane*) override { return E_NOTIMPL; }
  HRESULT GetFillMode(FillModePane*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetFillMode(FillModePane*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetFillModeColor(FillModePane*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetFillModeColor(FillModePane*, const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetPaneWindow(FillModePane*, HWND*) override { return E_NOTIMPL; }
  HRESULT GetFillModeParams(FillModePane*, ParamValue*) override { return E_NOTIMPL; }
  HRESULT SetFillModeParams(FillModePane*, const ParamValue*) override { return E_NOTIMPL; }
};
