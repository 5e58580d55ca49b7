// The executors that hand the working copy to a plug-in: a colour filter
// over the selected frames and layers, a transition across a frame range and
// a selection modifier on the mask. Each run makes its own plug-in instance.
#pragma once

#include "operations/tasks/DocOpThread.h"

class PluginCatalog;

constexpr UINT kDocOpTransition = 2327;
constexpr UINT kDocOpApplyFilter = 2328;
constexpr UINT kDocOpModifySelection = 2329;

void InstallPluginExecutors(DocOpExecutors& executors, PluginCatalog& catalog);
