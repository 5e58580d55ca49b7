// Status codes of the imaging layer: 0 is success, low bits 2 an error; the
// ones the framework names already come from it.
#pragma once

#include "framework/core/base/FrameworkStatus.h"

constexpr Status kStatusOk = 0;
constexpr Status kStatusUnsupported = 0x10002;
constexpr Status kStatusInvalidArgument = 0x30002;
// An import or export plug-in failed in a document operation.
constexpr Status kStatusSourceFailed = 0x3e80002;
// The user cancelled the task an operation reports its progress to.
constexpr Status kStatusCancelled = 0x50001;
