// Process-wide state of the plug-in server: the counts that decide whether
// the library may be unloaded and the instance handle every resource of the
// server is loaded from.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace ServerState {

void ObjectCreated();
void ObjectDestroyed();
int32_t LiveObjects();

void Lock(bool lock);
int32_t Locks();

HINSTANCE Instance();
void SetInstance(HINSTANCE instance);

}  // namespace ServerState
