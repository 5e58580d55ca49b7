// Process-wide state of the plug-in server: the counts that decide whether
// the library may be unloaded.
#pragma once

#include <cstdint>

namespace ServerState {

void ObjectCreated();
void ObjectDestroyed();
int32_t LiveObjects();

void Lock(bool lock);
int32_t Locks();

}  // namespace ServerState
