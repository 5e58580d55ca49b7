#include "app/frame/CommandRanges.h"

#include "app/commands/ColorDepthCommand.h"
#include "app/commands/PluginDialogCommands.h"
#include "app/commands/PluginMenuItems.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

LRESULT CaretCommand(AnimFrame& frame, uint32_t id, uint32_t) { return frame.ForwardToolCommand(id); }

// The layer lists and Repeat submit records for the active document.
LRESULT SiteCommand(AnimFrame& frame, uint32_t id, uint32_t) {
  frame.RunSiteCommand(id);
  return 1;
}

// Item n of a tool list chooses the n-th tool the list counted.
template <int32_t kCode, uint32_t kCategory>
LRESULT SelectTool(AnimFrame& frame, uint32_t, uint32_t n) {
  int32_t index = PluginCatalog::kNoEntry;
  if (NthMenuPlugin(frame.Catalog(), n, kCategory, index) == kStatusOk) {
    SelectPlugin(*frame.Processor(), kCode, frame.Catalog().entry(index)->name);
  }
  return 1;
}

template <uint32_t kWhich>
LRESULT StoreInSwatch(AnimFrame& frame, uint32_t, uint32_t n) {
  frame.StoreColorInSwatch(kWhich, n);
  return 1;
}

template <uint32_t kWhich>
LRESULT TakeFromSwatch(AnimFrame& frame, uint32_t, uint32_t n) {
  frame.TakeColorFromSwatch(kWhich, n);
  return 1;
}

constexpr CommandRange kRanges[] = {
    {9000, 9999, &SelectTool<255, kCategoryTool>},         // draw tools
    {10000, 10999, &SelectTool<256, kCategorySelection>},  // selection tools
    {14327, 14427, &SiteCommand},  // make a layer current
    {14223, 14323, &SiteCommand},  // toggle a layer's visibility
    {14455, 14555, &SiteCommand},  // toggle a layer's exclusivity
    {16000, 16199, &OnFilterMenuItem},  // Effect filters
    {16200, 16399, &OnFilterMenuItem},  // ColorAdjustment filters
    {16400, 16599, &OnFilterMenuItem},  // Deformation filters
    {16600, 16799, &OnFilterMenuItem},  // Render filters
    {16800, 16999, &SiteCommand},  // repeat a recent filter
    {17355, 17455, &OnModifySelectionItem},  // selection modifiers
    {14150, 14156, &OnChangeColorDepth},  // colour depths
    {kCaretCommandFirst, kCaretCommandLast, &CaretCommand},
    {15029, 15038, &StoreInSwatch<0>},
    {15039, 15048, &StoreInSwatch<1>},
    {15049, 15058, &StoreInSwatch<2>},
    {15059, 15068, &TakeFromSwatch<0>},
    {15069, 15078, &TakeFromSwatch<1>},
    {15079, 15088, &TakeFromSwatch<2>},
};

}  // namespace

const CommandRange* FindCommandRange(uint32_t id) {
  for (const CommandRange& range : kRanges) {
    if (id >= range.first && id <= range.last) return &range;
  }
  return nullptr;
}
