/*
 * Sets a command record's header fields and its first argument slot; later slots are left
 * untouched.
 */
#include "imaging/document/CommandHeader.h"

namespace {

constexpr uint32_t kIssuedCommandFlags = 5;

}  // namespace

void InitCommandHeader(CmdRecord& record) {
  record.code = -1;
  for (int32_t& key : record.key) key = kCmdAnyKey;
  record.flags = kIssuedCommandFlags;
  record.parameter = 0;
  record.args[0] = 0;
}
