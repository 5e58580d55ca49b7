// Class identifiers of the file filters.
#pragma once

#include "pluginhost/contract/ContractIds.h"

// The number passed to ContractGuid is all that tells these identifiers apart, so a new class
// needs one not used below.
constexpr CLSID CLSID_BMPImport = ContractGuid(0x00);
constexpr CLSID CLSID_AVIImport = ContractGuid(0x03);
constexpr CLSID CLSID_JPGImport = ContractGuid(0x08);
constexpr CLSID CLSID_GIFImport = ContractGuid(0x09);
constexpr CLSID CLSID_PSDImport = ContractGuid(0x12);
constexpr CLSID CLSID_PNGImport = ContractGuid(0x32);
constexpr CLSID CLSID_CRVImport = ContractGuid(0x38);
constexpr CLSID CLSID_FLICImport = ContractGuid(0x45);
// No fixed step leads from importer to exporter (BMP 0x00 and 0x0A, PNG 0x32 and 0x33); the
// descriptors hold the pairing.
constexpr CLSID CLSID_BMPExport = ContractGuid(0x0A);
constexpr CLSID CLSID_AVIExport = ContractGuid(0x0B);
constexpr CLSID CLSID_JPGExport = ContractGuid(0x0C);
constexpr CLSID CLSID_GIFExport = ContractGuid(0x0D);
constexpr CLSID CLSID_PNGExport = ContractGuid(0x33);
constexpr CLSID CLSID_CRVExport = ContractGuid(0x39);
