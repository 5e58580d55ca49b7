// The executors that change the frame sequence of an operation's working
// copy, its delays and names, and set the frames the windows show afterwards.
#pragma once

#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpInsertFrames = 2333;
constexpr UINT kDocOpInsertDuplicateFrames = 2334;
constexpr UINT kDocOpDeleteFrames = 2335;
constexpr UINT kDocOpCopyFrames = 2336;
constexpr UINT kDocOpMoveFrames = 2337;
constexpr UINT kDocOpChangeFrameDelays = 2347;
constexpr UINT kDocOpChangeFrameNames = 2348;
constexpr UINT kDocOpReverseFrameOrder = 2351;

constexpr uint32_t kDelaySet = 274;
constexpr uint32_t kDelayIncrease = 275;
constexpr uint32_t kDelayDecrease = 276;
constexpr uint32_t kDelayScale = 277;

void InstallFrameExecutors(DocOpExecutors& executors);
