/*
 * A plug-in module for the host's tests: DllGetClassObject hands out factories for three file
 * readers, a file writer and a colour filter that fails when applied. Reader and writer share one
 * format, "CRAW", width, height and four bytes per pixel, so the reader can open what the writer
 * saved. A reader's role and the writer's integer parameter select the misbehaviour to play. Open
 * has to come before image details or pixels are asked for, as both come from what it loaded.
 * Objects and calls update shared counters, which TestFilterGetCounts reports and DllCanUnloadNow
 * consults.
 */
#include "operations/tests/filters/TestFileFilters.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/DocumentRequests.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tests/helpers/TestClassFactory.h"

namespace {

// Only live goes down again, when an object is destroyed; the other five just grow, so a test has
// to compare two readings. They are atomic so that calls from several threads are all counted.
std::atomic<int> live{0};
std::atomic<int> opened{0};
std::atomic<int> closed{0};
std::atomic<int> pagesMade{0};
std::atomic<int> pagesDestroyed{0};
std::atomic<int> pixelReads{0};

// Raw opens only a well-formed raw file. NoLayers opens any readable file but reports no layers.
// NotImpl opens only paths with its suffix and then answers E_NOTIMPL when asked about the image.
enum class Role { Raw, NoLayers, NotImpl };

std::string Narrow(const WCHAR* wide) {
  std::string text;
  // Each character is cut to one byte, which is right for ASCII paths only.
  for (; *wide; ++wide) text += static_cast<char>(*wide);
  return text;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  // The length is compared first, because text.size() - n would wrap around for a text shorter
  // than the suffix.
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

uint32_t ReadU32(const std::vector<char>& bytes, size_t at) {
  uint32_t value = 0;
  // Uses the machine's own byte order, as TestWriter does when it writes the header. The caller
  // makes sure that four bytes exist at the offset.
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The settings part every class shares: no values, a page that only counts.
template <typename Base>
class SettingsPart : public Base {
 public:
  // Release deletes through this class, so the destructor must be virtual for the derived one to
  // run and lower live.
  virtual ~SettingsPart() = default;
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override {
    ++pagesMade;
    return S_OK;
  }
  HRESULT DestroyPage() override {
    ++pagesDestroyed;
    return S_OK;
  }
  HRESULT MovePage(HWND) override { return S_OK; }
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    *values = nullptr;
    *count = 0;
    return S_OK;
  }
  HRESULT SetParams(const ParamValue*, int32_t count, BOOL) override { return count == 0 ? S_OK : E_INVALIDARG; }
  HRESULT GetParamCount(int32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // The chain every filter answers, then its direction's two interfaces.
  HRESULT Answer(REFIID riid, void** ppv, REFIID filter, REFIID chain) {
    // One Base pointer answers all the accepted ids, so these interfaces must lie on a single
    // inheritance chain. The reference added belongs to the caller.
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || riid == IID_IFileFilter ||
        riid == filter || riid == chain) {
      *ppv = static_cast<Base*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  void SetNames(PluginNames* names, const char16_t* name) {
    names->Clear();
    std::char_traits<char16_t>::copy(names->names[0], name, std::char_traits<char16_t>::length(name) + 1);
  }
  static void SetFileType(PluginFileType* type, const char16_t* extension) {
    std::memset(type, 0, sizeof(*type));
    std::char_traits<char16_t>::copy(type->extension, extension, std::char_traits<char16_t>::length(extension) + 1);
  }

 private:
  // A new object starts with its creator's reference, which the creator has to release.
  std::atomic<ULONG> references_{1};
};

class TestReader final : public SettingsPart<IImportReader> {
 public:
  explicit TestReader(Role role) : role_(role) { ++live; }
  ~TestReader() { --live; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return Answer(riid, ppv, IID_IImportFilter, IID_IImportReader);
  }
  HRESULT GetCaps(uint32_t* categories, uint32_t* kinds) override {
    *categories = kCategoryImport;
    *kinds = kDocKindBitmap;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override {
    SetNames(names, role_ == Role::Raw ? u"Test Raw" : role_ == Role::NoLayers ? u"Test No Layers" : u"Test NotImpl");
    return S_OK;
  }
  HRESULT GetCompanionClsid(CLSID* companion) override {
    if (role_ != Role::Raw) return E_FAIL;
    *companion = CLSID_TestRawExport;
    return S_OK;
  }
  HRESULT Open(const WCHAR* widePath) override {
    path_ = Narrow(widePath);
    std::ifstream file(path_, std::ios::binary);
    if (!file) return E_FAIL;
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The length is checked before the signature and the sizes are read. A 6 by 4 picture must
    // have exactly 6 * 4 * 4 = 96 bytes after the header, so a file cut short or with bytes left
    // over is refused.
    const bool raw = bytes_.size() >= kRawHeaderBytes && std::memcmp(bytes_.data(), "CRAW", 4) == 0 &&
                     bytes_.size() == kRawHeaderBytes + uint64_t{ReadU32(bytes_, 4)} * ReadU32(bytes_, 8) * 4;
    if ((role_ == Role::Raw && !raw) || (role_ == Role::NotImpl && !EndsWith(path_, kNotImplSuffix))) {
      return E_FAIL;
    }
    ++opened;
    return S_OK;
  }
  HRESULT Close() override {
    ++closed;
    return S_OK;
  }
  HRESULT GetDocKind(uint32_t* kind) override {
    *kind = kDocKindBitmap;
    return S_OK;
  }
  HRESULT GetFileType(PluginFileType* type) override {
    SetFileType(type, u"raw");
    return S_OK;
  }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  // The order matters: NotImpl leaves info untouched, and NoLayers returns with layer count and
  // size still zero before the header is read, since its file may be too short to have one.
  HRESULT GetImageInfo(ImageInfo* info) override {
    if (role_ == Role::NotImpl) return E_NOTIMPL;
    std::memset(info, 0, sizeof(*info));
    info->frameCount = 1;
    info->version = 1;
    if (role_ == Role::NoLayers) return S_OK;
    info->pixelFormat = 8;
    info->layerCount = 1;
    info->width = ReadU32(bytes_, 4);
    info->height = ReadU32(bytes_, 8);
    info->stride = info->width * 4;
    info->xDpi = info->yDpi = 72;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t, FrameInfo* info) override {
    std::memset(info, 0, sizeof(*info));
    return S_OK;
  }
  HRESULT GetLayerInfo(uint32_t, LayerInfo*) override { return E_FAIL; }
  HRESULT ReadPixels(IProgressSink*, uint32_t, uint32_t, void* pixels, uint32_t bufferSize, void*) override {
    // Counted before any check, so refused reads are included. A file with the bad-pixels suffix
    // still opens and describes itself normally; its failure comes only here.
    ++pixelReads;
    const size_t size = bytes_.size() - kRawHeaderBytes;
    if (EndsWith(path_, kBadPixelsSuffix) || bufferSize < size) return E_FAIL;
    std::memcpy(pixels, bytes_.data() + kRawHeaderBytes, size);
    return S_OK;
  }
  HRESULT Reserved(uint32_t*) override { return S_OK; }

 private:
  Role role_;
  std::string path_;
  std::vector<char> bytes_;
};

// Its single integer parameter is the mode: Open, Write and Close each look at it and fail at
// their own stage, or not at all for kWriterGood, the value a new writer starts with.
class TestWriter final : public SettingsPart<IExportWriter> {
 public:
  TestWriter() : values_(ParamValue::NewArray(1)) {
    ++live;
    values_[0].SetType(kParamInt);
    values_[0].i = {kWriterGood, 0, 10};
  }
  ~TestWriter() {
    ParamValue::DestroyArray(values_);
    --live;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return Answer(riid, ppv, IID_IExportFilter, IID_IExportWriter);
  }
  HRESULT GetCaps(uint32_t* categories, uint32_t* kinds) override {
    *categories = kCategoryExport;
    *kinds = kDocKindBitmap | kDocKindAnimation;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override {
    SetNames(names, u"Test Raw Export");
    return S_OK;
  }
  // Hands out the writer's own array, which its destructor destroys, so the pointer is good only
  // while the writer lives.
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    *values = values_;
    *count = 1;
    return S_OK;
  }
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL) override {
    // An empty list is accepted and leaves the mode as it was.
    if (count == 0) return S_OK;
    if (count != 1 || values[0].type != kParamInt) return E_INVALIDARG;
    values_[0].i = values[0].i;
    return S_OK;
  }
  HRESULT GetParamCount(int32_t* count) override {
    *count = 1;
    return S_OK;
  }
  HRESULT GetCompanionClsid(CLSID* companion) override {
    *companion = CLSID_TestRawImport;
    return S_OK;
  }
  HRESULT Close() override {
    ++closed;
    // The file is closed before the mode is looked at, so a failing close still leaves all bytes
    // on disk. Only a Close that really closed a file can fail; a repeated one, or one after a
    // refused Open, returns S_OK.
    const bool wasOpen = file_ != nullptr;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return wasOpen && values_[0].i.value == kWriterFailsClose ? E_FAIL : S_OK;
  }
  HRESULT GetFileType(PluginFileType* type) override {
    SetFileType(type, u"raw");
    return S_OK;
  }
  HRESULT SetExportParams(const ParamValue*, int32_t, BOOL) override { return S_OK; }
  HRESULT SetPageDocKind(uint32_t) override { return S_OK; }
  HRESULT Open(IDocumentSource*, const WCHAR* widePath) override {
    // Both refusals come before fopen, so they create no file. The second returns a code other
    // than E_FAIL, and the save test expects no message box for it.
    const int32_t mode = values_[0].i.value;
    if (mode == kWriterFailsOpen) return E_FAIL;
    if (mode == kWriterAbortsOpen) return static_cast<HRESULT>(0x80004004u);
    file_ = std::fopen(Narrow(widePath).c_str(), "wb");
    if (!file_) return E_FAIL;
    ++opened;
    return S_OK;
  }
  HRESULT Write(IDocumentSource* source) override {
    ImageInfo info{};
    if (!file_ || FAILED(source->GetImageInfo(&info))) return E_FAIL;
    // Four bytes per pixel, 96 for 6 by 4. All pixels are fetched before the first write, so a
    // source that fails leaves an empty file and no header.
    std::vector<uint8_t> pixels(size_t{info.width} * info.height * 4);
    PixelRequest request{};
    request.pixelFormat = 8;
    request.buffer = pixels.data();
    request.bufferSize = static_cast<uint32_t>(pixels.size());
    if (FAILED(source->ReadPixels(&request, nullptr))) return E_FAIL;
    const uint32_t header[] = {info.width, info.height};
    std::fwrite("CRAW", 1, 4, file_);
    std::fwrite(header, 1, sizeof(header), file_);
    const int32_t mode = values_[0].i.value;
    if (mode == kWriterFailsHalfway) {
      // For 6 by 4 this stops after 48 of 96 pixel bytes, a length the reader's size check
      // refuses. The file stays open until Close.
      std::fwrite(pixels.data(), 1, pixels.size() / 2, file_);
      return E_FAIL;
    }
    if (mode == kWriterCrawls) {
      // The step runs from 0 to 99 and starts over, so progress never reaches 1 and the loop ends
      // only when Progress fails, as after a cancel. The short sleep keeps it from using up a
      // processor.
      for (int step = 0;; step = (step + 1) % 100) {
        if (FAILED(source->Progress(step / 100.0f))) return E_FAIL;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    std::fwrite(pixels.data(), 1, pixels.size(), file_);
    // Returning the last answer lets a cancel that comes after all bytes are written still fail
    // the save.
    return source->Progress(1.0f);
  }
  HRESULT Reserved(void*) override { return E_FAIL; }
  HRESULT GetFormatCaps(uint32_t caps[kFormatCapsWords]) override {
    std::fill(caps, caps + kFormatCapsWords, 0u);
    return S_OK;
  }
  HRESULT ShowOptionsPage(IHostUI*, HWND, uint32_t) override { return S_OK; }
  HRESULT HideOptionsPage() override { return S_OK; }
  HRESULT MoveOptionsPage(HWND) override { return S_OK; }

 private:
  ParamValue* values_;
  std::FILE* file_ = nullptr;
};

class TestFailingFilter final : public SettingsPart<IColorFilter> {
 public:
  TestFailingFilter() { ++live; }
  ~TestFailingFilter() { --live; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // Answer is not used here because it would also claim IFileFilter, which a colour filter does
    // not offer.
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || riid == IID_IColorFilter) {
      *ppv = static_cast<IColorFilter*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetCaps(uint32_t* categories, uint32_t* kinds) override {
    *categories = kCategoryEffect;
    *kinds = kDocKindAll;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override {
    SetNames(names, u"Test Failing");
    return S_OK;
  }
  HRESULT Apply(IDrawSurface*, FilterBlock*, uint32_t) override { return E_FAIL; }
};

// Matched by position with kClasses below: a new class needs its entry at the same place in both
// lists.
TestClassFactory factories[] = {
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::Raw)); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::NoLayers)); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::NotImpl)); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestWriter); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestFailingFilter); }),
};
const CLSID* const kClasses[] = {&CLSID_TestRawImport, &CLSID_TestNoLayers, &CLSID_TestNotImpl, &CLSID_TestRawExport,
                                 &CLSID_TestFailingFilter};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  // The result is cleared before the search, so a caller that asks for an unknown class gets a
  // null pointer with the error.
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  for (size_t n = 0; n < std::size(kClasses); ++n) {
    if (clsid == *kClasses[n]) return factories[n].QueryInterface(riid, ppv);
  }
  return E_FAIL;
}

// Counts readers, writers and filters only; the static factories do not keep the module loaded.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return live == 0 ? S_OK : S_FALSE; }

// The six counters are read one after another, so they fit together only while no plug-in call is
// running.
extern "C" __attribute__((visibility("default"))) void TestFilterGetCounts(TestFilterCounts* counts) {
  *counts = {live, opened, closed, pagesMade, pagesDestroyed, pixelReads};
}
