// The memory and free-swap panes of the main status bar, filled from the
// swapper's memory report.
#pragma once

#include <cstdint>

class StatusTextMan;

// The program's allocated bytes against the page file's total, then the
// free space of the drive that holds the swap folder (left as it was when
// that cannot be measured).
void ShowMemoryState(StatusTextMan& texts, uint64_t allocated, uint64_t pageFileTotal, const char* swapFolder);
