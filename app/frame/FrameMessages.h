// The frame's private messages that no lower layer names already.
#pragma once

#include "platform/types.h"

constexpr UINT MsgStoreCurrentColor = 2384;
constexpr UINT MsgPickCurrentColor = 2385;
// A second instance hands over its command line: wParam its process id,
// lParam its block {u32 n, n bytes ending in 0}. Always answered 1.
constexpr UINT MsgInstanceCmdLine = 2386;
// Answered 1 once the frame is ready for a hand-over, 0 before.
constexpr UINT MsgInstanceQuery = 2387;
// Posted by the frame to itself once a hand-over was answered: lParam a new
// String with the command line, whose files open now.
constexpr UINT MsgHandedOverLine = 2389;
// Finished loads and operations (the first and last of the range).
constexpr UINT MsgOperationFirst = 2305;
constexpr UINT MsgOperationLast = 2376;
