// Texts of the string table, loaded by id into a String.
#include "framework/core/base/String.h"

#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

constexpr int kLoadStep = 256;

}  // namespace

BOOL String::LoadStringFrom(HINSTANCE instance, UINT id) {
  int size = kLoadStep;
  int loaded = LoadStringA(instance, id, GetBuffer(size - 1), size);
  // A text that reached the end of the buffer may have been cut; load it
  // again into a larger one until some room stays free.
  while (size - loaded <= 2) {
    size += kLoadStep;
    loaded = LoadStringA(instance, id, GetBuffer(size - 1), size);
  }
  if (loaded <= 0) {
    Empty();
    return FALSE;
  }
  ReleaseBuffer(loaded);
  return TRUE;
}

BOOL String::LoadString(UINT id) {
  return LoadStringFrom(GetModuleHandleA(nullptr), id);
}
