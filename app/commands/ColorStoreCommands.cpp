/*
 * Carries a colour change through the command processor: ExecuteColorStore packs the colour as the
 * command's block, and the handlers installed here unpack it and store it.
 * InstallColorStoreCommands has to run before the first such command for these handlers to receive
 * it.
 */
#include "app/commands/ColorStoreCommands.h"

#include <cstring>

#include "imaging/document/DocData.h"
#include "operations/commands/CmdCalls.h"

Status ExecuteColorStore(DocCommandProcessor& processor, uint32_t command, const ColorValue& color) {
  CmdRecord record = MakeCommand(static_cast<int32_t>(command));
  return processor.Execute(&record, 1, &color, sizeof(color));
}

// The handlers keep references to colors and host, so both must outlive the handlers; code is
// copied because the loop variable ends with each pass.
void InstallColorStoreCommands(DocCommandProcessor& processor, CurrentColors& colors, CurrentColorsHost& host) {
  for (const uint32_t code : {CurrentColors::kCmdOutline, CurrentColors::kCmdFill, CurrentColors::kCmdBackground}) {
    processor.SetHandler(static_cast<int32_t>(code), [&colors, &host, code](CmdContext& context) -> Status {
      if (context.args.Count() < 1 || context.args[0].bytes.size() != sizeof(ColorValue)) {
        return kStatusInvalidArgument;
      }
      ColorValue color;
      std::memcpy(&color, context.args[0].bytes.data(), sizeof(color));
      if (code == CurrentColors::kCmdOutline) {
        colors.StoreOutline(color);
      } else if (code == CurrentColors::kCmdFill) {
        colors.StoreFill(color);
      } else if (DocData* content = host.ActiveContent()) {
        // The picture's colour is written under its lock, as the render reads it.
        content->Lock();
        content->SetBackground(color);
        content->Unlock();
      }
      return kStatusOk;
    });
  }
}
