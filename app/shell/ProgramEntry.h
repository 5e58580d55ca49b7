// The program's entry: the application object, the stored version and the
// framework's run sequence.
#pragma once

// The process exit code: 0 after a normal run or a hand-over to the running
// instance, the run sequence's non-zero code after a failed start.
int RunProgram();
