#include "operations/tests/filters/TestFileFilters.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tests/helpers/TestClassFactory.h"

namespace {

std::atomic<int> live{0};
std::atomic<int> opened{0};
std::atomic<int> closed{0};
std::atomic<int> pagesMade{0};
std::atomic<int> pagesDestroyed{0};
std::atomic<int> pixelReads{0};

enum class Role { Raw, NoLayers, NotImpl };

std::string Narrow(const WCHAR* wide) {
  std::string text;
  for (; *wide; ++wide) text += static_cast<char>(*wide);
  return text;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

uint32_t ReadU32(const std::vector<char>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The settings part every class shares: no values, a page that only counts.
template <typename Base>
class SettingsPart : public Base {
 public:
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
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  void SetNames(PluginNames* names, const char16_t* name) {
    names->Clear();
    std::char_traits<char16_t>::copy(names->names[0], name, std::char_traits<char16_t>::length(name) + 1);
  }
  static void SetFileType(PluginFileType* type, const char16_t* extension) {
    std::memset(type, 0, sizeof(*type));
    std::char_traits<char16_t>::copy(type->extension, extension, std::char_traits<char16_t>::length(extension) + 1);
  }

 private:
  std::atomic<ULONG> references_{1};
};

class TestReader final : public SettingsPart<IImportReader> {
 public:
  explicit TestReader(Role role) : role_(role) { ++live; }
  ~TestReader() { --live; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || riid == IID_IFileFilter ||
        riid == IID_IImportFilter || riid == IID_IImportReader) {
      *ppv = static_cast<IImportReader*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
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
  HRESULT GetCompanionClsid(CLSID*) override { return E_FAIL; }
  HRESULT Open(const WCHAR* widePath) override {
    path_ = Narrow(widePath);
    std::ifstream file(path_, std::ios::binary);
    if (!file) return E_FAIL;
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

TestClassFactory factories[] = {
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::Raw)); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::NoLayers)); }),
    TestClassFactory([] { return static_cast<IUnknown*>(new TestReader(Role::NotImpl)); }),
};
const CLSID* const kClasses[] = {&CLSID_TestRawImport, &CLSID_TestNoLayers, &CLSID_TestNotImpl};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  for (size_t n = 0; n < std::size(kClasses); ++n) {
    if (clsid == *kClasses[n]) return factories[n].QueryInterface(riid, ppv);
  }
  return E_FAIL;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return live == 0 ? S_OK : S_FALSE; }

extern "C" __attribute__((visibility("default"))) void TestFilterGetCounts(TestFilterCounts* counts) {
  *counts = {live, opened, closed, pagesMade, pagesDestroyed, pixelReads};
}
