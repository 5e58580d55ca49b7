// The executors that change the layer stack of an operation's working copy
// and set the layers the windows show afterwards.
#pragma once

#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpMergeLayers = 2331;
constexpr UINT kDocOpChangeLayerName = 2332;
constexpr UINT kDocOpAddLayer = 2338;
constexpr UINT kDocOpDeleteLayer = 2339;
constexpr UINT kDocOpMoveLayerToTop = 2340;
constexpr UINT kDocOpMoveLayerToBottom = 2341;
constexpr UINT kDocOpMoveLayerUp = 2342;
constexpr UINT kDocOpMoveLayerDown = 2343;
constexpr UINT kDocOpSlideLayers = 2349;
constexpr UINT kDocOpChangeLayerAttributes = 2350;
constexpr UINT kDocOpCopyMoveLayers = 2352;

void InstallLayerExecutors(DocOpExecutors& executors);
