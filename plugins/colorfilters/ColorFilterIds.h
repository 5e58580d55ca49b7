// Class identifiers of the colour filters; the contract names those the host knows.
#pragma once

#include "pluginhost/contract/ContractIds.h"

// COM finds a class by its CLSID, so a number must stay as it is once anything has stored or
// registered it, and no two classes may share one. A new number has to differ from the ones here
// and from those the contract header declares.
constexpr CLSID CLSID_BMPSharpenCF = ContractGuid(0x28);
constexpr CLSID CLSID_BMPSmudgeCF = ContractGuid(0x0E);
constexpr CLSID CLSID_BMPGaussianBlurCF = ContractGuid(0x42);
constexpr CLSID CLSID_BMPEmbossCF = ContractGuid(0x15);
constexpr CLSID CLSID_BMPColorizeCF = ContractGuid(0x27);
constexpr CLSID CLSID_BMPBrConCF = ContractGuid(0x1E);
constexpr CLSID CLSID_BMPGrayScaleCF = ContractGuid(0x1C);
constexpr CLSID CLSID_BMPGammaCF = ContractGuid(0x29);
constexpr CLSID CLSID_BMPDilateCF = ContractGuid(0x24);
constexpr CLSID CLSID_BMPErodeCF = ContractGuid(0x25);
constexpr CLSID CLSID_BMPFadeCF = ContractGuid(0x43);
constexpr CLSID CLSID_BMPInvertCF = ContractGuid(0x44);
constexpr CLSID CLSID_BMPShadowCF = ContractGuid(0x21);
constexpr CLSID CLSID_BMPSizeCF = ContractGuid(0x30);
constexpr CLSID CLSID_BMPRotateCF = ContractGuid(0x2F);
constexpr CLSID CLSID_BMPRippleCF = ContractGuid(0x49);
// The numbers are hexadecimal, so 0x49 to 0x50 is a step from 73 to 80, not to the next value.
constexpr CLSID CLSID_BMPGlassBlockCF = ContractGuid(0x50);
constexpr CLSID CLSID_BMPPinchCF = ContractGuid(0x52);
constexpr CLSID CLSID_BMPCylinderCF = ContractGuid(0x53);
constexpr CLSID CLSID_BMPSpherizeCF = ContractGuid(0x54);
constexpr CLSID CLSID_BMPCircularWavesCF = ContractGuid(0x55);
constexpr CLSID CLSID_BMPSwirlCF = ContractGuid(0x56);
constexpr CLSID CLSID_BMPNoiseCF = ContractGuid(0x37);
constexpr CLSID CLSID_BMPLinearGradCF = ContractGuid(0x1B);
constexpr CLSID CLSID_BMPEllipticalGradCF = ContractGuid(0x34);
