#include "app/commands/CommandHandlers.h"

std::span<const CommandHandlerRow> CommandHandlerRows() { return {}; }
