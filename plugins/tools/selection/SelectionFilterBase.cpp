/*
 * Sets up the shared settings base for a modifier: selection filter category, its descriptor's
 * ids, and one parameter, value_.
 */
#include "plugins/tools/selection/SelectionFilterBase.h"

#include "pluginhost/contract/PluginCategory.h"

SelectionFilterBase::SelectionFilterBase(IUnknown* outer, const SelectionFilterDescriptor& descriptor)
    : SettingsFamilyBase(outer, IID_ISelectionFilter,
                         {kCategorySelectionFilter, descriptor.nameId, descriptor.dialogId, 1}, &value_) {}
