// Everything the host and the plug-in server share; both sides include this.
#pragma once

#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/DocumentInfo.h"
#include "pluginhost/contract/DocumentRequests.h"
#include "pluginhost/contract/FilterBlock.h"
#include "pluginhost/contract/HostInfo.h"
#include "pluginhost/contract/MergeCode.h"
#include "pluginhost/contract/ParamValue.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/contract/PluginFileType.h"
#include "pluginhost/contract/PluginInterfaces.h"
#include "pluginhost/contract/PluginNames.h"
