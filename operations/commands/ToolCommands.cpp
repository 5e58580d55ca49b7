/*
 * Switches the plug-in held in the tool, brush, outline and fill slots, and resizes the current
 * brush. A selection command finds the new plug-in by name, lets the old one store its values and
 * close its page through Leave, then installs the new one through Choose. One ToolSelection serves
 * all these commands and works on the shared ToolChoice, whose index and instance for a slot must
 * change together. Tools additionally keep a toolbar button pressed, which follows the category
 * they were chosen under.
 */
#include "operations/commands/ToolCommands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <memory>

#include "operations/commands/CmdArgs.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr int kToolPageParent = 1113;
constexpr int kBrushPageParent = 1027;
constexpr int kFilterPageParent = 1043;

// Outline and fill share the last item; their panels tell them apart.
int PageParentItem(ToolSlots::Slot slot) {
  return slot == ToolSlots::kTool ? kToolPageParent : slot == ToolSlots::kBrush ? kBrushPageParent : kFilterPageParent;
}

// The first button of a tool category; 0 for any other category.
int ButtonBase(uint32_t category) {
  // A button is this base plus the plug-in's ordinal in its category: ordinal 3 among the
  // selection tools is button 10003. Callers treat 0 as having no button and fail.
  switch (category) {
    case kCategoryTool: return 9000;
    case kCategorySelection: return 10000;
    case kCategoryPath: return 11000;
    default: return 0;
  }
}

// The panel lays its children out again around the page.
void ResendClientSize(HWND window) {
  RECT client{};
  if (window && GetClientRect(window, &client)) {
    // The size sent is the one the window already has; only the message is wanted.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
}

class ToolSelection {
 public:
  ToolSelection(PluginCatalog& catalog, ToolSlots& slots) : catalog_(catalog), slots_(slots) {}

  Status SelectTool(uint32_t category, const char* name) {
    int32_t index = -1;
    const Status found = catalog_.FindByName(&index, name, category);
    if (found != kStatusOk) return found;
    ToolChoice& choice = slots_.Choice();
    // The old button is worked out from toolMode, the category the current tool was chosen under,
    // because the new category may have another base.
    if (choice.tool != ToolChoice::kNone && choice.tool != index) {
      int32_t old = 0;
      if (ButtonBase(choice.toolMode) == 0 || catalog_.OrdinalOf(choice.tool, &old, choice.toolMode) != kStatusOk) {
        return kStatusFailed;
      }
      Press(ButtonBase(choice.toolMode) + old, false);
    }
    int32_t position = 0;
    if (ButtonBase(category) == 0 || catalog_.OrdinalOf(index, &position, category) != kStatusOk) {
      return kStatusFailed;
    }
    // Choosing the current tool again only presses its button; its instance, page and values stay
    // untouched.
    if (choice.tool == index) {
      Press(ButtonBase(category) + position, true);
      return kStatusOk;
    }
    // Leave has to come first, since Choose overwrites both the instance and the index it works
    // from.
    Status status = Leave(choice.tool, choice.toolInstance.get());
    if (status == kStatusOk) status = Choose(index, IID_ITool, choice.toolInstance, choice.tool, ToolSlots::kTool);
    // Choose also reports success when it leaves the slot empty, so the instance is tested before
    // the mode and the button follow.
    if (status == kStatusOk && choice.toolInstance) {
      choice.toolMode = category;
      Press(ButtonBase(category) + position, true);
      slots_.ShowTool();
    }
    return status;
  }

  Status SelectBrush(const char* name) {
    int32_t index = -1;
    const Status found = catalog_.FindByName(&index, name, kCategoryBrush);
    if (found != kStatusOk) return found;
    ToolChoice& choice = slots_.Choice();
    // The current brush keeps its page and unsaved values; brushes have no toolbar button to
    // press.
    if (choice.brush == index) return kStatusOk;
    const Status status = Leave(choice.brush, choice.brushInstance.get());
    return status == kStatusOk ? Choose(index, IID_IPixelFilter, choice.brushInstance, choice.brush, ToolSlots::kBrush)
                               : status;
  }

  Status SelectFilter(ToolSlots::Slot slot, const char* name) {
    ToolChoice& choice = slots_.Choice();
    // These references to the slot's index and instance let one path serve outline and fill.
    int32_t& current = slot == ToolSlots::kOutline ? choice.outlineFilter : choice.fillFilter;
    PluginRef<IColorFilter>& held = slot == ToolSlots::kOutline ? choice.outlineInstance : choice.fillInstance;
    Status status = kStatusOk;
    // An empty name clears the slot. The filter stores its values before Reset gives up the
    // instance.
    if (!*name) {
      status = Leave(current, held.get());
      if (status != kStatusOk) return status;
      current = ToolChoice::kNone;
      held.Reset();
    } else {
      int32_t index = -1;
      const uint32_t category = slot == ToolSlots::kOutline ? kCategoryOutline : kCategoryFill;
      const Status found = catalog_.FindByName(&index, name, category);
      if (found != kStatusOk) return found;
      if (index != current) {
        status = Leave(current, held.get());
        if (status == kStatusOk) status = Choose(index, IID_IColorFilter, held, current, slot);
      }
    }
    // Reached after clearing, after a repeated choice and even when Leave or Choose failed; only a
    // failed lookup or a failed clearing returns earlier.
    slots_.RefreshOutlineFill();
    ResendClientSize(slots_.Panel(slot));
    return status;
  }

 private:
  void Press(int button, bool down) {
    SendMessageA(slots_.ToolBar(), TB_PRESSBUTTON, static_cast<WPARAM>(button), MAKELPARAM(down ? 1 : 0, 0));
  }

  // The plug-in left keeps its values in its entry and closes its page.
  Status Leave(int32_t index, IPlugin* plugin) {
    // An empty slot has nothing to store or close, so the first choice goes straight on.
    if (!plugin) return kStatusOk;
    PluginRef<IPluginSettings> settings;
    settings.Adopt(QueryPlugin<IPluginSettings>(plugin, IID_IPluginSettings));
    ParamValue* values = nullptr;
    int32_t count = 0;
    // A failure here stops the callers before Choose, so the old plug-in stays in its slot.
    if (!settings || FAILED(settings->GetParams(&values, &count))) return kStatusFailed;
    PluginEntry* entry = catalog_.entry(index);
    if (entry) {
      // The values are stored before the page is destroyed; if storing fails, the page stays open.
      const Status stored = entry->StartParams.Assign(values, count);
      if (stored != kStatusOk) return stored;
    }
    settings->DestroyPage();
    return kStatusOk;
  }

  // A kept instance that does not answer the slot's interface leaves the slot empty.
  template <typename Interface>
  Status Choose(int32_t index, REFIID iid, PluginRef<Interface>& held, int32_t& current, ToolSlots::Slot slot) {
    PluginEntry* entry = catalog_.entry(index);
    Interface* found = entry && entry->instance ? QueryPlugin<Interface>(entry->instance, iid) : nullptr;
    // Adopted before the test, so the previous instance is replaced whether or not the new one
    // answers.
    held.Adopt(found);
    if (!found) {
      current = ToolChoice::kNone;
      return kStatusOk;
    }
    current = index;
    // The container is a child item of the slot's panel and becomes the parent handed to the new
    // page.
    const HWND container = GetDlgItem(slots_.Panel(slot), PageParentItem(slot));
    found->CreatePage(slots_.PanelSite(slot), container);
    // An entry without stored values leaves the plug-in with those it already has. On failure the
    // slot keeps the new plug-in, though the status reports the error.
    if (entry->StartParams.count() > 0 &&
        FAILED(found->SetParams(entry->StartParams.values(), entry->StartParams.count(), TRUE))) {
      return kStatusFailed;
    }
    // The page is made at its template's size; the container's size moves it to fill it.
    ResendClientSize(container);
    return kStatusOk;
  }

  PluginCatalog& catalog_;
  ToolSlots& slots_;
};

// The current brush's tip grows by the steps, never below one pixel; without
// a brush nothing changes.
Status ChangeBrushSize(CmdContext& context, ToolSlots& slots) {
  // The way back through intptr_t restores the sign, so a step of -5 arrives as -5 and shrinks the
  // brush.
  const auto dx = static_cast<int64_t>(static_cast<intptr_t>(va_arg(*context.call, uintptr_t)));
  const auto dy = static_cast<int64_t>(static_cast<intptr_t>(va_arg(*context.call, uintptr_t)));
  IPixelFilter* brush = slots.Choice().brushInstance.get();
  if (!brush) return kStatusOk;
  SIZE size{};
  if (FAILED(brush->GetSize(&size))) return kStatusFailed;
  // Adding in 64 bits keeps ordinary steps from wrapping before the clamp: width 3 with step -5
  // gives -2 and becomes 1, and a sum above INT32_MAX stops there.
  const SIZE grown{static_cast<int32_t>(std::clamp<int64_t>(size.cx + dx, 1, INT32_MAX)),
                   static_cast<int32_t>(std::clamp<int64_t>(size.cy + dy, 1, INT32_MAX))};
  return SUCCEEDED(brush->SetSize(&grown, TRUE)) ? kStatusOk : kStatusFailed;
}

}  // namespace

void InstallToolCommands(DocCommandProcessor& processor, PluginCatalog& catalog, ToolSlots& slots) {
  // The six handlers share this object and keep it alive; the catalogue and the slots are only
  // referenced and must outlive them.
  auto selection = std::make_shared<ToolSelection>(catalog, slots);
  for (int32_t code = 255; code <= 260; ++code) {
    processor.SetHandler(code, [selection, code](CmdContext& context) -> Status {
      // A record whose text held no quoted name has no argument: nothing changes.
      if (context.args.Count() < 1) return kStatusInvalidArgument;
      const char* name = context.args[0].text.c_str();
      switch (code) {
        case 255: return selection->SelectTool(kCategoryTool, name);
        case 256: return selection->SelectTool(kCategorySelection, name);
        case 257: return selection->SelectTool(kCategoryPath, name);
        case 258: return selection->SelectBrush(name);
        case 259: return selection->SelectFilter(ToolSlots::kOutline, name);
        // Only 260 gets here, as the loop registers no other code.
        default: return selection->SelectFilter(ToolSlots::kFill, name);
      }
    });
  }
  processor.SetHandler(CmdCode::ChangeBrushSize, [&slots](CmdContext& context) { return ChangeBrushSize(context, slots); });
}
