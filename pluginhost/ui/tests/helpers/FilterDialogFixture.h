// What the plug-in dialog tests share: the test server's dialog plug-ins in
// a catalogue, an animation to filter, the dialog run modally with a step
// script, and key pixels of its preview.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "app/preferences/PreferenceKey.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDialogPlugins.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"
#include "pluginhost/ui/dialogs/DlgFilter.h"
#include "pluginhost/ui/tests/helpers/StepScript.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

// Maps level 0 to pure blue and 255 to pure red; level 10 gives RGB(10, 0, 245). Green is always
// 0, so no level can be mistaken for the green the document's cells start with.
inline COLORREF LevelColor(int level) { return RGB(level, 0, 255 - level); }

class FilterDialogFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kGreen = 0xff00ff00;

  void SetUp() override {
    // New views show every channel.
    app_.settings().Load(ModuleContext::Get()->GetShortName().c_str());
    // COM has to be running before plug-ins can be created. A repeated initialisation also counts
    // as success and equally needs the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // The fixture holds the server module itself. COM loading the same path in this process gets
    // the same module, so the mode set here applies to the plug-ins the dialog creates, and the
    // log read here is theirs.
    server_ = LoadLibraryA(ServerPath().c_str());
    ASSERT_NE(server_, nullptr);
    setMode_ = reinterpret_cast<TestLevelSetModeProc>(GetProcAddress(server_, kTestLevelSetModeExport));
    release_ = reinterpret_cast<TestLevelReleaseProc>(GetProcAddress(server_, kTestLevelReleaseExport));
    log_ = reinterpret_cast<TestLevelLogProc>(GetProcAddress(server_, kTestLevelLogExport));
    ASSERT_TRUE(setMode_ && release_ && log_);
    // The module may still carry a mode from an earlier test, so every test begins by setting the
    // working one.
    setMode_(kTestLevelWorks);
    const std::pair<const CLSID*, const char*> classes[] = {{&CLSID_TestLevelFilter, "PAVIX.TestLevelCF"},
                                                          {&CLSID_TestOtherFilter, "PAVIX.TestOtherCF"},
                                                          {&CLSID_TestLevelFlash, "PAVIX.TestLevelFlashCF"},
                                                          {&CLSID_TestCrossFade, "PAVIX.TestCrossFadeCF"}};
    for (const auto& [clsid, name] : classes) {
      // Registers the class with COM and lists it as a plug-in. Both have to happen before the
      // catalogue is loaded below, which reads that list.
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
    MakeDocument(1, 3);
  }
  // Undoes SetUp from the top down. The document and the catalogue go while the server's code is
  // still loaded, because releasing an object calls into its module; COM is closed last.
  void TearDown() override {
    KeepDesktopOnFailure();
    setMode_(kTestLevelWorks);
    document_.Set(nullptr);
    catalog_.Shutdown();
    if (server_) FreeLibrary(server_);
    CoUninitialize();
  }

  // Replaces the document with an 80 by 60 one whose cells are all green, and the caller's
  // selection with one that fits it. Call it before MakeDialog, which passes on the document held
  // at that moment. Both counts must be at least 1: frames - 1 is unsigned and would wrap at 0.
  void MakeDocument(uint32_t layers, uint32_t frames) {
    document_.Set(new DocData(manager_));
    ASSERT_EQ(document_->Create(SmallImage(layers, frames, 80, 60)), kStatusOk);
    for (int32_t layer = 0; layer < static_cast<int32_t>(layers); ++layer) {
      document_->Layer(layer).Reset();
      for (int64_t frame = 0; frame < frames; ++frame) {
        RefPtr<TiledBitmap> cell;
        ASSERT_EQ(document_->LockCell(cell, layer, frame), kStatusOk);
        const uint32_t colors[2] = {kGreen, kGreen};
        cell->Fill(colors, 0);
        // Marked after the fill, so that the document learns of pixels written directly into the
        // cell.
        document_->MarkCellModified(layer, frame);
      }
    }
    caller_ = FrameLayerSelection();
    // Selects every frame but only layer 0, however many layers there are. The default document of
    // 1 layer and 3 frames gives frames 0 to 2.
    caller_.AddFrameRange(0, frames - 1);
    caller_.AddLayer(0);
    caller_.SetCurrentFrame(0);
    caller_.SetCurrentLayer(0);
  }

  // Runs the dialog modally while the steps run; answers DoModal's result.
  template <typename PluginDialog>
  INT_PTR Run(PluginDialog& dialog, std::deque<StepScript::Step> steps) {
    // The second argument is the script's way to close the dialog. It posts Cancel, and does
    // nothing while the dialog has no window.
    StepScript script(std::move(steps), [&dialog] {
      if (dialog.GetHandle()) PostMessageA(dialog.GetHandle(), WM_COMMAND, IDCANCEL, 0);
    });
    script.Start();
    // Blocks until the dialog closes, so the script has to be started before it and can be judged
    // only after it.
    const INT_PTR result = dialog.Run(HWND());
    EXPECT_TRUE(script.Finished());
    return result;
  }

  // Fetches a fresh snapshot from the server on each call; one kept from earlier does not follow
  // later events.
  TestLevelLog Log() const {
    TestLevelLog log;
    log_(&log);
    return log;
  }
  // Looks the page up in a new log each time, so the handle stays right if the page has been
  // created again.
  HWND LevelEdit() const { return GetDlgItem(Log().page, kTestLevelEditId); }
  // Clicks into the page's level and types over it.
  void TypeLevel(const char* text) {
    RECT rect{};
    GetWindowRect(LevelEdit(), &rect);
    ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PumpMessages();
    // Text goes to the focus; the click in the page does not take it from the dialog.
    SetFocus(LevelEdit());
    // Selects the whole text, so that what is typed replaces the old level instead of being added
    // to it.
    SendMessageA(LevelEdit(), EM_SETSEL, 0, -1);
    InjectText(text);
    PumpMessages();
  }
  static void ClickCentre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  static void ClickToolbarButton(HWND bar, int index) {
    RECT rect{};
    // The toolbar answers in its own client coordinates, for a zero-based button index. ClickAt
    // takes screen coordinates, as ClickCentre shows, hence the conversion below.
    SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(bar, &centre);
    ClickAt(centre.x, centre.y);
  }
  // The new-image window's centre as the screen shows it.
  static COLORREF PreviewPixel(DlgFilter& dialog) {
    HWND window = dialog.Pane().Window(2).GetHandle();
    RECT client{};
    GetClientRect(window, &client);
    return ClientPixel(window, client.right / 2, client.bottom / 2);
  }
  static bool PreviewShows(DlgFilter& dialog, COLORREF color) {
    // Has any pending paint done first, so that the pixel belongs to the current content. The
    // pixel is read only when the dialog is idle and has content; a half-finished step counts as
    // not showing the colour.
    UpdateWindow(dialog.Pane().Window(2).GetHandle());
    return dialog.IsIdle() && dialog.PreviewContent() && PreviewPixel(dialog) == color;
  }
  // Starts at -1, so a failed search does not pass for the first entry; the failure is also
  // reported to the running test.
  int32_t IndexOf(REFCLSID clsid, uint32_t category) const {
    int32_t index = -1;
    EXPECT_EQ(catalog_.FindByClsid(&index, clsid, category), kStatusOk);
    return index;
  }
  // The dialog works on the fixture's catalogue and document, so it must be destroyed before
  // TearDown releases them.
  std::unique_ptr<DlgFilter> MakeDialog(uint32_t kind, uint32_t framesMode, uint32_t documentKind = 2) {
    return std::make_unique<DlgFilter>(catalog_, *document_, documentKind, framesMode, caller_, kind, nullptr,
                                       nullptr);
  }
  // False when the value could not be read, so a test can tell a missing setting from a stored 0.
  static bool StoredDword(const char* subkey, const char* name, uint32_t& value) {
    PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", subkey, PreferenceKey::Mode::kLoad,
                      false);
    return key.ReadDword(name, value);
  }

  UiTestApp app_;
  HMODULE server_ = nullptr;
  // These three point into the server module and are valid only until TearDown frees it.
  TestLevelSetModeProc setMode_ = nullptr;
  TestLevelReleaseProc release_ = nullptr;
  TestLevelLogProc log_ = nullptr;
  PluginCatalog catalog_;
  // Declared before the document, which is built on it, so that it is destroyed after the
  // document.
  BufferManager manager_;
  RefPtr<DocData> document_;
  FrameLayerSelection caller_;
};
