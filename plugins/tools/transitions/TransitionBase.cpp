/*
 * Passes a transition's descriptor and parameter array on to SettingsFamilyBase, adding the
 * transition interface id and category.
 */
#include "plugins/tools/transitions/TransitionBase.h"

#include "pluginhost/contract/PluginCategory.h"

TransitionBase::TransitionBase(IUnknown* outer, const TransitionDescriptor& descriptor, ParamValue* params)
    : SettingsFamilyBase(outer, IID_ITransition,
                         {kCategoryTransition, descriptor.nameId, descriptor.dialogId, descriptor.paramCount}, params) {}
