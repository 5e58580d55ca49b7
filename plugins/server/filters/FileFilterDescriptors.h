// The constants of the file-filter classes, shared by each filter and its tests.
#pragma once

#include "plugins/server/objects/ExportFilterBase.h"
#include "plugins/server/objects/ImportFilterBase.h"

// The extern matters: a namespace-scope const is otherwise private to its source file.
// FileFilterDescriptors.cpp includes this header, which is what gives its definitions external
// linkage.
extern const ImportDescriptor kCRVImportDescriptor;
extern const ImportDescriptor kBMPImportDescriptor;
extern const ImportDescriptor kAVIImportDescriptor;
extern const ImportDescriptor kJPGImportDescriptor;
extern const ImportDescriptor kGIFImportDescriptor;
extern const ImportDescriptor kPSDImportDescriptor;
extern const ImportDescriptor kPNGImportDescriptor;
extern const ImportDescriptor kFLICImportDescriptor;
// There are two fewer than the import descriptors, as PSD and FLIC have no export filter.
extern const ExportDescriptor kCRVExportDescriptor;
extern const ExportDescriptor kBMPExportDescriptor;
extern const ExportDescriptor kAVIExportDescriptor;
extern const ExportDescriptor kJPGExportDescriptor;
extern const ExportDescriptor kPNGExportDescriptor;
extern const ExportDescriptor kGIFExportDescriptor;
