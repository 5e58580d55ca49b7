// Class identifiers, string ids and dialog ids of the selection modifiers.
#pragma once

#include "pluginhost/contract/ContractIds.h"

// Numbers the selection modifiers: the class table uses the CLSIDs, and each modifier's descriptor
// pairs a name id with a page id.
constexpr CLSID CLSID_SELFeather = ContractGuid(0x3A);
constexpr CLSID CLSID_SELExpand = ContractGuid(0x3B);
constexpr CLSID CLSID_SELContract = ContractGuid(0x3C);
constexpr CLSID CLSID_SELMap = ContractGuid(0x57);
constexpr CLSID CLSID_SELOpacity = ContractGuid(0x58);

namespace SelectionModifierIds {
constexpr uint32_t kFeatherName = 132;
constexpr uint32_t kExpandName = 133;
constexpr uint32_t kContractName = 134;
constexpr uint32_t kMapName = 156;
constexpr uint32_t kOpacityName = 157;

// These become the dialogId of the descriptors, so each must match the template holding the
// control ids its page uses.
constexpr uint32_t kFeatherPage = 137;
constexpr uint32_t kExpandPage = 138;
constexpr uint32_t kContractPage = 139;
constexpr uint32_t kMapPage = 162;
constexpr uint32_t kOpacityPage = 163;
}  // namespace SelectionModifierIds
