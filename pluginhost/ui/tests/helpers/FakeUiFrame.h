// A main frame for the host panes: its window, colours, command states and
// four kept tool instances that record the page moves asked of them.
#pragma once

#include <vector>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IPlugin.h"
#include "pluginhost/ui/colors/UiFrame.h"

// A kept instance reduced to its settings interface: reference counting and page moves are
// recorded, while the queries for data answer E_NOTIMPL and write nothing.
class FakeToolInstance : public IPluginSettings {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!IsEqualGUID(iid, IID_IPluginSettings) && !IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IPluginSettings*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++references); }
  // Does not delete at 0, since the instances live in an array inside the frame.
  ULONG Release() override { return static_cast<ULONG>(--references); }
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetNames(PluginNames*) override { return E_NOTIMPL; }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_NOTIMPL; }
  HRESULT DestroyPage() override { return S_OK; }
  // Appends every parent asked for, so the list gives the order as well as the number of moves.
  HRESULT MovePage(HWND parent) override {
    moves.push_back(parent);
    return S_OK;
  }
  HRESULT GetParams(ParamValue**, int32_t*) override { return E_NOTIMPL; }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return E_NOTIMPL; }
  HRESULT GetParamCount(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }

  int references = 1;
  std::vector<HWND> moves;
};

class FakeUiFrame : public UiFrame {
 public:
  // Makes this the current frame for as long as it lives. The destructor sets null rather than the
  // frame before it, so keep only one alive at a time.
  FakeUiFrame() { SetUiFrame(this); }
  ~FakeUiFrame() { SetUiFrame(nullptr); }
  HWND GetFrameWindow() override { return window; }
  CurrentColors* GetCurrentColors() override { return colors; }
  MenuStateProvider* GetMenuStates() override { return nullptr; }
  // Gives a borrowed pointer: the reference count is not raised, so a caller that keeps the
  // instance must add its own reference. Index 4 and above answer null.
  IUnknown* GetToolInstance(uint32_t index) override { return index < 4 ? &instances[index] : nullptr; }
  void ClearMoves() {
    for (auto& instance : instances) instance.moves.clear();
  }

  // The window and the colours stay null until a test sets them. The frame owns neither, so
  // whatever they point to has to outlive their use.
  HWND window{};
  CurrentColors* colors = nullptr;
  FakeToolInstance instances[4];
};
