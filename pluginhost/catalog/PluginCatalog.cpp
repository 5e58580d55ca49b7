/*
 * Builds the list of kept plug-in instances from registry values that hold class ids, and makes
 * further instances of the listed classes on request. LoadRegistering calls Load, which passes
 * each readable class not yet listed to LoadClass; that adds one entry per category bit, with its
 * presets loaded and checked. ResendHostInfo stores the main window that all later host
 * information carries. Shutdown has to run before destruction if presets are to be kept, because
 * the destructor just clears the list.
 */
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"

#include <cstring>

#include "framework/core/base/String.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/HostInfo.h"

namespace {

constexpr DWORD kValueNameChars = 64;
constexpr DWORD kValueDataBytes = 256;

using RegisterProc = HRESULT(WINAPI*)();

// The lowest set bit, or 0.
uint32_t LowestBit(uint32_t bits) { return bits & (~bits + 1); }

}  // namespace

PluginCatalog::PluginCatalog(uint32_t eraseFlag) : eraseFlag_(eraseFlag) {}

PluginCatalog::~PluginCatalog() { Clear(); }

PluginEntry* PluginCatalog::entry(int32_t index) const {
  // Negative results such as kNoEntry and kNotFound end here as null, so a failed search can be
  // passed straight in. The catalogue keeps ownership, and the pointer is valid until Clear.
  if (index < 0 || index >= count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

void PluginCatalog::Clear() {
  // Every instance is terminated while all entries still exist; only then are the entries
  // destroyed.
  for (auto& entry : entries_) entry->instance->Terminate();
  entries_.clear();
}

Status PluginCatalog::Load(const char* keyPath) {
  // A second load (after the server registered itself) must not list every
  // plug-in twice.
  Clear();
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return kStatusFailed;
  Status status = kStatusOk;
  for (DWORD index = 0; status == kStatusOk; ++index) {
    char name[kValueNameChars];
    // RegEnumValueA overwrites both sizes with the lengths it found, so they are set again on each
    // pass.
    DWORD nameChars = kValueNameChars;
    // The extra zeroed byte ends the text even when the stored value has no terminator of its own.
    char data[kValueDataBytes + 1] = {};
    DWORD dataBytes = kValueDataBytes;
    LSTATUS result = RegEnumValueA(key, index, name, &nameChars, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                                   &dataBytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // An over-long name or text is one unreadable entry, not the end of the list.
    if (result != ERROR_SUCCESS) continue;
    WCHAR text[kValueDataBytes + 1];
    CLSID clsid;
    if (!MultiByteToWide(text, data, kValueDataBytes + 1) || FAILED(CLSIDFromString(text, &clsid))) continue;
    // A class listed under two names would get a second set of kept instances
    // sharing the first one's presets.
    if (IndexOfClsid(clsid) != kNotFound) continue;
    status = LoadClass(clsid, name);
  }
  RegCloseKey(key);
  return status;
}

Status PluginCatalog::LoadClass(REFCLSID clsid, const char* name) {
  uint32_t open = ~0u;
  for (bool last = false; !last;) {
    IPlugin* instance = nullptr;
    // A class that cannot be created is passed over with kStatusOk, so Load goes on to the next
    // value.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPlugin, reinterpret_cast<void**>(&instance))) ||
        !instance) {
      return kStatusOk;
    }
    instance->Init(&eraseFlag_);
    uint32_t categories = 0;
    uint32_t kinds = 0;
    if (FAILED(instance->GetCaps(&categories, &kinds))) {
      instance->Release();
      return kStatusOk;
    }
    // Each pass serves one category with an instance of its own. With categories 6, the first pass
    // takes 2 and leaves 4 open, so a second instance is made for 4 and the loop ends. With
    // categories 0, one entry of category 0 is made.
    const uint32_t category = LowestBit(categories & open);
    open &= ~category;
    last = (categories & open) == 0;
    auto entry = std::make_unique<PluginEntry>(category, kinds, clsid, instance, name);
    // A tool learns at once which role this entry serves; the main window and
    // the start-up erase flag follow when the frame resends.
    const HostInfo info = HostInfoFor(*entry, 0);
    instance->SetHostInfo(&info);
    if (LoadPresets(*entry) != kStatusOk) return kStatusFailed;
    CheckStoredCounts(*entry);
    entries_.push_back(std::move(entry));
  }
  return kStatusOk;
}

// Stored values of another count belong to another version of the plug-in.
void PluginCatalog::CheckStoredCounts(PluginEntry& entry) {
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(entry.instance, IID_IPluginSettings);
  if (!settings) return;
  int32_t n = 0;
  if (FAILED(settings->GetParamCount(&n))) {
    entry.StartParams.Clear();
    entry.EndParams.Clear();
  } else {
    // If 5 values are stored and the plug-in now reports 6, the set is emptied, and CurrentParams
    // then falls back to the defaults.
    if (entry.StartParams.count() != n) entry.StartParams.Clear();
    if (entry.EndParams.count() != n) entry.EndParams.Clear();
  }
  settings->Release();
}

Status PluginCatalog::LoadRegistering(const char* keyPath, const char* serverModule) {
  if (Load(keyPath) == kStatusOk && !entries_.empty()) return kStatusOk;
  HMODULE server = LoadLibraryA(serverModule);
  if (!server) return kStatusFailed;
  // The export is looked up by number: GetProcAddress takes an ordinal in the low word of the name
  // pointer.
  auto reg = reinterpret_cast<RegisterProc>(
      GetProcAddress(server, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(kRegisterOrdinal))));
  if (!reg) {
    FreeLibrary(server);
    return kStatusFailed;
  }
  reg();
  Status status = Load(keyPath);
  FreeLibrary(server);
  if (status != kStatusOk || entries_.empty()) return kStatusFailed;
  return kStatusOk;
}

HostInfo PluginCatalog::HostInfoFor(const PluginEntry& entry, uint32_t eraseFlag) const {
  HostInfo info;
  info.mainWindow = mainWindow_;
  info.eraseFlag = eraseFlag;
  info.category = entry.category;
  return info;
}

Status PluginCatalog::ResendHostInfo(HWND mainWindow) {
  // This is stored before the loop because HostInfoFor reads it, as it does later for
  // CreateInstance.
  mainWindow_ = mainWindow;
  for (auto& entry : entries_) {
    const HostInfo info = HostInfoFor(*entry, eraseFlag_);
    entry->instance->SetHostInfo(&info);
  }
  return kStatusOk;
}

void PluginCatalog::Shutdown() {
  for (auto& entry : entries_) SavePresets(*entry);
  Clear();
}

HRESULT PluginCatalog::CreateInstance(int32_t index, REFIID iid, void** instance) {
  *instance = nullptr;
  const PluginEntry* found = entry(index);
  if (!found) return E_INVALIDARG;
  IPlugin* plugin = nullptr;
  HRESULT hr = CoCreateInstance(found->clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPlugin,
                                reinterpret_cast<void**>(&plugin));
  if (FAILED(hr)) return hr;
  // Instances made after start-up never carry the start-up erase flag.
  const HostInfo info = HostInfoFor(*found, 0);
  hr = plugin->SetHostInfo(&info);
  HRESULT query = plugin->QueryInterface(iid, instance);
  // The reference from the query keeps the object alive for the caller; if the query failed, this
  // gives up the only reference taken here.
  plugin->Release();
  return FAILED(query) ? query : hr;
}
