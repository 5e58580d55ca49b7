// Test helper: opens the named mutex given as argument, says on standard
// output whether it is new or existed and whether it was taken, then obeys
// one-word commands from standard input:
//   take     wait up to 2 s for the mutex and answer the wait result
//   release  release it and answer 1 or 0
//   die      end at once, holding whatever it holds
//   exit     close and end normally
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/kernel.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HANDLE mutex = CreateMutexA(nullptr, std::strcmp(argv[2], "own") == 0, argv[1]);
  if (!mutex) return 3;
  std::printf("%s\n", GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "new");
  std::fflush(stdout);
  char command[32];
  while (std::scanf("%31s", command) == 1) {
    if (std::strcmp(command, "take") == 0) {
      std::printf("%u\n", WaitForSingleObject(mutex, 2000));
    } else if (std::strcmp(command, "release") == 0) {
      std::printf("%d\n", ReleaseMutex(mutex) ? 1 : 0);
    } else if (std::strcmp(command, "die") == 0) {
      _exit(9);
    } else {
      break;
    }
    std::fflush(stdout);
  }
  CloseHandle(mutex);
  return 0;
}
