// The dialog plug-ins of the test server; see TestDialogPlugins.h.
#include "pluginhost/tests/helpers/TestDialogPlugins.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/contract/ITransition.h"
#include "platform/gdi.h"
#include "pluginhost/tests/helpers/TestClassFactory.h"

namespace {

// Plug-ins for dialog tests, built on one template that holds two integer values, a page with one
// edit box and the reference count. A class request arrives at GetDialogPluginClassObject, which
// asks a static factory; the factory then makes the objects. The working methods, such as Apply,
// Render and the writer's Open, count themselves, may wait at a shared gate, and then fail or
// produce output from the level. The exported functions at the end set the shared mode, open the
// gate and copy out the counters.
std::atomic<int> liveInstances{0};
std::atomic<int> applies{0};
std::atomic<int> pagesCreated{0};
std::atomic<int> pagesDestroyed{0};
// Atomic because the plug-ins read it without taking gateLock, possibly on another thread than the
// one that sets it.
std::atomic<int32_t> mode{kTestLevelWorks};
std::mutex gateLock;
std::condition_variable gate;
// waiting and released are plain variables, so they are read and written only while gateLock is
// held.
int waiting = 0;
bool released = false;
// One handle for the whole server: the page created last, cleared when any plug-in destroys its
// page.
HWND shownPage{};

// Declared ahead because CreatePage names it in the window class, while its body needs LevelPage.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The slow mode holds the plug-in's work until the test releases it.
void WaitWhenSlow() {
  if (mode != kTestLevelSlow) return;
  std::unique_lock<std::mutex> hold(gateLock);
  ++waiting;
  // The condition is tested before sleeping, so a release that came earlier lets the call straight
  // through. The wait gives up the lock, which allows the log to be read and the gate to be opened
  // meanwhile.
  gate.wait(hold, [] { return released; });
  --waiting;
}

// The page and values every dialog plug-in of the server shares.
class LevelPage {
 public:
  virtual ~LevelPage() = default;
  // Gives PageProc one type to call, whichever instantiation of the template below owns the
  // window.
  virtual void OnEdit() = 0;
};

// An object starts with one reference, which belongs to its creator, and deletes itself when the
// count reaches zero, so it must be made with new. Derived classes supply their interface id,
// categories and name, and override what their interface adds. The values array is owned here from
// constructor to destructor.
template <class Interface>
class TestLevelPlugin : public Interface, public LevelPage {
 public:
  TestLevelPlugin(REFIID iid, uint32_t categories, const char16_t* name)
      : iid_(iid), categories_(categories), name_(name), params_(ParamValue::NewArray(kTestLevelParamCount)) {
    ++liveInstances;
    params_[0].SetType(kParamInt);
    params_[0].i = {kTestLevelDefault, 0, 255};
    params_[0].animatable = 1;
    // Only the first value reaches the edit box and the output; this second one just travels
    // through GetParams and SetParams.
    params_[1].SetType(kParamInt);
    params_[1].i = {kTestSecondDefault, 0, 100};
  }
  ~TestLevelPlugin() override {
    ParamValue::DestroyArray(params_);
    --liveInstances;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // The extra ids are optional, so each pointer is checked before it is compared through.
    const bool extra = (extra_[0] && riid == *extra_[0]) || (extra_[1] && riid == *extra_[1]);
    // One pointer answers every id, which requires the interfaces named by these ids to be bases
    // of Interface at the same address.
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || riid == iid_ || extra) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The result is kept in a local because references_ no longer exists once the object is
    // deleted.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) override {
    *categories = categories_;
    *docKinds = 0x3;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override {
    names->Clear();
    const std::u16string name(name_);
    // copy writes no terminating null, so the fields have to be cleared before this loop.
    for (auto& field : names->names) name.copy(field, name.size());
    return S_OK;
  }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }

  // The page: a child window of the host's container with one edit.
  HRESULT CreatePage(IHostUI* host, HWND parent) override {
    // The static runs once for each Interface the template is used with, so the same class name
    // can be registered more than once. The result is not checked: a repeated registration leaves
    // the first in force, and all of them name the same procedure.
    static const ATOM registered = [] {
      WNDCLASSA type{};
      type.lpfnWndProc = PageProc;
      type.lpszClassName = "TestLevelPage";
      return RegisterClassA(&type);
    }();
    (void)registered;
    host_ = host;
    page_ = CreateWindowExA(WS_EX_CONTROLPARENT, "TestLevelPage", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, parent,
                            HMENU(), HINSTANCE(), nullptr);
    if (!page_) return E_FAIL;
    // Cast to LevelPage first, because PageProc reads the pointer back as that type and its
    // address differs from that of the Interface base. Until this is stored, PageProc ignores edit
    // notifications.
    SetWindowLongPtrA(page_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<LevelPage*>(this)));
    edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 22, page_,
                            HMENU(kTestLevelEditId), HINSTANCE(), nullptr);
    ShowLevel();
    ++pagesCreated;
    shownPage = page_;
    return S_OK;
  }
  HRESULT DestroyPage() override {
    // Destroying the page also destroys the edit box, its child, so both handles are cleared
    // together.
    if (page_) DestroyWindow(page_);
    page_ = edit_ = HWND();
    host_ = nullptr;
    shownPage = HWND();
    // Counted even if no page was up, so the number follows calls and not windows.
    ++pagesDestroyed;
    return S_OK;
  }
  HRESULT MovePage(HWND) override { return S_OK; }
  // Hands out the plug-in's own array and not a copy: the caller must not free it, and it is valid
  // only while the object lives.
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    *values = params_;
    *count = kTestLevelParamCount;
    return S_OK;
  }
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override {
    // The failing mode comes before every other check, so even an empty call fails in it.
    if (mode == kTestLevelSetParamsFails) return E_FAIL;
    // No values at all is accepted and changes nothing; any other count must match exactly.
    if (count == 0) return S_OK;
    if (count != kTestLevelParamCount || !values) return E_FAIL;
    for (int32_t n = 0; n < count; ++n) params_[n].Assign(values[n]);
    // Without updatePage the edit box keeps its old text although the level has changed.
    if (updatePage) ShowLevel();
    return S_OK;
  }
  HRESULT GetParamCount(int32_t* count) override {
    *count = kTestLevelParamCount;
    return S_OK;
  }
  // A square of the category's colour in a magenta frame.
  HRESULT GetBitmap(uint32_t category, BOOL, HBITMAP* bitmap) override {
    if (!bitmap) return E_POINTER;
    const uint32_t color = category == 0x4000 ? kTestRenderImageColor
                           : category == 0x8000 ? kTestEffectImageColor
                                                : kTestToolImageColor;
    uint32_t pixels[16 * 16];
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // The outermost row and column on each side form the frame, leaving 14 by 14 pixels of the
        // colour.
        pixels[y * 16 + x] = x == 0 || y == 0 || x == 15 || y == 15 ? 0x00ff00ffu : color;
      }
    }
    *bitmap = CreateBitmap(16, 16, 1, 32, pixels);
    // Each call makes a new bitmap and keeps no handle to it, so releasing it falls to the caller.
    return *bitmap ? S_OK : E_FAIL;
  }

  void OnEdit() override {
    // Setting the text in ShowLevel sends the same notification as typing; the flag keeps that
    // from being reported as a change. edit_ is still null while the control is being created.
    if (updating_ || !edit_) return;
    char text[32] = {};
    GetWindowTextA(edit_, text, sizeof(text));
    // Text without a leading number gives 0, and only the low eight bits are kept: "300" becomes
    // 44 and "-1" becomes 255.
    params_[0].i.value = static_cast<int32_t>(std::strtol(text, nullptr, 10)) & 0xff;
    // The host is told after the value is stored, so reading the values from within OnChange gives
    // the new level.
    if (host_) host_->OnChange();
  }

 protected:
  int32_t Level() const { return params_[0].i.value; }
  // The interfaces between IPluginSettings and the plug-in's own.
  void AlsoAnswer(REFIID first, REFIID second) {
    // Only the addresses are kept, so the ids passed must outlive the object; the callers here
    // pass global constants.
    extra_[0] = &first;
    extra_[1] = &second;
  }

 private:
  void ShowLevel() {
    if (!edit_) return;
    updating_ = true;
    SetWindowTextA(edit_, std::to_string(params_[0].i.value).c_str());
    updating_ = false;
  }

  IID iid_;
  const IID* extra_[2] = {nullptr, nullptr};
  uint32_t categories_;
  const char16_t* name_;
  ParamValue* params_;
  IHostUI* host_ = nullptr;
  HWND page_{};
  HWND edit_{};
  bool updating_ = false;
  std::atomic<ULONG> references_{1};
};

// Ignores the incoming pixels and paints the whole block in one colour made from the level, then
// commits it to the surface.
class TestLevelFilter final : public TestLevelPlugin<IColorFilter> {
 public:
  TestLevelFilter(uint32_t categories, const char16_t* name)
      : TestLevelPlugin(IID_IColorFilter, categories, name) {}

  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) override {
    // Counted before the wait, so a call held at the gate already shows in the log.
    ++applies;
    WaitWhenSlow();
    if (mode == kTestLevelApplyFails) return E_FAIL;
    // Read after the wait, so a level changed while the call was held is the one painted.
    const auto level = static_cast<uint16_t>(Level() & 0xff);
    const int64_t n = static_cast<int64_t>(block->area.right - block->area.left) *
                      (block->area.bottom - block->area.top);
    for (int64_t i = 0; i < n; ++i) {
      // Kind 0 takes four bytes a pixel, the other kinds four 16-bit words. Level 200 gives 55, 0,
      // 200, 255 in bytes and 14135, 0, 51400, 65535 in words, each byte times 257.
      if (block->kind == 0) {
        uint8_t* p = static_cast<uint8_t*>(block->pixels) + 4 * i;
        p[0] = static_cast<uint8_t>(255 - level);
        p[1] = 0;
        p[2] = static_cast<uint8_t>(level);
        p[3] = 255;
      } else {
        uint16_t* p = static_cast<uint16_t*>(block->pixels) + 4 * i;
        p[0] = static_cast<uint16_t>((255 - level) * 257);
        p[1] = 0;
        p[2] = static_cast<uint16_t>(level * 257);
        p[3] = 0xffff;
      }
    }
    // The surface's answer becomes the result of Apply, so a refused block reaches the caller.
    return surface->CommitBlock(block, 1000);
  }

};

// A selection modifier with the same page; the dialogs never apply it.
class TestLevelSelection final : public TestLevelPlugin<ISelectionFilter> {
 public:
  TestLevelSelection() : TestLevelPlugin(IID_ISelectionFilter, kTestLevelSelectionCategories, u"Test Feather") {}
  HRESULT Apply(IDrawSurface*) override { return S_OK; }
};

// A transition whose first frame is the start cell, whose last is the end cell, and whose frames
// between are one flat colour made from the level.
class TestLevelFlash final : public TestLevelPlugin<ITransition> {
 public:
  TestLevelFlash() : TestLevelPlugin(IID_ITransition, kTestLevelFlashCategories, u"Test Flash") {}

  HRESULT Begin() override { return S_OK; }
  HRESULT Render(ITransitionHost* host, float, float, int32_t index, int32_t count, int32_t width, int32_t height,
                 CellHandle start, CellHandle end, CellHandle out) override {
    ++applies;
    WaitWhenSlow();
    if (mode == kTestLevelApplyFails) return E_FAIL;
    // With a count of 5, index 0 copies the start, 4 copies the end and 1 to 3 are painted. With a
    // count of 1 the start wins, as it is tested first.
    if (index == 0) return host->Copy(start, out);
    if (index == count - 1) return host->Copy(end, out);
    const auto level = static_cast<uint16_t>(Level() & 0xff);
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = static_cast<uint16_t>((255 - level) * 257);
      pixels[i + 1] = 0;
      pixels[i + 2] = static_cast<uint16_t>(level * 257);
      pixels[i + 3] = 0xffff;
    }
    return host->WriteBlock64(out, 0, 0, width, height, pixels.data());
  }
  HRESULT End() override { return S_OK; }
};

// Shared by writer and reader, so both describe the same file type. The structure is zeroed first
// because the copies below, 11 and 3 characters long, add no terminating null.
HRESULT LevelFileType(PluginFileType* type) {
  *type = {};
  std::u16string(u"Level files").copy(type->description, 11);
  std::u16string(u"lvl").copy(type->extension, 3);
  type->exportFlags = kTestLevelWriterFlags;
  return S_OK;
}

// A null path gives an empty name. Each character is cut to a char, which is exact for ASCII
// paths.
std::string NarrowPath(const WCHAR* path) {
  std::string name;
  for (const WCHAR* c = path; c && *c; ++c) name += static_cast<char>(*c);
  return name;
}

// An export writer with the level page whose format offers a read-back
// preview: its file is the level's one byte. Writing is an apply: slow in
// the slow mode, failing in the failing mode.
class TestLevelWriter : public TestLevelPlugin<IExportWriter> {
 public:
  TestLevelWriter() : TestLevelPlugin(IID_IExportWriter, kTestLevelWriterCategories, u"Test Writer") {
    // Without these two the template would answer only the writer's own id and the common ones.
    AlsoAnswer(IID_IFileFilter, IID_IExportFilter);
  }

  // Writer and reader name each other, so either one leads to the other's class.
  HRESULT GetCompanionClsid(CLSID* companion) override {
    *companion = CLSID_TestLevelReader;
    return S_OK;
  }
  HRESULT Close() override { return S_OK; }
  HRESULT GetFileType(PluginFileType* type) override { return LevelFileType(type); }
  HRESULT SetExportParams(const ParamValue* values, int32_t count, BOOL updatePage) override {
    return SetParams(values, count, updatePage);
  }
  HRESULT SetPageDocKind(uint32_t) override { return S_OK; }
  // Does all the writing, opening and closing the file within the call, so Close and Write only
  // report success.
  HRESULT Open(IDocumentSource*, const WCHAR* path) override {
    ++applies;
    WaitWhenSlow();
    if (mode == kTestLevelApplyFails) return E_FAIL;
    FILE* file = std::fopen(NarrowPath(path).c_str(), "wb");
    if (!file) return E_FAIL;
    const auto level = static_cast<unsigned char>(Level());
    const bool written = std::fwrite(&level, 1, 1, file) == 1;
    // fclose is called first in the condition, so the file is closed even if the write failed, and
    // an error on closing counts as a failure too.
    return std::fclose(file) == 0 && written ? S_OK : E_FAIL;
  }
  HRESULT Write(IDocumentSource*) override { return S_OK; }
  HRESULT Reserved(void*) override { return E_FAIL; }
  HRESULT GetFormatCaps(uint32_t caps[kFormatCapsWords]) override {
    std::fill(caps, caps + kFormatCapsWords, 0u);
    return S_OK;
  }
  HRESULT ShowOptionsPage(IHostUI*, HWND, uint32_t) override { return S_OK; }
  HRESULT HideOptionsPage() override { return S_OK; }
  HRESULT MoveOptionsPage(HWND) override { return S_OK; }
};

// A writer that takes its values from a colour reduction pane made by the host instead of the
// level page. ShowOptionsPage must succeed before GetParams can, and HideOptionsPage ends that
// again. Opening and writing are inherited, so the file still holds the level.
class TestReductionWriter final : public TestLevelWriter {
 public:
  TestReductionWriter() : values_(ParamValue::NewArray(kTestReductionParamCount)) {}
  ~TestReductionWriter() override {
    // Takes down a pane that is still up, which needs the host alive. After an earlier hide both
    // handles are null and the call does nothing.
    HideOptionsPage();
    ParamValue::DestroyArray(values_);
  }

  HRESULT ShowOptionsPage(IHostUI* host, HWND parent, uint32_t) override {
    constexpr int kPlaceholderId = 100;
    // A child window cannot exist without a parent, so a popup is made when none is given.
    page_ = CreateWindowExA(0, "static", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 300, 200, parent, HMENU(),
                            HINSTANCE(), nullptr);
    // The host gets this control's id together with the page, to mark the place for its pane.
    CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 300, 200, page_, HMENU(kPlaceholderId), HINSTANCE(), nullptr);
    uint32_t formats[IHostUI::kColorFormatFlagWords] = {};
    formats[8] = 0x10 | 0x5;
    // Kept because HideOptionsPage and GetParams reach the pane through the same host.
    host_ = host;
    return host->CreateColorReductionPane(page_, kPlaceholderId, host, formats, 0, &pane_);
  }
  HRESULT HideOptionsPage() override {
    // The pane goes before the window it was created in.
    if (pane_) host_->DestroyPane(pane_);
    pane_ = nullptr;
    if (page_) DestroyWindow(page_);
    page_ = HWND();
    return S_OK;
  }
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    // Asks the pane afresh at each call; with no pane up there is nothing to ask, and the call
    // fails.
    if (!pane_ || FAILED(host_->GetColorReductionParams(pane_, &values_))) return E_FAIL;
    *values = values_;
    *count = kTestReductionParamCount;
    return S_OK;
  }

 private:
  ParamValue* values_;
  // Separate from the template's private members of the same names, which serve the level page.
  IHostUI* host_ = nullptr;
  DlgColorOptions* pane_ = nullptr;
  HWND page_{};
};

// The writer's companion: one frame of one layer, painted in the level read from the file.
class TestLevelReader final : public TestLevelPlugin<IImportReader> {
 public:
  TestLevelReader() : TestLevelPlugin(IID_IImportReader, kTestLevelReaderCategories, u"Test Reader") {
    AlsoAnswer(IID_IFileFilter, IID_IImportFilter);
  }

  HRESULT GetCompanionClsid(CLSID* companion) override {
    *companion = CLSID_TestLevelWriter;
    return S_OK;
  }
  HRESULT Open(const WCHAR* path) override {
    FILE* file = std::fopen(NarrowPath(path).c_str(), "rb");
    if (!file) return E_FAIL;
    // An empty file yields no byte and so fails, but the file is closed either way.
    const bool read = std::fread(&level_, 1, 1, file) == 1;
    std::fclose(file);
    return read ? S_OK : E_FAIL;
  }
  HRESULT Close() override { return S_OK; }
  HRESULT GetDocKind(uint32_t* kind) override {
    *kind = 1;
    return S_OK;
  }
  HRESULT GetFileType(PluginFileType* type) override { return LevelFileType(type); }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* info) override {
    *info = {};
    info->pixelFormat = 8;
    info->frameCount = 1;
    info->layerCount = 1;
    info->width = kTestLevelImageWidth;
    info->height = kTestLevelImageHeight;
    // Four bytes a pixel with no padding, matching the way ReadPixels fills the buffer.
    info->stride = 4 * kTestLevelImageWidth;
    info->xDpi = info->yDpi = 72;
    info->version = 1;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t, FrameInfo* info) override {
    *info = {};
    return S_OK;
  }
  HRESULT GetLayerInfo(uint32_t, LayerInfo*) override { return E_NOTIMPL; }
  HRESULT ReadPixels(IProgressSink*, uint32_t, uint32_t, void* pixels, uint32_t bufferSize, void*) override {
    auto* p = static_cast<uint8_t*>(pixels);
    // Stops before an incomplete pixel: a buffer of 10 bytes gets two pixels and its last 2 bytes
    // stay untouched. Level 200 gives 55, 0, 200, 255, the same bytes the filter paints for kind
    // 0.
    for (uint32_t i = 0; i + 4 <= bufferSize; i += 4) {
      p[i] = static_cast<uint8_t>(255 - level_);
      p[i + 1] = 0;
      p[i + 2] = level_;
      p[i + 3] = 255;
    }
    return S_OK;
  }
  HRESULT Reserved(uint32_t*) override { return S_OK; }

 private:
  // The level found in the file, apart from the parameter that Level() answers.
  uint8_t level_ = 0;
};

// A drawing tool with an image that draws nothing.
class TestImageTool final : public TestLevelPlugin<ITool> {
 public:
  // Mouse and draw calls succeed without touching the surface; the cursor and the preview path are
  // declined with E_NOTIMPL.
  TestImageTool() : TestLevelPlugin(IID_ITool, kTestImageToolCategories, u"Test Pencil") {}
  HRESULT MouseDown(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseUp(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseMove(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT GetCursor(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t, uint32_t,
                    HCURSOR*) override {
    return E_NOTIMPL;
  }
  HRESULT Draw(IDrawSurface*, const RECT*) override { return S_OK; }
  HRESULT BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) override { return E_NOTIMPL; }
  HRESULT GetToolFlags(uint32_t flags[2]) override {
    flags[0] = flags[1] = 0;
    return S_OK;
  }
};

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    // The pointer is null until CreatePage has stored it, and notifications before that are
    // dropped.
    if (auto* page = reinterpret_cast<LevelPage*>(GetWindowLongPtrA(window, GWLP_USERDATA))) page->OnEdit();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Creation fails only for the fresh instances made after the mode was set.
TestClassFactory MakeFactory(uint32_t categories, const char16_t* name) {
  // The lambda keeps the name as a pointer, so it must stay valid as long as the factory; the
  // callers pass string literals.
  return TestClassFactory([categories, name]() -> IUnknown* {
    if (mode == kTestLevelCreateFails) return nullptr;
    // The object leaves with its first reference, which CreateInstance of the factory releases
    // once QueryInterface has added the caller's own.
    return static_cast<IPlugin*>(new TestLevelFilter(categories, name));
  });
}

TestClassFactory levelFactory = MakeFactory(kTestLevelFilterCategories, u"Test Level");
TestClassFactory otherFactory = MakeFactory(kTestOtherFilterCategories, u"Test Other");
TestClassFactory toolFactory([]() -> IUnknown* { return static_cast<IPlugin*>(new TestImageTool); });
TestClassFactory writerFactory([]() -> IUnknown* { return static_cast<IPlugin*>(new TestLevelWriter); });
TestClassFactory reductionWriterFactory([]() -> IUnknown* { return static_cast<IPlugin*>(new TestReductionWriter); });
TestClassFactory readerFactory([]() -> IUnknown* { return static_cast<IPlugin*>(new TestLevelReader); });
TestClassFactory flashFactory([]() -> IUnknown* {
  // Besides the two filters, only this class obeys the mode that makes creation fail; the other
  // factories ignore it.
  if (mode == kTestLevelCreateFails) return nullptr;
  return static_cast<IPlugin*>(new TestLevelFlash);
});
TestClassFactory selectionFactory([]() -> IUnknown* { return static_cast<IPlugin*>(new TestLevelSelection); });

}  // namespace

// A known class with an unsupported interface gets E_NOINTERFACE from its factory, while an
// unknown class id leaves ppv unwritten.
HRESULT GetDialogPluginClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (clsid == CLSID_TestLevelFilter) return levelFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestOtherFilter) return otherFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestLevelSelection) return selectionFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestImageTool) return toolFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestLevelWriter) return writerFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestLevelReader) return readerFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestLevelFlash) return flashFactory.QueryInterface(riid, ppv);
  if (clsid == CLSID_TestReductionWriter) return reductionWriterFactory.QueryInterface(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Counts the objects of all classes built on the template; the static factories are not included.
int DialogPluginsAlive() { return liveInstances; }

// Setting the slow mode closes the gate again, and any other mode opens it and wakes the calls
// held there. The lock keeps the change from falling between a waiter's test and its sleep, where
// the wake-up would be missed.
extern "C" __attribute__((visibility("default"))) void TestLevelSetMode(int32_t next) {
  std::lock_guard<std::mutex> hold(gateLock);
  mode = next;
  released = next != kTestLevelSlow;
  gate.notify_all();
}

// The mode stays slow but the gate stays open, so later calls pass through as well until the slow
// mode is set again.
extern "C" __attribute__((visibility("default"))) void TestLevelRelease() {
  std::lock_guard<std::mutex> hold(gateLock);
  released = true;
  gate.notify_all();
}

extern "C" __attribute__((visibility("default"))) void TestLevelGetLog(TestLevelLog* log) {
  // Needed for waiting, which is not atomic and changes under this lock.
  std::lock_guard<std::mutex> hold(gateLock);
  *log = {liveInstances, applies, waiting, pagesCreated, pagesDestroyed, shownPage};
}
