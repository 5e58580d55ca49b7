/*
 * Ties each transition class to its CLSID and a description in one constant table, handed out as a
 * span. The table has static storage, so the span stays valid while the module is loaded.
 */
#include "plugins/tools/transitions/TransitionClasses.h"

#include <array>

#include "plugins/tools/transitions/BlockTransitions.h"
#include "plugins/tools/transitions/MovingTransitions.h"
#include "plugins/tools/transitions/SweepTransitions.h"
#include "plugins/tools/transitions/TransitionIds.h"

namespace {

// The size is written out: a ninth row needs it raised, and a size above the row count would leave
// empty entries at the end.
const std::array<PluginClassEntry, 8> kRows = {{
    CORV_PLUGIN_CLASS(TRNFade, CLSID_TRNFade, "The fade transition filter"),
    CORV_PLUGIN_CLASS(TRNDissolve, CLSID_TRNDissolve, "The dissolve transition plugin"),
    CORV_PLUGIN_CLASS(TRNMosaic, CLSID_TRNMosaic, "The mosaic transition plugin"),
    CORV_PLUGIN_CLASS(TRNClock, CLSID_TRNClock, "The clock transition plugin"),
    CORV_PLUGIN_CLASS(TRNSlats, CLSID_TRNSlats, "The slats transition plugin"),
    CORV_PLUGIN_CLASS(TRNSlide, CLSID_TRNSlide, "The slide in and out transition filter"),
    CORV_PLUGIN_CLASS(TRNWave, CLSID_TRNWave, "The wave in transition filter"),
    CORV_PLUGIN_CLASS(TRNWipe, CLSID_TRNWipe, "The wipe transition plugin"),
}};

}  // namespace

std::span<const PluginClassEntry> TransitionClasses() { return kRows; }
