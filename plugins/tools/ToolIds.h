// The class ids of the drawing tools and brushes.
#pragma once

#include "pluginhost/contract/ContractIds.h"

// Fixes the class ids under which the tools and brush filters are listed in the class table. Each
// is built from one small number, which has to differ from the others here, or two classes would
// share an id.
constexpr CLSID CLSID_BMPDrawPixel = ContractGuid(0x01);
constexpr CLSID CLSID_BMPDrawLine = ContractGuid(0x02);
constexpr CLSID CLSID_BMPDrawFont = ContractGuid(0x11);
constexpr CLSID CLSID_BMPZoom = ContractGuid(0x17);
constexpr CLSID CLSID_BMPDrawRectangle = ContractGuid(0x18);
constexpr CLSID CLSID_BMPDrawEllipse = ContractGuid(0x19);
constexpr CLSID CLSID_BMPDrawPaint = ContractGuid(0x1A);
constexpr CLSID CLSID_BMPClosedShapeTool = ContractGuid(0x22);
constexpr CLSID CLSID_BMPPolygonTool = ContractGuid(0x23);
constexpr CLSID CLSID_BMPEyeDropper = ContractGuid(0x2D);
constexpr CLSID CLSID_BMPRoundPF = ContractGuid(0x05);
constexpr CLSID CLSID_BMPRectanglePF = ContractGuid(0x20);
