#include "platform/win32.h"

#include <cstdio>

int main() {
  std::fputs("Corv: the application shell is not built yet; no document windows can open.\n", stderr);
  return 1;
}
