/*
 * Walks the space-separated fields of a command line and calls Begin, one handler per field, then
 * End; Begin and End run for an empty line too.
 */
#include "framework/core/commands/CmdLineParser.h"

#include "framework/core/base/FrameworkStatus.h"

int32_t CmdLineParser::Begin() { return kStatusNotHandled; }
int32_t CmdLineParser::OnArgument(const String&) { return kStatusNotHandled; }
int32_t CmdLineParser::OnSwitch(const String&) { return kStatusNotHandled; }
int32_t CmdLineParser::End() { return kStatusNotHandled; }

int32_t CmdLineParser::Parse(const char* commandLine) {
  Begin();
  String line(commandLine);
  String field;
  // For app -x file, field 1 reaches OnSwitch as x and field 2 reaches OnArgument as file.
  for (int n = 1; line.GetField(n, ' ', field) && !field.IsEmpty(); ++n) {
    if (field[0] == '-') {
      OnSwitch(field.Mid(1, field.GetLength()));
    } else {
      OnArgument(field);
    }
  }
  End();
  return 0;
}
