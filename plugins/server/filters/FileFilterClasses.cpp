// The class-table rows of the file filters, in table order.
#include "plugins/server/filters/FileFilterClasses.h"

#include <array>

#include "plugins/server/filters/AviExport.h"
#include "plugins/server/filters/AviImport.h"
#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/BmpImport.h"
#include "plugins/server/filters/CrvExport.h"
#include "plugins/server/filters/CrvImport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/FlicImport.h"
#include "plugins/server/filters/GifExport.h"
#include "plugins/server/filters/GifImport.h"
#include "plugins/server/filters/JpgExport.h"
#include "plugins/server/filters/JpgImport.h"
#include "plugins/server/filters/PngExport.h"
#include "plugins/server/filters/PngImport.h"
#include "plugins/server/filters/PsdImport.h"

namespace {

// Each row ties a filter class to its class identifier and a description. The array length is
// written out: a fifteenth row does not compile until the 14 is raised, and a 14 left standing
// after a row is removed would leave a row with no class at the end. PSD and FLIC have an import
// row only, which matches the GUID_NULL in their descriptors.
const std::array<PluginClassEntry, 14> kRows = {{
    CORV_PLUGIN_CLASS(CRVImport, CLSID_CRVImport, "Pavix Corvane import filter"),
    CORV_PLUGIN_CLASS(BMPImport, CLSID_BMPImport, "Bitmap import filter"),
    CORV_PLUGIN_CLASS(AVIImport, CLSID_AVIImport, "AVI import filter"),
    CORV_PLUGIN_CLASS(JPGImport, CLSID_JPGImport, "JPG import filter"),
    CORV_PLUGIN_CLASS(GIFImport, CLSID_GIFImport, "GIF import filter"),
    CORV_PLUGIN_CLASS(PSDImport, CLSID_PSDImport, "Photoshop import filter"),
    CORV_PLUGIN_CLASS(PNGImport, CLSID_PNGImport, "Portable Network Graphics import filter"),
    CORV_PLUGIN_CLASS(FLICImport, CLSID_FLICImport, "FLI/FLC import filter"),
    CORV_PLUGIN_CLASS(CRVExport, CLSID_CRVExport, "Pavix Corvane export filter"),
    CORV_PLUGIN_CLASS(BMPExport, CLSID_BMPExport, "Bitmap export filter"),
    CORV_PLUGIN_CLASS(AVIExport, CLSID_AVIExport, "AVI export filter"),
    CORV_PLUGIN_CLASS(JPGExport, CLSID_JPGExport, "JPG export filter"),
    CORV_PLUGIN_CLASS(GIFExport, CLSID_GIFExport, "GIF export filter"),
    CORV_PLUGIN_CLASS(PNGExport, CLSID_PNGExport, "Portable Network Graphics export filter"),
}};

}  // namespace

// The span looks into kRows and copies nothing. kRows has static storage, so the caller may keep
// the span as long as the program runs, and must not free it.
std::span<const PluginClassEntry> FileFilterClasses() {
  return kRows;
}
