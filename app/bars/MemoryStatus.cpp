/*
 * Passes the memory figures straight to the status texts, then asks the file system for the swap
 * folder's free bytes.
 */
#include "app/bars/MemoryStatus.h"

#include "framework/core/io/FileSystem.h"
#include "views/status/StatusTextMan.h"

void ShowMemoryState(StatusTextMan& texts, uint64_t allocated, uint64_t pageFileTotal, const char* swapFolder) {
  texts.ShowMemory(allocated, pageFileTotal);
  uint64_t freeBytes = 0;
  if (GetDiskSpace(swapFolder, &freeBytes, nullptr, nullptr)) texts.ShowSwap(freeBytes);
}
