/*
 * Gives each of the three shape tools its descriptor, its outline and its settings page. ShapeTool
 * runs the drag and calls Outline, which reads the tool's own parameters and passes them to the
 * matching path function. Rotation is handed over negated because the path functions negate it
 * once more, so the shape turns by plus the stored angle.
 */
#include "plugins/tools/ShapeTools.h"

#include "plugins/tools/ShapeToolPage.h"
#include "plugins/tools/ToolParams.h"

// Rectangle

const ToolDescriptor BMPDrawRectangle::kDescriptor = {
    0x300, 3, {45, 46, 0}, 130, {116, 131, 0},
    CursorGroup(113, 113, 144), CursorGroup(114, 126, 133),
    CursorGroup(113, 113, 144), CursorGroup(114, 126, 133),
    2, 0, 6};

// The preview stands upright whatever the rotation.
HRESULT BMPDrawRectangle::Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1,
                                  const ParamValue* params, bool preview) {
  return RoundedRectPath(services, path, p0, p1, preview ? 0.0 : -DoubleOf(params[4]), IntOf(params[5]));
}

ToolPage* BMPDrawRectangle::MakePage(IHostUI* site) { return MakeShapeToolPage(site, kRectanglePageControls); }

// Ellipse

const ToolDescriptor BMPDrawEllipse::kDescriptor = {
    0x300, 3, {47, 48, 0}, 131, {114, 127, 0},
    CursorGroup(115, 115, 145), CursorGroup(116, 132, 139),
    CursorGroup(115, 115, 145), CursorGroup(116, 132, 139),
    2, 0, 5};

HRESULT BMPDrawEllipse::Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1,
                                const ParamValue* params, bool) {
  // The preview flag is ignored, so the panel shows the ellipse at its current rotation.
  return EllipsePath(services, path, p0, p1, -DoubleOf(params[4]));
}

// The page has only a rotation field, which keeps it within the five values this tool owns.
ToolPage* BMPDrawEllipse::MakePage(IHostUI* site) { return MakeShapeToolPage(site, kEllipsePageControls); }

// Polygon

const ToolDescriptor BMPPolygonTool::kDescriptor = {
    0x300, 3, {76, 77, 0}, 126, {143, 144, 0},
    CursorGroup(124, 124, 151), CursorGroup(125, 127, 134),
    CursorGroup(124, 124, 151), CursorGroup(125, 127, 134),
    2, 0, 7};

HRESULT BMPPolygonTool::Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1,
                                const ParamValue* params, bool) {
  // Entry 5 holds the sides and entry 6 the deviation, the same places the page writes them to.
  return PolygonPath(services, path, p0, p1, IntOf(params[5]), DoubleOf(params[6]), -DoubleOf(params[4]));
}

ToolPage* BMPPolygonTool::MakePage(IHostUI* site) { return MakeShapeToolPage(site, kPolygonPageControls); }
