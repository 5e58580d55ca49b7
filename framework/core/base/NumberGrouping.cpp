/*
 * Holds one process-wide set of grouping choices, replaced whole and without locking.
 */
#include "framework/core/base/NumberGrouping.h"

namespace {
NumberGrouping g_grouping;
}

const NumberGrouping& GetNumberGrouping() { return g_grouping; }

void SetNumberGrouping(const NumberGrouping& grouping) { g_grouping = grouping; }
