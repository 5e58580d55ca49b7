// A minimal plug-in server: each class answers IPlugin and IPluginSettings
// (values kept in the instance, a page that only records where it was
// made), the export writer also its file-filter interfaces, and counts what
// the host does to it.
#include "TestPluginServer.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tests/helpers/TestClassFactory.h"
#include "pluginhost/tests/helpers/TestDialogPlugins.h"
#include "pluginhost/tests/helpers/TestDrawPluginClasses.h"

namespace {

// Raised by each TestPlugin constructor and lowered by its destructor, so DllCanUnloadNow can
// refuse while an instance is still held.
std::atomic<int> liveInstances{0};
std::atomic<int> terminated{0};
std::atomic<int> initialised{0};
std::atomic<uint32_t> lastEraseFlag{0};
std::atomic<int> hostInfoCount{0};
HostInfo lastHostInfo{};
std::atomic<int> pagesCreated{0};
std::atomic<int> pagesDestroyed{0};
// The window, style and owner seen by the last CreatePage that succeeded. DestroyPage leaves them
// as they are, so they can still be read once the page is gone.
HWND pageParent{};
LONG_PTR pageParentStyle = 0;
HWND pageParentOwner{};
std::atomic<int> optionsShown{0};
std::atomic<int> optionsHidden{0};
std::atomic<uint32_t> optionsKinds{0};

// The settings that make the single class TestPlugin behave as five different plug-ins. Instances
// keep a reference to their entry, so an entry must outlive them.
struct ClassTraits {
  const CLSID* clsid;
  const char* progId;
  uint32_t categories;
  uint32_t kinds;
  int32_t paramCount;
  // With capsFail set, GetCaps answers E_FAIL without writing its outputs; with pageFails set,
  // CreatePage answers E_FAIL before it counts or records anything.
  bool capsFail;
  bool pageFails;
  // Export writers answer IFileFilter, IExportFilter and IExportWriter as well.
  bool exportFilter;
};

// The position of an entry matters twice: DllGetClassObject uses it as the index into factories,
// and DllRegisterServer registers the first two entries. A new entry needs a factory at the same
// index.
const ClassTraits kClasses[] = {
    {&CLSID_TestEffect, "PAVIX.TestEffectCF", kTestEffectCategories, 0x3, kTestEffectParamCount, false, false, false},
    {&CLSID_TestTool, "PAVIX.TestToolCF", kTestToolCategories, 0x1, kTestToolParamCount, false, false, false},
    {&CLSID_TestNoCaps, "PAVIX.TestNoCapsCF", 0, 0, 0, true, false, false},
    {&CLSID_TestNoCategory, "PAVIX.TestNoCategoryCF", 0, 0x3, 0, false, true, false},
    {&CLSID_TestExport, "PAVIX.TestExportCF", 0x2, 0x1, 1, false, false, true},
};

// One object stands for whichever class its traits describe. It implements the export writer's
// methods in all cases, but QueryInterface admits to them only when the traits say so.
class TestPlugin final : public IExportWriter {
 public:
  explicit TestPlugin(const ClassTraits& traits)
      : traits_(traits), params_(ParamValue::NewArray(static_cast<size_t>(traits.paramCount))) {
    ++liveInstances;
    // Defaults: an integer, then a text.
    if (traits.paramCount > 0) {
      // The effect starts with 50 and "abc", the tool and the export writer with 50 alone, and the
      // two classes with a count of zero skip both defaults.
      params_[0].SetType(kParamInt);
      params_[0].i = {kTestDefaultValue, 0, 100};
      params_[0].animatable = 1;
    }
    if (traits.paramCount > 1) params_[1].SetWideString(u"abc", 8);
  }
  ~TestPlugin() {
    ParamValue::DestroyArray(params_);
    --liveInstances;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // The three file-filter interfaces are granted or refused together, so a class without
    // exportFilter answers E_NOINTERFACE although the C++ object has the methods.
    const bool filter = riid == IID_IFileFilter || riid == IID_IExportFilter || riid == IID_IExportWriter;
    if (riid == IID_IUnknown || riid == IID_IPlugin || riid == IID_IPluginSettings || (filter && traits_.exportFilter)) {
      *ppv = static_cast<IExportWriter*>(this);
      // The pointer handed out carries its own reference, which the caller gives back through
      // Release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The new count is kept in a local because the object, and references_ with it, no longer
    // exists after the delete.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Init(const uint32_t* eraseFlag) override {
    ++initialised;
    // Only the value at the time of the call is kept, not the pointer, so a later change of the
    // host's flag does not show here.
    lastEraseFlag = *eraseFlag;
    return S_OK;
  }
  HRESULT Terminate() override {
    ++terminated;
    return S_OK;
  }
  HRESULT GetCaps(uint32_t* categories, uint32_t* docKinds) override {
    if (traits_.capsFail) return E_FAIL;
    *categories = traits_.categories;
    *docKinds = traits_.kinds;
    return S_OK;
  }
  HRESULT GetNames(PluginNames* names) override {
    names->Clear();
    // Only the tool's exact set of categories gives "Test Tool"; the other classes, the export
    // writer included, are called "Test Effect". The copies below write no terminating null and so
    // depend on the Clear above.
    const std::u16string display = traits_.categories == kTestToolCategories ? u"Test Tool" : u"Test Effect";
    display.copy(names->names[0], display.size());
    std::u16string(u"Draw").copy(names->names[1], 4);
    std::u16string(u"Select").copy(names->names[2], 6);
    return S_OK;
  }
  HRESULT SetHostInfo(const HostInfo* info) override {
    lastHostInfo = *info;
    ++hostInfoCount;
    return S_OK;
  }

  HRESULT CreatePage(IHostUI*, HWND parent) override {
    if (traits_.pageFails) return E_FAIL;
    ++pagesCreated;
    pageParent = parent;
    // Style and owner are read now, while the parent is known to exist, since a test asks for them
    // later, when the host may have changed or destroyed the window.
    pageParentStyle = GetWindowLongA(parent, GWL_STYLE);
    pageParentOwner = GetWindow(parent, GW_OWNER);
    return S_OK;
  }
  HRESULT DestroyPage() override {
    ++pagesDestroyed;
    return S_OK;
  }
  HRESULT MovePage(HWND) override { return S_OK; }
  // Lends out the instance's own array instead of a copy. The destructor frees it, so the caller
  // must neither free it nor use it after the last Release.
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    *values = params_;
    *count = traits_.paramCount;
    return S_OK;
  }
  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL) override {
    // An empty set is accepted and changes nothing. Any other count must match the class exactly,
    // and is checked before the first value is written: the effect takes 0 or 2 values, while 1
    // gives E_FAIL and leaves both as they were.
    if (count == 0) return S_OK;
    if (count != traits_.paramCount) return E_FAIL;
    for (int32_t n = 0; n < count; ++n) params_[n].Assign(values[n]);
    return S_OK;
  }
  HRESULT GetParamCount(int32_t* count) override {
    *count = traits_.paramCount;
    return S_OK;
  }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }

  // The export filter is its own companion; nothing else has one.
  HRESULT GetCompanionClsid(CLSID* companion) override {
    *companion = *traits_.clsid;
    return S_OK;
  }
  HRESULT Close() override { return S_OK; }
  HRESULT GetFileType(PluginFileType* type) override {
    *type = {};
    // copy adds no terminating null, so both texts rely on the reset above.
    std::u16string(u"Test files").copy(type->description, 10);
    std::u16string(u"tst").copy(type->extension, 3);
    return S_OK;
  }
  HRESULT SetExportParams(const ParamValue* values, int32_t count, BOOL updatePage) override {
    return SetParams(values, count, updatePage);
  }
  HRESULT SetPageDocKind(uint32_t) override { return S_OK; }

  HRESULT Open(IDocumentSource*, const WCHAR*) override { return E_NOTIMPL; }
  HRESULT Write(IDocumentSource*) override { return E_NOTIMPL; }
  HRESULT Reserved(void*) override { return E_FAIL; }
  HRESULT GetFormatCaps(uint32_t caps[kFormatCapsWords]) override {
    std::fill(caps, caps + kFormatCapsWords, 0u);
    return S_OK;
  }
  HRESULT ShowOptionsPage(IHostUI*, HWND parent, uint32_t docKinds) override {
    if (!parent) return E_FAIL;
    ++optionsShown;
    optionsKinds = docKinds;
    // Needs a class with at least one value. The export writer, the one class that hands out this
    // interface, has exactly one.
    params_[0].i.value = kTestOptionsValue;
    return S_OK;
  }
  HRESULT HideOptionsPage() override {
    ++optionsHidden;
    // Goes back to the default, not to the value held before the page was shown, so a value set
    // earlier through SetParams is lost.
    params_[0].i.value = kTestDefaultValue;
    return S_OK;
  }
  HRESULT MoveOptionsPage(HWND) override { return S_OK; }

 private:
  const ClassTraits& traits_;
  ParamValue* params_;
  // Starts at one, the reference that belongs to whoever created the object.
  std::atomic<ULONG> references_{1};
};

TestClassFactory MakeFactory(const ClassTraits& traits) {
  // The lambda holds the traits by reference, so MakeFactory may only be given objects that live
  // as long as the factory, as the entries of kClasses do.
  return TestClassFactory([&traits] { return static_cast<IUnknown*>(new TestPlugin(traits)); });
}

TestClassFactory factories[] = {MakeFactory(kClasses[0]), MakeFactory(kClasses[1]), MakeFactory(kClasses[2]),
                                MakeFactory(kClasses[3]), MakeFactory(kClasses[4])};

std::string GuidText(REFGUID guid) {
  WCHAR wide[CHARS_IN_GUID];
  StringFromGUID2(guid, wide, CHARS_IN_GUID);
  // CHARS_IN_GUID counts the terminating null, which is left out here. The text is plain ASCII, so
  // narrowing each character loses nothing.
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

// Writes one text value, creating the key if needed; a null valueName sets the key's default
// value. If the key cannot be opened it returns quietly, and the caller gets no sign of it.
void SetText(HKEY root, const std::string& keyName, const char* valueName, const std::string& text) {
  HKEY key;
  if (RegCreateKeyExA(root, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The size of a REG_SZ value includes its terminating null, hence the added one.
  RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  for (size_t n = 0; n < std::size(kClasses); ++n) {
    if (clsid == *kClasses[n].clsid) return factories[n].QueryInterface(riid, ppv);
  }
  // The search goes on to the dialog plug-ins only when the drawing ones do not know the class.
  // Any other answer, such as a refused interface, is final.
  const HRESULT drawing = GetDrawPluginClassObject(clsid, riid, ppv);
  return drawing == CLASS_E_CLASSNOTAVAILABLE ? GetDialogPluginClassObject(clsid, riid, ppv) : drawing;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  // Counts plug-in instances of all three groups; a factory still held is not counted for the
  // classes of this table.
  return liveInstances == 0 && DrawPluginsAlive() == 0 && DialogPluginsAlive() == 0 ? S_OK : S_FALSE;
}

// Registers the effect and the tool, as the real server does for its plug-ins.
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  Dl_info self;
  // Looking up the function's own address yields the path of the library it was loaded from, so
  // the registered path follows the file wherever it was built.
  if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &self) == 0) return E_FAIL;
  // Two covers the effect and the tool, the first entries of kClasses; the others can be reached
  // only by their class identifiers.
  for (size_t n = 0; n < 2; ++n) {
    const std::string clsid = GuidText(*kClasses[n].clsid);
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", nullptr, self.dli_fname);
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Corvane\\1.5\\Plugins", kClasses[n].progId, clsid);
  }
  return S_OK;
}

extern "C" __attribute__((visibility("default"))) const PlatformOrdinalExport PlatformOrdinalTable[] = {
    {4, "DllRegisterServer"}, {0, nullptr}};

// The values are matched to the fields by position, and several neighbours are plain integers, so
// a changed field order would still compile and mix up the counters. They are read one after
// another, not as one snapshot.
extern "C" __attribute__((visibility("default"))) void TestPluginGetState(TestPluginState* state) {
  *state = {liveInstances,  terminated,      initialised,     lastEraseFlag, hostInfoCount, lastHostInfo,
            pagesCreated,   pagesDestroyed,  pageParent,      pageParentStyle, pageParentOwner,
            optionsShown,   optionsHidden,   optionsKinds};
}
