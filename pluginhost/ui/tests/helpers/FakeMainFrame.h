// A main frame for the host panes: the views' recording frame, registered as
// the application's main frame, whose tool set keeps four plug-in instances
// that record the page moves asked of them.
#pragma once

#include <vector>

#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/tests/helpers/RecordingViewFrame.h"

// The settings part every kept instance shares.
template <class Interface>
class FakeInstance : public Interface {
 public:
  // Hands out the settings part only: asking a FakeTool for ITool itself is refused. The cast
  // needs Interface to derive from IPluginSettings. As COM requires, a successful answer carries a
  // reference that the caller must release.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!IsEqualGUID(iid, IID_IPluginSettings) && !IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IPluginSettings*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++references); }
  // Only counts. Reaching 0 deletes nothing, because the instances are members of the frame and
  // die with it.
  ULONG Release() override { return static_cast<ULONG>(--references); }
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetNames(PluginNames*) override { return E_NOTIMPL; }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_NOTIMPL; }
  HRESULT DestroyPage() override { return S_OK; }
  // Keeps each parent window in the order of the calls, null included, so a test can check both
  // where a page went and how often it was moved.
  HRESULT MovePage(HWND parent) override {
    moves.push_back(parent);
    return S_OK;
  }
  HRESULT GetParams(ParamValue**, int32_t*) override { return E_NOTIMPL; }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return E_NOTIMPL; }
  HRESULT GetParamCount(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }

  // Starts at 1, as for a newly created COM object. Tests should compare counts before and after
  // an action rather than expect 0.
  int references = 1;
  std::vector<HWND> moves;
};

// The drawing calls answer E_NOTIMPL and leave their output arguments unwritten, so code under
// test must check the result before using them. The same holds for the brush and the colour filter
// below.
class FakeTool : public FakeInstance<ITool> {
 public:
  HRESULT MouseDown(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return E_NOTIMPL; }
  HRESULT MouseUp(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return E_NOTIMPL; }
  HRESULT MouseMove(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetCursor(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t, uint32_t, HCURSOR*) override {
    return E_NOTIMPL;
  }
  HRESULT Draw(IDrawSurface*, const RECT*) override { return E_NOTIMPL; }
  HRESULT BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) override { return E_NOTIMPL; }
  HRESULT GetToolFlags(uint32_t[2]) override { return E_NOTIMPL; }
};

class FakeBrush : public FakeInstance<IPixelFilter> {
 public:
  HRESULT GetTipSize(SIZE*) override { return E_NOTIMPL; }
  HRESULT RenderTip(int32_t, int32_t, uint16_t*) override { return E_NOTIMPL; }
  HRESULT PrepareTip(IDrawSurface*) override { return E_NOTIMPL; }
  HRESULT StrokePath(IDrawSurface*, PathHandle*, RECT*) override { return E_NOTIMPL; }
  HRESULT ReleaseTip(IDrawSurface*) override { return E_NOTIMPL; }
  HRESULT GetSize(SIZE*) override { return E_NOTIMPL; }
  HRESULT SetSize(const SIZE*, BOOL) override { return E_NOTIMPL; }
};

class FakeColorFilter : public FakeInstance<IColorFilter> {
 public:
  HRESULT Apply(IDrawSurface*, FilterBlock*, uint32_t) override { return E_NOTIMPL; }
};

// Serves as application main frame, view frame and tool set host in one object. It registers
// itself when constructed and withdraws when destroyed, so a test needs the Application to exist
// before the frame and to outlive it.
class FakeMainFrame : public MDIFrame, public RecordingViewFrame, public ToolSetHost {
 public:
  FakeMainFrame() {
    // The choice is filled before the frame is registered, so whoever finds it through the
    // Application sees all four instances.
    choice.toolInstance.Reset(&tool);
    choice.outlineInstance.Reset(&outline);
    choice.fillInstance.Reset(&fill);
    choice.brushInstance.Reset(&brush);
    toolSetHost = this;
    Application::Get()->SetMainFrame(this);
  }
  ~FakeMainFrame() override {
    // Unregisters first, so that the application no longer points to a frame being taken apart.
    // The four holders then let go while the instances they point to are still alive.
    Application::Get()->SetMainFrame(nullptr);
    choice.toolInstance.Reset();
    choice.outlineInstance.Reset();
    choice.fillInstance.Reset();
    choice.brushInstance.Reset();
  }

  // Nothing here loads the catalogue, so it holds only what a test puts into it.
  PluginCatalog& Catalog() override { return catalog; }
  // Returns the live choice and not a copy, so a later change to it shows through a reference kept
  // earlier.
  const ToolChoice& CurrentChoice() override { return choice; }
  CurrentColors& Colors() override { return GetCurrentColors(); }
  // There is no host object behind this frame, so the panes under test have to manage with null.
  IHostUI* HostUI() override { return nullptr; }
  // False means no active window supplies preferences; the argument is left as the caller set it.
  bool ActiveWindowPrefs(WindowDrawPrefs&) override { return false; }

  // Slots 0 to 3: tool, outline filter, fill filter, brush.
  std::vector<HWND> MovesOf(int slot) const {
    // Returns a copy, so a list fetched before ClearMoves keeps its entries. Any slot other than
    // 0, 1 or 2 answers with the brush's moves.
    switch (slot) {
      case 0:
        return tool.moves;
      case 1:
        return outline.moves;
      case 2:
        return fill.moves;
      default:
        return brush.moves;
    }
  }
  int ReferencesOf(int slot) const {
    // The slot indexes this array directly, so it must be 0 to 3. The order has to match that of
    // MovesOf.
    const int counts[] = {tool.references, outline.references, fill.references, brush.references};
    return counts[slot];
  }
  // Forgets the recorded moves only. Reference counts carry on, so a test can drop the moves made
  // during set-up and still compare counts across the whole run.
  void ClearMoves() {
    tool.moves.clear();
    outline.moves.clear();
    fill.moves.clear();
    brush.moves.clear();
  }

  // Declared before the choice, so they are destroyed after it; the choice's pointers never
  // outlive the instances they refer to.
  FakeTool tool;
  FakeColorFilter outline;
  FakeColorFilter fill;
  FakeBrush brush;

 private:
  PluginCatalog catalog;
  ToolChoice choice;
};
