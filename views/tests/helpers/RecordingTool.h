// A drawing tool for the canvas's tests that writes down every call it
// gets, and the host its tool sets capture from: the test's choice, an
// empty catalogue and two current colours.
#pragma once

#include <functional>
#include <vector>

#include "imaging/document/CurrentColors.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/tools/ToolSetHost.h"

// A drawing tool that writes down every call it gets.
class RecordingTool : public ITool {
 public:
  // The points are copied, since the caller's may be gone when a test looks; the view is a plain
  // pointer and is not kept alive.
  struct Call {
    // 'd' for a press, 'u' for a release, 'm' for a move.
    char kind;
    POINT point;
    POINT client;
    uint32_t flags;
    ICanvasView* view;
  };

  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and nothing is ever deleted here, so whoever creates the tool owns it and
  // must keep it alive for as long as the tool set uses it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetNames(PluginNames*) override { return E_NOTIMPL; }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_FAIL; }
  HRESULT DestroyPage() override { return S_OK; }
  HRESULT MovePage(HWND) override { return S_OK; }
  // The count is set to 0 even though the call fails, so a caller that ignores the result still
  // sees no parameters. The array pointer is left untouched.
  HRESULT GetParams(ParamValue**, int32_t* count) override {
    *count = 0;
    return E_FAIL;
  }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return S_OK; }
  HRESULT GetParamCount(int32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }
  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* client,
                    uint32_t flags) override {
    return Note('d', surface, view, point, client, flags);
  }
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* client,
                  uint32_t flags) override {
    return Note('u', surface, view, point, client, flags);
  }
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* client,
                    uint32_t flags) override {
    return Note('m', surface, view, point, client, flags);
  }
  // Flags and role are noted before the cursor is looked at, so a test can check them even for a
  // query that fails. The flags parameter hides the member of the same name.
  HRESULT GetCursor(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t flags, uint32_t role,
                    HCURSOR* answer) override {
    cursorFlags = flags;
    cursorRole = role;
    if (!cursor) return E_NOTIMPL;
    *answer = cursor;
    return S_OK;
  }
  HRESULT Draw(IDrawSurface*, const RECT*) override { return S_OK; }
  HRESULT BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) override { return E_NOTIMPL; }
  HRESULT GetToolFlags(uint32_t out[2]) override {
    out[0] = flags[0];
    out[1] = flags[1];
    return S_OK;
  }

  // What GetToolFlags hands out; a test sets it before the query.
  uint32_t flags[2] = {0, 0};
  // The cursor it answers; none fails the query.
  HCURSOR cursor{};
  // Holds the latest cursor query, as each one overwrites it; cursor queries do not appear in
  // calls.
  uint32_t cursorFlags = 0;
  uint32_t cursorRole = 0;
  std::vector<Call> calls;
  // Runs inside each call, with the surface the tool got.
  std::function<void(char, IDrawSurface&, ICanvasView&)> during;

 private:
  // The call is recorded before the callback runs, so the callback finds it as the last entry, and
  // calls it sets off itself come after it. Both points must be non-null, as they are read at
  // once. With no surface or view the callback is skipped, but the call is still recorded and
  // succeeds.
  HRESULT Note(char kind, IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* client,
               uint32_t flags) {
    calls.push_back({kind, *point, *client, flags, view});
    if (during && surface && view) during(kind, *surface, *view);
    return S_OK;
  }
};

// Ignores what the colours ask of their host and offers no active content, so changing colours in
// a test has no effect outside the colours object.
class NoColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t, const ColorValue&) override {}
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
};

class ChoiceHost : public ToolSetHost {
 public:
  PluginCatalog& Catalog() override { return catalog; }
  // Returns the member itself, so a test that changes choice is seen at the next call.
  const ToolChoice& CurrentChoice() override { return choice; }
  CurrentColors& Colors() override { return colors; }
  IHostUI* HostUI() override { return nullptr; }
  // The false answer leaves the caller's structure unfilled.
  bool ActiveWindowPrefs(WindowDrawPrefs&) override { return false; }

  // The two values differ, so a test can tell which colour a tool was given.
  static constexpr uint32_t kOutline = 0xFF0000FFu;
  static constexpr uint32_t kFill = 0xFF00FF00u;

  ToolChoice choice;
  PluginCatalog catalog;
  // Must stay declared before colors, whose constructor takes it; members are built in this order.
  NoColorsHost colorsHost;
  CurrentColors colors{colorsHost, ColorValue::From32(kOutline), ColorValue::From32(kFill), 0};
};
