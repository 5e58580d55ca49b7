/*
 * Runs RunProgram and returns its result as the exit code.
 */
#include "app/shell/ProgramEntry.h"

int main() { return RunProgram(); }
