// Tests that link the server's classes directly carry its string table in
// the test program; its resources are then found through the program.
#pragma once

#include "platform/kernel.h"
#include "plugins/server/base/ServerState.h"

inline void UseProgramAsServerInstance() {
  ServerState::SetInstance(GetModuleHandleA(nullptr));
}
