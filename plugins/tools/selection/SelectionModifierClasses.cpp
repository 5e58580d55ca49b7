/*
 * Lists the selection modifiers as class-table rows, each tying a class to its CLSID and
 * description.
 */
#include "plugins/tools/selection/SelectionModifierClasses.h"

#include <array>

#include "plugins/tools/selection/Feather.h"
#include "plugins/tools/selection/MorphologyModifiers.h"
#include "plugins/tools/selection/ScaleModifiers.h"
#include "plugins/tools/selection/SelectionModifierIds.h"

namespace {

// The array size is written out: a new modifier needs it raised, and a size above the number of
// rows would leave empty entries.
const std::array<PluginClassEntry, 5> kRows = {{
    CORV_PLUGIN_CLASS(SELContract, CLSID_SELContract, "The contract selection modification plugin"),
    CORV_PLUGIN_CLASS(SELExpand, CLSID_SELExpand, "The expand selection modification plugin"),
    CORV_PLUGIN_CLASS(SELFeather, CLSID_SELFeather, "The feather selection modification plugin"),
    CORV_PLUGIN_CLASS(SELMap, CLSID_SELMap, "The remap selection modification plugin"),
    CORV_PLUGIN_CLASS(SELOpacity, CLSID_SELOpacity, "The change opacity selection modification plugin"),
}};

}  // namespace

// The span points into kRows, which lives as long as the module.
std::span<const PluginClassEntry> SelectionModifierClasses() { return kRows; }
