// The drawing plug-ins of the test server; see TestDrawPlugins.h.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/contract/ITransition.h"
#include "pluginhost/tests/helpers/TestClassFactory.h"
#include "pluginhost/tests/helpers/TestDrawPluginClasses.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

// Counts the SettingsPlugin objects in existence: the constructor adds one and the destructor
// takes one away. It is atomic, so it can be read without logLock.
std::atomic<int> liveInstances{0};
// Guards log. It is not recursive, so code holding it must not call Record or Rogue, which lock it
// themselves.
std::mutex logLock;
TestDrawLog log{};

// Runs one change to the log under the lock. It takes a plain function pointer, so only lambdas
// without captures fit; code with values to store takes logLock itself.
void Record(void (*change)(TestDrawLog&)) {
  std::lock_guard<std::mutex> guard(logLock);
  change(log);
}

// IUnknown, IPlugin and IPluginSettings over a row of integer values.
template <class Interface>
class SettingsPlugin : public Interface {
 public:
  // The name is kept as a pointer and not copied, so it must outlive the object; the plug-ins here
  // pass literals. Each value becomes an integer that starts at 0 with the whole int32_t range
  // allowed.
  SettingsPlugin(REFIID iid, uint32_t categories, const char16_t* name, int32_t count)
      : iid_(iid), categories_(categories), name_(name), count_(count),
        params_(ParamValue::NewArray(static_cast<size_t>(count))) {
    ++liveInstances;
    for (int32_t n = 0; n < count; ++n) {
      params_[n].SetType(kParamInt);
      params_[n].i = {0, INT32_MIN, INT32_MAX};
    }
  }
  // Virtual because Release deletes through the base class; the array from the constructor is
  // freed here and nowhere else.
  virtual ~SettingsPlugin() {
    ParamValue::DestroyArray(params_);
    --liveInstances;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Each accepted id gets the same Interface pointer, which relies on IPlugin and
    // IPluginSettings sharing that address within Interface. A new base class that breaks this
    // would need its own cast.
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || riid == iid_) {
      *ppv = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  // The count is copied to left before the object may be deleted, so the return does not touch
  // freed memory.
  ULONG Release() override {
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
    // copy() writes no ending zero, so the text is cut to kNameLength - 1 characters and the end
    // relies on the Clear above. Every name field gets the same text.
    for (auto& field : names->names) name.copy(field, std::min<size_t>(name.size(), PluginNames::kNameLength - 1));
    return S_OK;
  }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override { return S_OK; }
  HRESULT DestroyPage() override { return S_OK; }
  HRESULT MovePage(HWND) override { return S_OK; }
  // Hands out the plug-in's own array, not a copy. It stays owned by the plug-in and is gone after
  // the last Release.
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    *values = params_;
    *count = count_;
    return S_OK;
  }
  // An empty set succeeds and changes nothing, even with a null pointer. Otherwise the count must
  // match exactly, so a partial set is refused before any value is touched.
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL) override {
    if (count == 0) return S_OK;
    if (count != count_ || !values) return E_FAIL;
    for (int32_t n = 0; n < count; ++n) params_[n].Assign(values[n]);
    return S_OK;
  }
  HRESULT GetParamCount(int32_t* count) override {
    *count = count_;
    return S_OK;
  }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }

 protected:
  // The index is not checked: it must be below the count given to the constructor, so a plug-in
  // created with 0 values must not call this.
  int32_t Value(int32_t n) const { return params_[n].i.value; }

 private:
  IID iid_;
  uint32_t categories_;
  const char16_t* name_;
  int32_t count_;
  ParamValue* params_;
  // Starts at 1: the code that creates the object owns the first reference.
  std::atomic<ULONG> references_{1};
};

// Has no values. It marks where each path segment starts, so a test can tell from single pixels
// which segments arrived.
class TestBrush final : public SettingsPlugin<IPixelFilter> {
 public:
  TestBrush() : SettingsPlugin(IID_IPixelFilter, kTestBrushCategories, u"Test Brush", 0) {}
  HRESULT GetTipSize(SIZE* size) override {
    *size = {1, 1};
    return S_OK;
  }
  HRESULT RenderTip(int32_t, int32_t, uint16_t*) override { return E_NOTIMPL; }
  HRESULT PrepareTip(IDrawSurface*) override { return S_OK; }
  // A pixel of the outline colour at the start of every segment.
  HRESULT StrokePath(IDrawSurface* surface, PathHandle* path, RECT*) override {
    Record([](TestDrawLog& l) { ++l.strokes; });
    uint16_t color[4];
    surface->GetOutlineColor64(color);
    // The cursor starts at 0 and is carried from call to call by NextPathSegment. Any result other
    // than S_OK ends the walk, a failure included, and the stroke still reports success.
    uint32_t cursor = 0;
    POINT from, to;
    while (surface->NextPathSegment(path, &cursor, &from, &to) == S_OK) {
      // Path coordinates carry 14 fraction bits, so 81920 >> 14 gives pixel 5. The shift rounds
      // down, not towards zero: -1 becomes pixel -1.
      const POINT pixel = {from.x >> 14, from.y >> 14};
      surface->BlendPixel64(&pixel, color, 1002);
    }
    return S_OK;
  }
  HRESULT ReleaseTip(IDrawSurface*) override { return S_OK; }
  HRESULT GetSize(SIZE* size) override {
    *size = size_;
    return S_OK;
  }
  // The size is only kept for GetSize; GetTipSize stays at 1 by 1 whatever is set here.
  HRESULT SetSize(const SIZE* size, BOOL) override {
    size_ = *size;
    return S_OK;
  }

 private:
  SIZE size_{1, 1};
};

// Value 0 is the packed colour, value 1 the code handed to CommitBlock and value 2 the mode that
// Apply branches on.
class TestColorFilter final : public SettingsPlugin<IColorFilter> {
 public:
  TestColorFilter()
      : SettingsPlugin(IID_IColorFilter, kTestColorFilterCategories, u"Test Color", kTestColorFilterParamCount) {}

  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override {
    // Taken before any work, so the log shows what the host asked for even when the read or the
    // commit fails.
    const TestApplyRecord record = {block->area, block->bounds, block->kind, block->scale, role};
    {
      std::lock_guard<std::mutex> guard(logLock);
      ++log.applies;
      log.lastApply = record;
    }
    const uint32_t color = static_cast<uint32_t>(Value(0));
    const uint32_t code = static_cast<uint32_t>(Value(1));
    // An empty or inverted area gives zero or less, so the loop does not run: {50, 50, 10, 10}
    // gives -40 * 0 = 0. The product is 64 bits wide, so a large area does not overflow it.
    const int64_t n = static_cast<int64_t>(block->area.right - block->area.left) *
                      std::max(0, block->area.bottom - block->area.top);
    // Only the inverting mode fetches the surface's pixels; the others work on the buffer as the
    // host passed it.
    if (Value(2) == kTestInvertRead && FAILED(surface->ReadBlock(block))) return E_FAIL;
    for (int64_t i = 0; i < n; ++i) {
      if (block->kind == 0) {
        // Kind 0 has four bytes per pixel, other kinds four 16-bit channels. Both offsets count
        // channels, hence 4 * i in each case.
        uint8_t* p = static_cast<uint8_t*>(block->pixels) + 4 * i;
        if (Value(2) == kTestInvertRead) {
          // The fourth channel is left as it was read.
          for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
        } else {
          std::memcpy(p, &color, 4);
        }
        continue;
      }
      uint16_t* p = static_cast<uint16_t*>(block->pixels) + 4 * i;
      if (Value(2) == kTestInvertRead) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint16_t>(65535 - p[c]);
        continue;
      }
      // In coverage mode the fourth channel already in the buffer scales the colour's own; it has
      // to be read before p[3] is overwritten below. Other modes count as fully covered.
      const uint32_t coverage = Value(2) == kTestCoverage ? p[3] : 65535;
      // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 128 becomes
      // 32896.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint16_t>(((color >> (8 * c)) & 0xff) * 257);
      // The largest product, 65535 * 65535 = 4294836225, still fits in 32 unsigned bits. An alpha
      // of 128 with coverage 32768 gives 32896 * 32768 / 65535 = 16448.
      p[3] = static_cast<uint16_t>(((color >> 24) * 257) * coverage / 65535);
    }
    const HRESULT committed = surface->CommitBlock(block, code);
    // The commit has already been made when this mode reports failure, so the host sees an error
    // after pixels were handed over.
    return Value(2) == kTestFillThenFail ? E_FAIL : committed;
  }
};

// Its four values are left, top, right and bottom in whole pixels; the mouse does nothing.
class TestPolygonTool final : public SettingsPlugin<ITool> {
 public:
  TestPolygonTool() : SettingsPlugin(IID_ITool, kTestPolygonToolCategories, u"Test Polygon", 4) {}
  HRESULT MouseDown(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseUp(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseMove(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT GetCursor(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t, uint32_t,
                    HCURSOR*) override {
    return E_NOTIMPL;
  }
  // The rectangle of its values, filled and stroked.
  HRESULT Draw(IDrawSurface* surface, const RECT*) override {
    PathHandle path = nullptr;
    HRESULT hr = surface->CreatePath(&path);
    if (FAILED(hr)) return hr;
    // The reverse of the brush's >> 14: pixel 10 becomes 163840. Values have to lie from -131072
    // to 131071 for the shifted result to fit in 32 bits.
    const POINT corners[4] = {{Value(0) << 14, Value(1) << 14},
                              {Value(2) << 14, Value(1) << 14},
                              {Value(2) << 14, Value(3) << 14},
                              {Value(0) << 14, Value(3) << 14}};
    // The remainder closes the outline: for i = 3 the line runs from corner 3 back to corner 0.
    // The first failure stops the loop and skips the stroke.
    for (int i = 0; i < 4 && SUCCEEDED(hr); ++i) hr = surface->AddLine(&path, &corners[i], &corners[(i + 1) % 4]);
    RECT dirty = {0, 0, 0, 0};
    if (SUCCEEDED(hr)) hr = surface->StrokePath(&path, 1, &dirty);
    // Reached after a failed line or stroke too, so the path is always given back; hr keeps the
    // earlier result.
    surface->DeletePath(&path);
    return hr;
  }
  HRESULT BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) override { return E_NOTIMPL; }
  HRESULT GetToolFlags(uint32_t flags[2]) override {
    flags[0] = flags[1] = 0;
    return S_OK;
  }
};

// Its one value chooses which step fails, if any.
class TestCrossFade final : public SettingsPlugin<ITransition> {
 public:
  TestCrossFade() : SettingsPlugin(IID_ITransition, kTestCrossFadeCategories, u"Test Fade", 1) {}
  HRESULT Begin() override {
    // Counted before the failure is chosen, so a failed Begin shows in the log as well.
    Record([](TestDrawLog& l) { ++l.begins; });
    return Value(0) == kTestFadeFailsBegin ? E_FAIL : S_OK;
  }
  HRESULT Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t, int32_t, CellHandle start,
                 CellHandle end, CellHandle out) override {
    {
      // The count and t are stored before the failure check, so a failing frame is logged too. The
      // lock ends with this block and is not held during the host's calls.
      std::lock_guard<std::mutex> guard(logLock);
      ++log.renders;
      log.lastT = t;
    }
    if (Value(0) == kTestFadeFailsRender) return E_FAIL;
    // The start cell has to go in first: copying it after the blend would overwrite the result. If
    // the copy fails, the blend is skipped and that error returned.
    const HRESULT hr = host->Copy(start, out);
    return FAILED(hr) ? hr : host->Blend(end, out, t);
  }
  HRESULT End() override {
    Record([](TestDrawLog& l) { ++l.ends; });
    return S_OK;
  }
};

// Appends one result; those past kTestRogueMaxResults are dropped. A result is known only by its
// position, so inserting or moving a call shifts the index of every later one.
void Rogue(HRESULT result) {
  std::lock_guard<std::mutex> guard(logLock);
  if (log.rogueCount < kTestRogueMaxResults) log.rogue[log.rogueCount++] = result;
}

// Calls the surface with null, inverted, extreme and unknown arguments and logs each result for
// the test to judge. Apply itself reports success whatever they are.
class TestRogueFilter final : public SettingsPlugin<IColorFilter> {
 public:
  TestRogueFilter() : SettingsPlugin(IID_IColorFilter, kTestRogueFilterCategories, u"Test Rogue", 0) {}

  HRESULT Apply(IDrawSurface* s, FilterBlock* block, uint32_t) override {
    {
      // Each run starts the list afresh, so the log holds the latest run only. The scope must end
      // before the first Rogue call, which takes the same lock.
      std::lock_guard<std::mutex> guard(logLock);
      log.rogueCount = 0;
    }
    // Room for 16 pixels of four 16-bit channels, enough for the 4 by 4 areas below.
    uint16_t pixels[4 * 16] = {};
    const uint16_t color[4] = {1, 2, 3, 4};
    const POINT inside = {1, 1}, far = {INT32_MAX, INT32_MIN};
    char text[8] = "abc";
    Rogue(s->GetSelection(nullptr));
    Rogue(s->BlendPixel(nullptr, reinterpret_cast<const uint8_t*>(color), 1002));
    Rogue(s->BlendPixel64(&inside, nullptr, 1002));
    Rogue(s->BlendPixel64(&far, color, 1002));
    Rogue(s->CommitBlock(nullptr, 1002));
    // A copy, so the spoiled fields do not reach the host's own block.
    FilterBlock bad = *block;
    bad.pixels = pixels;
    bad.kind = kBlockPixels64;
    bad.area = {50, 50, 10, 10};
    Rogue(s->CommitBlock(&bad, 1002));
    // Only 4 by 4 in size, but at the very end of the int range, where adding to a coordinate
    // would overflow. The next area does the same at the low end.
    bad.area = {INT32_MAX - 4, INT32_MAX - 4, INT32_MAX, INT32_MAX};
    Rogue(s->CommitBlock(&bad, 1002));
    bad.area = {INT32_MIN, INT32_MIN, INT32_MIN + 4, INT32_MIN + 4};
    Rogue(s->ReadBlock(&bad));
    // The area is an ordinary 4 by 4 again and the buffer is large enough, so the kind is the only
    // odd thing in this call.
    bad.kind = 7;
    bad.area = {0, 0, 4, 4};
    Rogue(s->CommitBlock(&bad, 1002));
    bad.pixels = nullptr;
    Rogue(s->ReadBlock(&bad));
    Rogue(s->OutlineArea(nullptr));
    Rogue(s->FillArea(&bad));
    Rogue(s->GetPixel(&far, pixels));
    Rogue(s->GetPixel(nullptr, pixels));
    Rogue(s->StrokePath(nullptr, 1, nullptr));
    // A valid pointer to an empty handle, a different case from the null pointer passed just
    // before.
    PathHandle none = nullptr;
    Rogue(s->StrokePath(&none, 1, nullptr));
    Rogue(s->AddLine(&none, &inside, &inside));
    Rogue(s->GetCanvasInfo(nullptr));
    Rogue(s->GetOutlineColor(nullptr));
    Rogue(s->GetBackgroundColor64(nullptr));
    Rogue(s->SetFillColor(nullptr));
    Rogue(s->SetOutlineColor64(nullptr));
    Rogue(s->EyedropperAction(nullptr, 0, 0));
    Rogue(s->ZoomAction(&inside, 7, 0));
    Rogue(s->IsProgressEnabled(nullptr));
    // This call and the next give a length of 0, so text should keep its content; the check on
    // text[0] below logs E_FAIL if its first letter changed.
    Rogue(s->FormatColor(text, 0, color));
    Rogue(s->GetEyedropperHint(text, 0));
    Rogue(s->ShowStatusText(nullptr));
    Rogue(s->SetStatusPaneText(nullptr));
    Rogue(text[0] == 'a' ? S_OK : E_FAIL);
    // From a thread of its own: pixels still go in, the tool actions refuse.
    std::thread other([s, &inside, &color] {
      Rogue(s->BlendPixel64(&inside, color, 1015));
      Rogue(s->ZoomAction(&inside, 0, 0));
    });
    // Must come before the return: the thread uses inside and color by reference, and the surface
    // as well.
    other.join();
    return S_OK;
  }
};

// The same idea for a transition's host: bad cells, rectangles, buffers and weights, each result
// logged in call order.
class TestRogueFade final : public SettingsPlugin<ITransition> {
 public:
  TestRogueFade() : SettingsPlugin(IID_ITransition, kTestRogueFadeCategories, u"Test Rogue Fade", 0) {}
  HRESULT Begin() override { return S_OK; }
  HRESULT End() override { return S_OK; }
  HRESULT Render(ITransitionHost* h, float, float, int32_t, int32_t, int32_t, int32_t, CellHandle start,
                 CellHandle end, CellHandle out) override {
    {
      std::lock_guard<std::mutex> guard(logLock);
      log.rogueCount = 0;
    }
    uint8_t pixels[4 * 16] = {};
    uint16_t wide[4 * 16] = {};
    // A handle that is not null but was not issued by the host: it is just the address of a local
    // buffer.
    const CellHandle foreign = reinterpret_cast<CellHandle>(pixels);
    const RECT inverted = {20, 20, 5, 5};
    Rogue(h->ReadBlock(foreign, 0, 0, 2, 2, pixels));
    Rogue(h->ReadBlock(start, 0, 0, 2, 2, nullptr));
    // The four numbers are left, top, right and bottom, so this rectangle ends before it starts.
    Rogue(h->ReadBlock(start, 9, 9, 3, 3, pixels));
    Rogue(h->ReadBlock64(end, INT32_MIN, INT32_MIN, INT32_MIN + 4, INT32_MIN + 4, wide));
    Rogue(h->ReadBlock64(end, INT32_MAX - 4, 0, INT32_MAX, 4, wide));
    Rogue(h->WriteBlock(out, 9, 9, 3, 3, pixels, 1002));
    Rogue(h->WriteBlock64(nullptr, 0, 0, 2, 2, wide));
    Rogue(h->WriteBlock(out, 0, 0, 4, 4, nullptr, 1002));
    Rogue(h->Blend(start, foreign, 0.5f));
    Rogue(h->Blend(end, out, -1e30f));
    Rogue(h->Copy(nullptr, out));
    Rogue(h->StretchCopy(start, out, &inverted, nullptr));
    Rogue(h->StretchCopy(start, foreign, nullptr, nullptr));
    Rogue(h->OffsetCopy(out, 1, 1, nullptr, nullptr));
    // Copies a cell onto itself from another thread. The join keeps the host and the cell in use
    // only while Render runs, and this result last in the list.
    std::thread other([h, out] { Rogue(h->Copy(out, out)); });
    other.join();
    return S_OK;
  }
};

class TestInvertSelection final : public SettingsPlugin<ISelectionFilter> {
 public:
  TestInvertSelection()
      : SettingsPlugin(IID_ISelectionFilter, kTestInvertSelectionCategories, u"Test Invert", 0) {}
  HRESULT Apply(IDrawSurface* surface) override {
    ISelection* selection = nullptr;
    uint32_t info[3];
    if (FAILED(surface->GetSelection(&selection)) || FAILED(surface->GetCanvasInfo(info))) return E_FAIL;
    // Without a selection there is no mask to invert, so the filter fails instead of selecting
    // everything.
    if (selection->HasSelection() != 1) return E_FAIL;
    // Widened to size_t before multiplying, so the product is not cut to 32 bits. The buffer
    // covers the whole canvas, as does the area below.
    std::vector<uint32_t> pixels(size_t(info[1]) * info[2]);
    FilterBlock block;
    block.area = {0, 0, int32_t(info[1]), int32_t(info[2])};
    block.kind = kBlockPixels32;
    block.pixels = pixels.data();
    if (FAILED(selection->ReadMask(&block))) return E_FAIL;
    // The mask is in the top byte and the colour bits are set to white: a mask of 0x40 gives 255 -
    // 64 = 191, so the pixel becomes 0xbfffffff.
    for (uint32_t& p : pixels) p = 0x00ffffffu | ((255 - (p >> 24)) << 24);
    return selection->WriteMask(&block, 1013);
  }
};

// Makes a factory whose function creates one Plugin, already holding one reference. The cast goes
// through IPlugin to name a single path to IUnknown.
template <class Plugin>
TestClassFactory MakeFactory() {
  return TestClassFactory([] { return static_cast<IUnknown*>(static_cast<IPlugin*>(new Plugin)); });
}

// The factories last as long as the module, and GetDrawPluginClassObject hands out their
// addresses. A new plug-in needs a factory here and a line there.
TestClassFactory brushFactory = MakeFactory<TestBrush>();
TestClassFactory colorFilterFactory = MakeFactory<TestColorFilter>();
TestClassFactory toolFactory = MakeFactory<TestPolygonTool>();
TestClassFactory fadeFactory = MakeFactory<TestCrossFade>();
TestClassFactory invertFactory = MakeFactory<TestInvertSelection>();
TestClassFactory rogueFilterFactory = MakeFactory<TestRogueFilter>();
TestClassFactory rogueFadeFactory = MakeFactory<TestRogueFade>();

}  // namespace

HRESULT GetDrawPluginClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  IClassFactory* factory = nullptr;
  if (clsid == CLSID_TestBrush) factory = &brushFactory;
  if (clsid == CLSID_TestColorFilter) factory = &colorFilterFactory;
  if (clsid == CLSID_TestPolygonTool) factory = &toolFactory;
  if (clsid == CLSID_TestCrossFade) factory = &fadeFactory;
  if (clsid == CLSID_TestRogueFilter) factory = &rogueFilterFactory;
  if (clsid == CLSID_TestInvertSelection) factory = &invertFactory;
  if (clsid == CLSID_TestRogueFade) factory = &rogueFadeFactory;
  // The factory answers for the requested interface itself; an id that matches none of the above
  // is reported as an unavailable class.
  return factory ? factory->QueryInterface(riid, ppv) : CLASS_E_CLASSNOTAVAILABLE;
}

int DrawPluginsAlive() { return liveInstances; }

// C linkage and default visibility keep the name plain and exported, so it can be looked up by
// name in the loaded module.
extern "C" __attribute__((visibility("default"))) void TestDrawGetLog(TestDrawLog* out) {
  std::lock_guard<std::mutex> guard(logLock);
  *out = log;
  // Filled in after the copy, which would otherwise overwrite it: the live count is kept in its
  // own atomic and not in log.
  out->liveInstances = liveInstances;
}
