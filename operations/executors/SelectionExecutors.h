// The executors that change the selection of an operation's working copy:
// whole-image selections, floating pixels, transforms and stored selections.
#pragma once

#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpSelectAll = 2353;
constexpr UINT kDocOpDeselect = 2354;
constexpr UINT kDocOpInvertSelection = 2355;
constexpr UINT kDocOpResizeSelection = 2356;
constexpr UINT kDocOpFeatherSelection = 2357;
constexpr UINT kDocOpFloatSelection = 2359;
constexpr UINT kDocOpDefloatSelection = 2360;
constexpr UINT kDocOpMoveSelection = 2361;
constexpr UINT kDocOpRotateSelection = 2362;
constexpr UINT kDocOpSkewSelection = 2363;
constexpr UINT kDocOpClearSelectionTransforms = 2367;
constexpr UINT kDocOpSaveSelection = 2374;
constexpr UINT kDocOpLoadSelection = 2375;

void InstallSelectionExecutors(DocOpExecutors& executors);
