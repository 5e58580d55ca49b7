/*
 * Finds an id's row by a linear scan of the table.
 */
#include "app/commands/CommandHandlers.h"

const CommandHandlerRow* FindCommandHandler(uint32_t id) {
  for (const CommandHandlerRow& row : CommandHandlerRows()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}
