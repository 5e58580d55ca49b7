// One command as the command processor executes and keeps it: a fixed-size
// record copied by value into and out of the history.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCmdArgsSize = 2048;
constexpr int kCmdKeyCount = 4;
constexpr int32_t kCmdAnyKey = -1;

// Codes 0 to 9 are the history operations of CmdRecordList.
enum CmdHistoryCode : int32_t {
  kCmdUndo = 0,
  kCmdDiscardAll = 1,
  kCmdTrim = 2,
  kCmdDiscardRedo = 3,
  kCmdSyncAll = 4,
  kCmdDescribeUndo = 5,
  kCmdDescribeRedo = 6,
  kCmdRedo = 7,
  kCmdCountUndo = 8,
  kCmdCountRedo = 9,
};

constexpr uint32_t kCmdUndone = 0x100000;
// Head and stop marks of each scope level (0 = all documents, 1 = document...).
constexpr uint32_t kCmdHeadMarks[kCmdKeyCount + 1] = {0x10000, 0x100, 0x200, 0x400, 0x800};
constexpr uint32_t kCmdStopMarks[kCmdKeyCount + 1] = {0x20000, 0x1000, 0x2000, 0x4000, 0x8000};
// An undo step opens a group at the all-documents level and at the document level.
constexpr uint32_t kCmdUndoStepMarks = 0x31100;

struct CmdRecord {
  int32_t code;
  int32_t key[kCmdKeyCount];  // most general first; -1 is "any" and ends a pattern
  uint32_t flags;
  uint32_t parameter;
  char args[kCmdArgsSize];  // typed arguments as text, zero-terminated
};
static_assert(sizeof(CmdRecord) == 2076);
static_assert(offsetof(CmdRecord, key) == 4 && offsetof(CmdRecord, flags) == 20 &&
              offsetof(CmdRecord, parameter) == 24 && offsetof(CmdRecord, args) == 28);

struct UndoLimits {
  uint32_t unlimited;
  int32_t levels;
};
