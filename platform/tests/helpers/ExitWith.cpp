// A child for the process tests: "exit N" ends with code N, "signal N"
// dies by signal N, "wait" waits until it is killed, "args FILE" writes its
// arguments into FILE, each ended by a zero byte, and exits with 0, and
// "closed FD" exits with 0 when descriptor FD is not open, else 1.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "signal") == 0) {
    signal(std::atoi(argv[2]), SIG_DFL);
    raise(std::atoi(argv[2]));
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "wait") == 0) {
    while (true) pause();
  }
  if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 0; i < argc; ++i) out << argv[i] << '\0';
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "closed") == 0) return fcntl(std::atoi(argv[2]), F_GETFD) == -1 ? 0 : 1;
  return 100;
}
