// Interface and class identifiers of the plug-in contract. All have the form
// {70A386xx-EAC8-11D3-A570-0080296727A1}; only xx differs.
#pragma once

#include <cstdint>

#include "platform/com.h"

constexpr GUID ContractGuid(uint8_t xx) {
  return {0x70A38600u | xx, 0xEAC8, 0x11D3, {0xA5, 0x70, 0x00, 0x80, 0x29, 0x67, 0x27, 0xA1}};
}

constexpr IID IID_IPlugin = ContractGuid(0x01);
constexpr IID IID_IFileFilter = ContractGuid(0x02);
constexpr IID IID_IImportFilter = ContractGuid(0x03);
constexpr IID IID_IExportFilter = ContractGuid(0x04);
constexpr IID IID_IPluginSettings = ContractGuid(0x05);
constexpr IID IID_IImportReader = ContractGuid(0x10);
constexpr IID IID_IExportWriter = ContractGuid(0x11);
constexpr IID IID_ITool = ContractGuid(0x12);
constexpr IID IID_IPixelFilter = ContractGuid(0x13);
constexpr IID IID_IColorFilter = ContractGuid(0x14);
// Reserved: kept at their values, no interface behind them.
constexpr IID IID_Reserved20 = ContractGuid(0x20);
constexpr IID IID_Reserved21 = ContractGuid(0x21);
constexpr IID IID_Reserved22 = ContractGuid(0x22);
constexpr IID IID_Reserved30 = ContractGuid(0x30);
constexpr IID IID_Reserved31 = ContractGuid(0x31);
constexpr IID IID_ITransition = ContractGuid(0x32);
constexpr IID IID_ISelectionFilter = ContractGuid(0x33);

// The four classes the host names directly.
constexpr CLSID CLSID_BMPDrawCF = ContractGuid(0x06);
constexpr CLSID CLSID_BMPMoveCF = ContractGuid(0x1D);
constexpr CLSID CLSID_BMPFlipCF = ContractGuid(0x2B);
constexpr CLSID CLSID_BMPMirrorCF = ContractGuid(0x2E);

constexpr const char* kProgIdBMPDrawCF = "PAVIX.BMPDrawCF";
constexpr const char* kProgIdBMPMoveCF = "PAVIX.BMPMoveCF";
constexpr const char* kProgIdBMPFlipCF = "PAVIX.BMPFlipCF";
constexpr const char* kProgIdBMPMirrorCF = "PAVIX.BMPMirrorCF";
