// The sets a dialog keeps beside its plug-in combo box, one per item: filled
// from the entries' start values, swapped with the shown plug-in as the user
// switches, and stored back when the dialog is confirmed.
#include <cstdint>
#include <cstring>

#include "platform/listcontrols.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

// A negative reply such as CB_ERR becomes 0, so callers can loop and compare without a check of
// their own.
int32_t ComboCount(HWND combo) {
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<int32_t>(count) : 0;
}

LRESULT ItemData(HWND combo, int32_t item) { return SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0); }

// The catalogue index an item carries; item data beyond an index's range names no entry.
int32_t ItemIndex(HWND combo, int32_t item) {
  // CB_ERR is negative too, so an item position outside the box also ends up as kNoEntry.
  const LRESULT data = ItemData(combo, item);
  return data >= 0 && data <= INT32_MAX ? static_cast<int32_t>(data) : PluginCatalog::kNoEntry;
}

// A null pointer counts as size 0 whatever the size field says, so SameValue never hands null to
// memcmp.
uint32_t BytesSize(const ParamValue& v) { return v.bytes.data ? v.bytes.size : 0; }
uint32_t TextLength(const ParamValue& v) { return v.str.text ? v.str.length : 0; }

// Limits and flags are not part of what the user set.
bool SameValue(const ParamValue& a, const ParamValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case kParamInt: return a.i.value == b.i.value;
    case kParamInt64: return a.i64.value == b.i64.value;
    case kParamDouble: return a.d.value == b.d.value;
    case kParamBytes:
      return BytesSize(a) == BytesSize(b) &&
             (BytesSize(a) == 0 || std::memcmp(a.bytes.data, b.bytes.data, BytesSize(a)) == 0);
    case kParamWideString:
      return TextLength(a) == TextLength(b) &&
             (TextLength(a) == 0 || std::memcmp(a.str.text, b.str.text, TextLength(a) * sizeof(WCHAR)) == 0);
    default: return true;
  }
}

// Compares by position, so the same values in another order count as different.
bool SameValues(const ParameterSet& set, const ParamValue* values, int32_t count) {
  if (set.count() != count) return false;
  for (int32_t n = 0; n < count; ++n) {
    if (!SameValue(set.values()[n], values[n])) return false;
  }
  return true;
}

}  // namespace

// Compares the raw item data and takes the first item carrying index. The position found is also
// the place of that item's set in the sets vector.
Status PluginCatalog::FindComboItem(HWND combo, int32_t index, int32_t* item) const {
  const int32_t items = ComboCount(combo);
  for (int32_t n = 0; n < items; ++n) {
    if (ItemData(combo, n) == index) {
      *item = n;
      return kStatusOk;
    }
  }
  *item = kNoEntry;
  return kStatusFailed;
}

// Turns a catalogue index into a position that may index the sets. The entry is checked first, and
// *item is not written when that check fails, so callers start it at kNoEntry.
Status PluginCatalog::ComboItemOf(HWND combo, int32_t index, size_t setCount, int32_t* item) const {
  if (!entry(index) || FindComboItem(combo, index, item) != kStatusOk) return kStatusFailed;
  // The box can hold more items than there are sets: with 3 sets, item 3 is refused.
  if (static_cast<size_t>(*item) >= setCount) {
    *item = kNoEntry;
    return kStatusFailed;
  }
  return kStatusOk;
}

// Builds all n sets aside and moves them over at the end, so a failure leaves sets unchanged. An n
// above the box's item count fails at the first missing item.
Status PluginCatalog::InitComboSets(HWND combo, std::vector<ParameterSet>& sets, int32_t n) const {
  if (n < 0) return kStatusFailed;
  std::vector<ParameterSet> made(static_cast<size_t>(n));
  for (int32_t item = 0; item < n; ++item) {
    const PluginEntry* found = entry(ItemIndex(combo, item));
    if (!found) return kStatusFailed;
    if (made[static_cast<size_t>(item)].CopyFrom(found->StartParams) != kStatusOk) return kStatusOutOfMemory;
  }
  sets = std::move(made);
  return kStatusOk;
}

Status PluginCatalog::StoreComboSets(HWND combo, const std::vector<ParameterSet>& sets) {
  const int32_t items = ComboCount(combo);
  if (static_cast<size_t>(items) > sets.size()) return kStatusFailed;
  // A pass of checks comes first, so an item without an entry fails the call before anything is
  // stored. Running out of memory in the second pass leaves the earlier items stored.
  for (int32_t item = 0; item < items; ++item) {
    if (!entry(ItemIndex(combo, item))) return kStatusFailed;
  }
  for (int32_t item = 0; item < items; ++item) {
    // Assigning keeps the stored values when the copy fails.
    const ParameterSet& set = sets[static_cast<size_t>(item)];
    if (entry(ItemIndex(combo, item))->StartParams.Assign(set.values(), set.count()) != kStatusOk) {
      return kStatusOutOfMemory;
    }
  }
  return kStatusOk;
}

// Moves values from the live plug-in into its item's set; PushComboParams goes the other way.
// *changed turns TRUE only after the set has taken the new values.
Status PluginCatalog::CaptureComboParams(HWND combo, int32_t index, std::vector<ParameterSet>& sets, BOOL* changed) {
  *changed = FALSE;
  int32_t item = kNoEntry;
  if (ComboItemOf(combo, index, sets.size(), &item) != kStatusOk) return kStatusFailed;
  ParamValue* values = nullptr;
  int32_t valueCount = 0;
  if (CurrentPluginValues(entry(index)->instance, &values, &valueCount) != kStatusOk) return kStatusFailed;
  ParameterSet& set = sets[static_cast<size_t>(item)];
  // A difference in limits or flags alone does not refresh the set.
  if (SameValues(set, values, valueCount)) return kStatusOk;
  const Status status = set.Assign(values, valueCount);
  if (status != kStatusOk) return status;
  *changed = TRUE;
  return kStatusOk;
}

Status PluginCatalog::PushComboParams(HWND combo, int32_t index, std::vector<ParameterSet>& sets) {
  int32_t item = kNoEntry;
  if (ComboItemOf(combo, index, sets.size(), &item) != kStatusOk) return kStatusFailed;
  ParameterSet& set = sets[static_cast<size_t>(item)];
  const PluginEntry& found = *entry(index);
  // An empty set has nothing to push, so it is filled from the plug-in instead.
  if (set.empty()) {
    ParamValue* values = nullptr;
    int32_t valueCount = 0;
    if (CurrentPluginValues(found.instance, &values, &valueCount) != kStatusOk) return kStatusFailed;
    return set.Assign(values, valueCount);
  }
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(found.instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;
  const HRESULT hr = settings->SetParams(set.values(), set.count(), TRUE);
  settings->Release();
  return SUCCEEDED(hr) ? kStatusOk : kStatusFailed;
}
