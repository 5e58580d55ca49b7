// The draw operation: the tool's shape drawn again with the tool set's own
// instances on every selected frame of the current layer. Each cell gets a
// new buffer holding only the tiles drawn on; the former one stays the
// document's, and the commit exchanges the drawn tiles into it.
#pragma once

#include "operations/tasks/DocOpThread.h"

void InstallDrawExecutor(DocOpExecutors& executors);
