// Class identifiers, string ids and dialog ids of the transitions.
#pragma once

#include "pluginhost/contract/ContractIds.h"

// COM finds a class by its CLSID, so each number must stay unique and unchanged once clients use
// it; the class table pairs these with the classes.
constexpr CLSID CLSID_TRNFade = ContractGuid(0x13);
constexpr CLSID CLSID_TRNWave = ContractGuid(0x16);
constexpr CLSID CLSID_TRNSlide = ContractGuid(0x1F);
constexpr CLSID CLSID_TRNDissolve = ContractGuid(0x3D);
constexpr CLSID CLSID_TRNMosaic = ContractGuid(0x3E);
constexpr CLSID CLSID_TRNWipe = ContractGuid(0x3F);
constexpr CLSID CLSID_TRNSlats = ContractGuid(0x40);
constexpr CLSID CLSID_TRNClock = ContractGuid(0x41);

namespace TransitionIds {
// A descriptor carries one of these as nameId and a page id from the group below as dialogId:
// Clock uses 139 and 144. They must match the resources.
constexpr uint32_t kFadeName = 40;
constexpr uint32_t kWaveName = 43;
constexpr uint32_t kSlideName = 61;
constexpr uint32_t kDissolveName = 135;
constexpr uint32_t kMosaicName = 136;
constexpr uint32_t kWipeName = 137;
constexpr uint32_t kSlatsName = 138;
constexpr uint32_t kClockName = 139;

constexpr uint32_t kNoSettingsPage = 151;
constexpr uint32_t kWavePage = 110;
constexpr uint32_t kSlidePage = 115;
constexpr uint32_t kDissolvePage = 140;
constexpr uint32_t kMosaicPage = 141;
constexpr uint32_t kWipePage = 142;
constexpr uint32_t kSlatsPage = 143;
constexpr uint32_t kClockPage = 144;
}  // namespace TransitionIds
