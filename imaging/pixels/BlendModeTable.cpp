/*
 * Looks up the layer blend modes in one constant table, by position, by id or by displayed name.
 * Name lookup builds its candidates with EntryName, so it matches whatever text the string table
 * supplies.
 */
#include "imaging/pixels/BlendModeTable.h"

#include "imaging/pixels/BlendMode.h"

#include <cstring>

#include "framework/core/base/String.h"

namespace {

// A row fewer than kEntries would still compile and leave a zeroed entry, which FindById(0) would
// then find.
constexpr BlendModeEntry kLayerModes[BlendModeTable::kEntries] = {
    {kBlendNormal, 1, 5169},   {kBlendDarken, 1, 5171},    {kBlendLighten, 1, 5172},   {kBlendAdd, 1, 5184},
    {kBlendSubtract, 1, 5185}, {kBlendMultiply, 1, 5170},  {kBlendAnd, 1, 5186},       {kBlendOr, 1, 5187},
    {kBlendXor, 1, 5188},      {kBlendDifference, 1, 5173}, {kBlendScreen, 1, 5177},   {kBlendOverlay, 1, 5179},
    {kBlendHardLight, 1, 5180}, {kBlendSoftLight, 1, 5181}, {kBlendDodge, 1, 5182},    {kBlendBurn, 1, 5183},
};

}  // namespace

Status BlendModeTable::Next(uint32_t& index, BlendModeEntry& entry) {
  if (index >= kEntries) return kStatusFailed;
  // The caller's index is the only cursor: from 0, the sixteenth call copies entry 15 and leaves
  // 16, where the next call fails.
  entry = kLayerModes[index++];
  return kStatusOk;
}

Status BlendModeTable::FindById(uint32_t mode, BlendModeEntry& entry) {
  for (const BlendModeEntry& candidate : kLayerModes) {
    if (candidate.mode == mode) {
      entry = candidate;
      return kStatusOk;
    }
  }
  return kStatusFailed;
}

Status BlendModeTable::FindByName(const char* name, BlendModeEntry& entry) {
  if (!name || !*name) {
    return kStatusFailed;
  }
  String candidateName;
  for (const BlendModeEntry& candidate : kLayerModes) {
    EntryName(candidate, candidateName);
    if (strcmp(candidateName.c_str(), name) == 0) {
      entry = candidate;
      return kStatusOk;
    }
  }
  return kStatusFailed;
}

void BlendModeTable::EntryName(const BlendModeEntry& entry, String& name) {
  name.LoadString(entry.stringId);
  const int lineBreak = name.FindChar('\n');
  // Without a line break the text stays whole; "Darken\nTip" becomes "Darken".
  if (lineBreak >= 0) {
    name = name.Left(lineBreak);
  }
}
