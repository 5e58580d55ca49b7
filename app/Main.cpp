#include "platform/win32.h"

#include <cstdio>

int main() {
  if (FAILED(CoInitialize(nullptr))) {
    std::fputs("Corv: the platform layer did not start.\n", stderr);
    return 2;
  }
  std::fputs("Corv: the application shell is not built yet; no document windows can open.\n", stderr);
  CoUninitialize();
  return 1;
}
