// String ids of the main frame's splash texts and boxes.
#pragma once

#include "platform/types.h"

constexpr UINT kTextSplashThreads = 5080;
constexpr UINT kTextSplashInitializing = 5085;
constexpr UINT kTextSplashDocking = 5081;
constexpr UINT kTextSplashToolbars = 5083;
constexpr UINT kTextSplashPages = 5084;
constexpr UINT kTextSwapFailed = 5369;
constexpr UINT kTextNoTimerEngine = 5443;
