/*
 * Lists the plugin classes for drawing tools and brush pixel filters in one constant table and
 * hands it out as a span. Each row ties a class name to its id from ToolIds.h and a readable
 * description.
 */
#include "plugins/tools/ToolClasses.h"

#include "plugins/tools/FreehandTools.h"
#include "plugins/tools/LineTool.h"
#include "plugins/tools/PaintTool.h"
#include "plugins/tools/PickTools.h"
#include "plugins/tools/ShapeTools.h"
#include "plugins/tools/ToolIds.h"
#include "plugins/tools/brushes/BrushPlugin.h"
#include "plugins/tools/text/TextTool.h"

namespace {

// A new class needs its id in ToolIds.h and a row here; the span takes its length from the array,
// so there is no count to keep in step.
const PluginClassEntry kRows[] = {
    CORV_PLUGIN_CLASS(BMPDrawPixel, CLSID_BMPDrawPixel, "Bitmap draw pixel tool"),
    CORV_PLUGIN_CLASS(BMPDrawLine, CLSID_BMPDrawLine, "Bitmap draw line tool"),
    CORV_PLUGIN_CLASS(BMPDrawRectangle, CLSID_BMPDrawRectangle, "Bitmap draw rectangle tool"),
    CORV_PLUGIN_CLASS(BMPDrawEllipse, CLSID_BMPDrawEllipse, "Bitmap draw ellipse tool"),
    CORV_PLUGIN_CLASS(BMPPolygonTool, CLSID_BMPPolygonTool, "Bitmap polygon draw tool"),
    CORV_PLUGIN_CLASS(BMPClosedShapeTool, CLSID_BMPClosedShapeTool, "Bitmap closed shape draw tool"),
    CORV_PLUGIN_CLASS(BMPDrawFont, CLSID_BMPDrawFont, "Bitmap font tool"),
    CORV_PLUGIN_CLASS(BMPDrawPaint, CLSID_BMPDrawPaint, "Bitmap draw paint tool"),
    CORV_PLUGIN_CLASS(BMPEyeDropper, CLSID_BMPEyeDropper, "Bitmap eye dropper tool"),
    CORV_PLUGIN_CLASS(BMPZoom, CLSID_BMPZoom, "Bitmap zoom tool"),
    CORV_PLUGIN_CLASS(BMPRoundPF, CLSID_BMPRoundPF, "Round brush pixel filter"),
    CORV_PLUGIN_CLASS(BMPRectanglePF, CLSID_BMPRectanglePF, "Rectangle brush pixel filter"),
};

}  // namespace

// The array has static storage, so the span stays valid for callers that keep it.
std::span<const PluginClassEntry> ToolClasses() { return kRows; }
