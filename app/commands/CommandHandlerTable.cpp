#include "app/commands/CommandHandlers.h"
#include "app/commands/DocumentCommands.h"

namespace {

constexpr CommandHandlerRow kRows[] = {
    {57603, OnFileSave},
    {57643, OnEditUndo},
    {57644, OnEditRedo},
};

}  // namespace

std::span<const CommandHandlerRow> CommandHandlerRows() { return kRows; }
