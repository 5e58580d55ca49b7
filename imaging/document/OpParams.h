// The base of every document operation's parameter record: a reference-counted
// object without fields. A record is written on the UI thread before its
// operation is submitted and read by the operation's thread.
#pragma once

#include "framework/core/base/RefObject.h"

class OpParams : public RefObject {};
