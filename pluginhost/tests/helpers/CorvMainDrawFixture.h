// A document cell the server's tools draw on as the canvas drives them: a
// press, moves and a release through a recording canvas view, into a draw
// surface held in an edit, whose tool set holds the server's Round brush and
// Solid Color as outline and fill filter. The release's CommitToolDrawing
// then replays the tool's Draw into the cell, as the draw operation does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ICanvasView.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/tests/helpers/FakeHostSite.h"
#include "pluginhost/tests/helpers/SurfaceFixture.h"

// Image and client coordinates are the same; what the tool shows and asks
// to repaint is counted.
class RecordingCanvasView : public ICanvasView {
 public:
  explicit RecordingCanvasView(int32_t imageHeight) : imageHeight_(imageHeight) {}

  int overlays = 0;
  int clears = 0;
  int invalidations = 0;
  int modified = 0;
  uint32_t feedback = 1;

  HRESULT AddOverlay(PathHandle*) override {
    ++overlays;
    return S_OK;
  }
  HRESULT ClearOverlay() override {
    ++clears;
    return S_OK;
  }
  HRESULT GetZoom(double* zoom) override {
    *zoom = 1.0;
    return S_OK;
  }
  HRESULT Reserved3() override { return E_FAIL; }
  HRESULT ZoomIn() override { return S_OK; }
  HRESULT ZoomOut() override { return S_OK; }
  HRESULT ZoomInAt(POINT*) override { return S_OK; }
  HRESULT ZoomOutAt(POINT*) override { return S_OK; }
  HRESULT InvalidateImage(const RECT*) override {
    ++invalidations;
    return S_OK;
  }
  HRESULT ClientToImage(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageFine(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageFineTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClient(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClientTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClientFine(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT FlipRow(POINT* out, const POINT* in) override {
    *out = {in->x, imageHeight_ - 1 - in->y};
    return S_OK;
  }
  HRESULT SetDocumentModified() override {
    ++modified;
    return S_OK;
  }
  HRESULT RefreshSelectionHandles() override { return S_OK; }
  HRESULT GetShowGrabHandles(uint32_t* show) override {
    *show = feedback;
    return S_OK;
  }
  HRESULT SetShowGrabHandles(uint32_t show) override {
    feedback = show;
    return S_OK;
  }

 private:
  static HRESULT Same(POINT* out, const POINT* in) {
    *out = *in;
    return S_OK;
  }
  int32_t imageHeight_;
};

// Registering and listing the server is slow; a suite does it once.
class CorvMainDrawTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 40;
  static constexpr int32_t kHeight = 30;
  static constexpr uint32_t kWhite = 0xffffffff;
  static constexpr uint32_t kOutline = 0xff0000ff;
  static constexpr uint32_t kFill = 0xff00ff00;

  static void SetUpTestSuite() {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // As the program does at its start: the text tool's page needs the editor.
    richEdit_ = LoadLibraryA("RichEd20.dll");
    ASSERT_NE(richEdit_, nullptr);
    registry_ = new TemporaryRegistry;
    catalog_ = new PluginCatalog;
    // No main window and no resend: each kept instance knows its role from the load.
    ASSERT_EQ(catalog_->LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  }
  static void TearDownTestSuite() {
    catalog_->Shutdown();
    delete catalog_;
    delete registry_;
    FreeLibrary(richEdit_);
    CoUninitialize();
  }

  void SetUp() override {
    HostServicesBase::Install({&frame_, nullptr});
    content_ = new DocData(manager_);
    ASSERT_EQ(content_->Create(SmallImage(1, 1, kWidth, kHeight)), kStatusOk);
    Clear();
    surface_.SetHost(&drawHost_);
    surface_.SetCatalog(catalog_);
    surface_.Bind(content_.Get());
    surface_.SetCell(0, 0);
    // As the canvas's: the tools' points count rows from the bottom.
    surface_.SetRowsFromBottom(true);
    // Exact pixels: no antialiasing.
    toolHost_.hasWindow = true;
    toolHost_.window.antialias = 0;
  }
  void TearDown() override {
    surface_.SetToolSet(RefPtr<ToolSet>());
    surface_.Bind(nullptr);
    HostServicesBase::Install({});
  }

  void Clear() {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, 0, 0), kStatusOk);
    const uint32_t colors[2] = {kWhite, kWhite};
    cell->Fill(colors, 0);
    content_->MarkCellModified(0, 0);
  }
  int32_t IndexOf(const char* progId, uint32_t category) {
    int32_t index = -1;
    EXPECT_EQ(catalog_->FindByName(&index, progId, category), kStatusOk) << progId;
    return index;
  }
  template <class Interface>
  static void Keep(PluginRef<Interface>& holder, int32_t index, REFIID iid) {
    Interface* p = nullptr;
    ASSERT_EQ(catalog_->entry(index)->instance->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
    holder.Adopt(p);
  }
  // The tool drawing with the Round brush of one pixel, hard and opaque.
  void Choose(const char* toolProgId) {
    ToolChoice& choice = toolHost_.choice;
    choice.tool = IndexOf(toolProgId, kCategoryTool);
    choice.brush = IndexOf("PAVIX.BMPRoundPF", kCategoryBrush);
    choice.outlineFilter = IndexOf("PAVIX.BMPDrawCF", kCategoryOutline);
    choice.fillFilter = IndexOf("PAVIX.BMPDrawCF", kCategoryFill);
    choice.toolMode = kCategoryTool;
    ASSERT_GE(choice.tool, 0);
    ASSERT_GE(choice.brush, 0);
    ASSERT_GE(choice.outlineFilter, 0);
    Keep(choice.toolInstance, choice.tool, IID_ITool);
    Keep(choice.brushInstance, choice.brush, IID_IPixelFilter);
    Keep(choice.outlineInstance, choice.outlineFilter, IID_IColorFilter);
    Keep(choice.fillInstance, choice.fillFilter, IID_IColorFilter);
    ParamValue brush[8];
    const double values[8] = {1, 1, 1.0, 1.0, 1, 1, 0.0, 1.0};
    for (int n = 0; n < 8; ++n) {
      const bool real = n == 2 || n == 3 || n == 6 || n == 7;
      brush[n].SetType(real ? kParamDouble : kParamInt);
      if (real) {
        brush[n].d = {values[n], 0, 360};
      } else {
        brush[n].i = {int32_t(values[n]), 1, 100};
      }
    }
    ASSERT_EQ(choice.brushInstance->SetParams(brush, 8, FALSE), S_OK);
  }
  // The canvas's stroke: the tool set frozen at the press, the brush's tip
  // prepared, the moves and the release with the same flags. The surface
  // stays in its edit, so the release's commit draws into the cell.
  void Drag(const std::vector<POINT>& points, uint32_t flags, uint32_t upFlags) {
    ToolChoice& choice = toolHost_.choice;
    RefPtr<ToolSet> tools(new ToolSet);
    ASSERT_EQ(tools->Capture(toolHost_), kStatusOk);
    surface_.SetToolSet(tools);
    surface_.SetToolIndex(choice.tool);
    ASSERT_EQ(surface_.BeginEdit(FALSE, DrawSurface::kEditKeepCell), kStatusOk);
    ASSERT_EQ(choice.brushInstance->PrepareTip(&surface_), S_OK);
    ITool* tool = choice.toolInstance.get();
    tool->MouseDown(&surface_, &view_, &points.front(), &points.front(), flags);
    for (size_t n = 1; n + 1 < points.size(); ++n) tool->MouseMove(&surface_, &view_, &points[n], &points[n], flags);
    tool->MouseUp(&surface_, &view_, &points.back(), &points.back(), upFlags);
    choice.brushInstance->ReleaseTip(&surface_);
    surface_.FreeBackup();
  }
  // Rows as the user sees them, top first, as the cell keeps them: "." white,
  // "o" outline, "f" fill, "?" other.
  std::vector<std::string> Picture() {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content_->LockCell(cell, 0, 0), kStatusOk);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < kHeight; ++y) {
      std::string row;
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint32_t p = Pixel32(*cell, x, y);
        row += p == kWhite ? '.' : p == kOutline ? 'o' : p == kFill ? 'f' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  static HMODULE richEdit_;
  static TemporaryRegistry* registry_;
  static PluginCatalog* catalog_;
  // The program's preferences the surface and its services read.
  HostTestSettings settings_;
  FakeHostFrame frame_;
  BufferManager manager_;
  RefPtr<DocData> content_;
  FakeColorsHost colorsHost_;
  CurrentColors colors_{colorsHost_, ColorValue::From32(kOutline), ColorValue::From32(kFill), 0};
  FakeToolSetHost toolHost_{*catalog_, colors_};
  FakeDrawHost drawHost_{colors_};
  RecordingCanvasView view_{kHeight};
  DrawSurface surface_;
};

inline HMODULE CorvMainDrawTest::richEdit_ = nullptr;
inline TemporaryRegistry* CorvMainDrawTest::registry_ = nullptr;
inline PluginCatalog* CorvMainDrawTest::catalog_ = nullptr;
