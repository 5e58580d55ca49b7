/*
 * Runs file searches behind handles. FindFirstFileA collects the matches, hands out the first and
 * stores the search; FindNextFileA continues from it until none is left.
 */
#include "kernel/FindSearch.h"
#include "kernel/KernelHandles.h"

using platform::FindSearch;
using platform::KernelHandles;

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<FindSearch>();
  if (!search->Start(pattern)) return INVALID_HANDLE_VALUE;
  // Cannot fail here: Start returns true when at least one match was stored.
  search->Next(data);
  return KernelHandles::Insert(search);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
  auto search = KernelHandles::Lookup<FindSearch>(handle);
  if (search == nullptr) return FALSE;
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!search->Next(data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // CloseHandle is reached after the handle has resolved to a search.
  if (KernelHandles::Lookup<FindSearch>(handle) == nullptr) return FALSE;
  return CloseHandle(handle);
}
