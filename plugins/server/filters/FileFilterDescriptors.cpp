/*
 * Holds one constant block for each file filter; CRVImport and FLICImport, for example, pass
 * theirs to the import base class. The values are positional, so one left out shifts all that
 * follow. The last one names the filter for the opposite direction, which ties importers and
 * exporters together.
 */
#include "plugins/server/filters/FileFilterDescriptors.h"

#include "plugins/server/filters/FileFilterIds.h"

// The 8 equals CRVImport::kParamCount, the length of the params_ array that goes to the base with
// this descriptor; change both together.
const ImportDescriptor kCRVImportDescriptor = {kDocKindAll, 126, 125, 124, 8, CLSID_CRVExport};
const ImportDescriptor kBMPImportDescriptor = {kDocKindBitmap, 64, 1, 2, 9, CLSID_BMPExport};
const ImportDescriptor kAVIImportDescriptor = {kDocKindAnimation, 65, 5, 6, 9, CLSID_AVIExport};
const ImportDescriptor kJPGImportDescriptor = {kDocKindBitmap, 67, 13, 14, 10, CLSID_JPGExport};
const ImportDescriptor kGIFImportDescriptor = {kDocKindAll, 66, 9, 10, 13, CLSID_GIFExport};
const ImportDescriptor kPSDImportDescriptor = {kDocKindBitmap, 68, 38, 39, 0, GUID_NULL};
const ImportDescriptor kPNGImportDescriptor = {kDocKindBitmap, 92, 93, 94, 9, CLSID_PNGExport};
// FLICImport passes nullptr for its parameters, in step with the 0 here; GUID_NULL says there is
// no exporter to pair with.
const ImportDescriptor kFLICImportDescriptor = {kDocKindAnimation, 143, 144, 145, 0, GUID_NULL};

// The 8 before the first inner braces equals CRVExport::kParamCount.
const ExportDescriptor kCRVExportDescriptor = {
    kDocKindAll, 123, 122, 121, 151, 2, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x14, 0, 0},
    {8, 4, 0, 0, 0.0, 4, 1, 1.0}, CLSID_CRVImport};
const ExportDescriptor kBMPExportDescriptor = {
    kDocKindBitmap, 69, 3, 4, 145, 2, 9, {0x11, 0x11, 0x11, 0, 0, 0, 0x13, 0x31, 0x17, 0, 0, 0},
    {7, 1, 0, 0, 0.0, 4, 1, 1.0}, CLSID_BMPImport};
const ExportDescriptor kAVIExportDescriptor = {
    kDocKindAnimation, 72, 7, 8, 150, 0, 9, {0, 0x11, 0x11, 0, 0, 0, 0x11, 0x31, 0x11, 0, 0, 0},
    {7, 1, 0, 0, 0.0, 4, 1, 1.0}, CLSID_AVIImport};
const ExportDescriptor kJPGExportDescriptor = {
    kDocKindBitmap, 70, 15, 16, 103, 2, 10, {0, 0, 0, 0, 0, 0, 0, 0x31, 0, 0, 0, 0},
    {7, 1, 0, 0, 0.0, 4, 1, 1.0}, CLSID_JPGImport};
const ExportDescriptor kPNGExportDescriptor = {
    kDocKindBitmap, 95, 96, 97, 149, 2, 9, {0x17, 0x17, 0x17, 0x03, 0, 0, 0, 0x11, 0x35, 0x15, 0, 0},
    {8, 4, 0, 0, 0.0, 4, 1, 1.0}, CLSID_PNGImport};
const ExportDescriptor kGIFExportDescriptor = {
    kDocKindAll, 71, 11, 12, 104, 2, 13, {0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 2, 256, 0, 0.0, 4, 0, 1.0}, CLSID_GIFImport};
