/*
 * Builds the table that tells the command processor how a code is run: by the history or a
 * handler, stored or not, with which status for the caller and which typed arguments. The
 * constructor fills it in passes over ranges and lists, and a later pass overrides an earlier one,
 * so exceptions have to follow the ranges they cut into. CommandRow builds the table on its first
 * call and hands out const references into it.
 */
#include "operations/commands/CmdRow.h"

#include <initializer_list>

#include "operations/base/CmdCode.h"

namespace {

using Types = std::initializer_list<CmdArgType>;

constexpr CmdArgType kI32 = kCmdArgInt32;
constexpr CmdArgType kU32 = kCmdArgAddress;  // tag 1 carries addresses at full width
constexpr CmdArgType kOnOff = kCmdArgPassed;
constexpr CmdArgType kText = kCmdArgChars;
constexpr CmdArgType kWord = kCmdArgUInt32;
constexpr CmdArgType kI64 = kCmdArgInt64;
constexpr CmdArgType kReal = kCmdArgDouble;
constexpr CmdArgType kBlock = kCmdArgBytes;

struct CmdTable {
  std::array<CmdRow, CmdCode::Last + 1> rows{};

  CmdRow& Row(int32_t code) { return rows[static_cast<size_t>(code)]; }
  // Appends to the row, so a second call for the same code would extend the first list. All types
  // of a code together must fit kMaxArgs; 181, with five, already fills its row.
  void Typed(int32_t code, Types types, uint16_t blockBytes = 0) {
    CmdRow& row = Row(code);
    for (CmdArgType type : types) {
      row.types[row.argCount] = type;
      // Only a block gets a size: 163 ends with blockBytes[0] = 104, while the four switches of
      // 200 keep 0.
      row.blockBytes[row.argCount] = type == kBlock ? blockBytes : 0;
      ++row.argCount;
    }
  }
  void Range(int32_t first, int32_t last, void (*set)(CmdRow&)) {
    for (int32_t code = first; code <= last; ++code) {
      set(Row(code));
    }
  }

  CmdTable() {
    Range(163, CmdCode::Last, [](CmdRow& row) { row.handled = true; });
    // Has to come after the range above, which would otherwise set these codes back to handled.
    for (int32_t code : {165, 220, 228, 297, 311, 312, 313}) {
      Row(code).handled = false;
    }
    Range(318, 326, [](CmdRow& row) { row.handled = false; });

    for (int32_t code :
         {189, 190, 193, 194, 210, 211, 221, 222, 264, 273, 280, 281, 309, 310, 314, 316, 317, 327, 330}) {
      Row(code).stored = true;
    }
    Range(202, 206, [](CmdRow& row) { row.stored = true; });
    Range(212, 219, [](CmdRow& row) { row.stored = true; });
    Range(255, 263, [](CmdRow& row) { row.stored = true; });
    Range(288, 296, [](CmdRow& row) { row.stored = true; });
    Range(298, 302, [](CmdRow& row) { row.stored = true; });

    // A list of files goes on after a file that failed, and stops on anything worse.
    Row(CmdCode::OpenFile).passesResult = true;
    for (int32_t code : {163, 166, 202, 206, 254, 264, 279, 280, 281, 289, 296, 309, 310, 314, 327}) {
      Row(code).passesResult = true;
    }
    // Without this flag the kStatusUnsupported of codes such as 207 and 208 would reach the caller
    // as kStatusOk.
    Range(203, 209, [](CmdRow& row) { row.passesResult = true; });
    Range(266, 278, [](CmdRow& row) { row.passesResult = true; });
    // The window and view commands tell a caller that found no window, or
    // the wrong kind, that nothing changed.
    for (int32_t code : {170, 171, 178, 179, 180, 182, 183, 184, 186, 187, 188, 265, 303, 308, 315}) {
      Row(code).passesResult = true;
    }
    Range(191, 201, [](CmdRow& row) { row.passesResult = true; });
    Range(282, 284, [](CmdRow& row) { row.passesResult = true; });
    Range(286, 288, [](CmdRow& row) { row.passesResult = true; });

    for (int32_t code : {166, 167, 168, 169, 175, 176, 177, 254, 268, 271, 272, 274, 275, 276, 277, 278, 279, 280,
                         281, 285, 289, 291, 293, 294, 296, 300, 301, 302, 304, 305, 306, 307, 309, 310, 314, 327}) {
      Row(code).handlerReadsCall = true;
    }

    Typed(163, {kBlock}, 104);
    Typed(164, {kText, kU32, kWord});
    for (int32_t code : {178, 179, 180, 182, 183, 184, 185, 186, 187, 195, 196, 197, 198, 199, 219, 303}) {
      Typed(code, {kOnOff});
    }
    Typed(181, {kU32, kU32, kU32, kU32, kWord});
    Typed(188, {kReal});
    Typed(191, {kI32, kI32});
    Typed(192, {kI32, kI32});
    Typed(200, {kOnOff, kOnOff, kOnOff, kOnOff});
    Typed(201, {kOnOff, kOnOff, kOnOff, kOnOff});
    for (int32_t code : {202, 203, 204, 206}) {
      Typed(code, {kWord, kWord, kReal, kReal, kWord});
    }
    Typed(205, {kReal, kReal, kReal, kReal, kWord});
    Typed(221, {kU32});
    Typed(222, {kI64});
    for (int32_t code : {223, 224, 225}) {
      Typed(code, {kI32, kI32, kU32});
    }
    Typed(226, {kU32});
    Range(237, 245, [](CmdRow& row) {
      row.argCount = 1;
      row.types[0] = kU32;
    });
    Typed(253, {kU32, kText});
    Range(255, 260, [](CmdRow& row) {
      row.argCount = 1;
      row.types[0] = kText;
    });
    for (int32_t code : {261, 262, 263}) {
      Typed(code, {kBlock}, 12);
    }
    Typed(264, {kI32});
    Typed(266, {kU32, kU32, kI64});
    Typed(267, {kU32, kU32, kI64, kU32});
    Typed(270, {kU32});
    Typed(308, {kWord});
    Typed(315, {kWord});
    Typed(CmdCode::UndoDraw, {kU32});
    Typed(CmdCode::UndoOperation, {kU32});
  }
};

}  // namespace

// Arguments a handler reads itself and those of tag kCmdArgPassed are not in the record's text.
// 178 has one such switch and answers true; 264, with a single int32, answers false and can run
// again from its text. RunHandler refuses a record that comes without its call when this is true.
bool CmdRow::LosesArguments() const {
  if (handlerReadsCall) {
    return true;
  }
  for (int i = 0; i < argCount; ++i) {
    if (types[i] == kCmdArgPassed) {
      return true;
    }
  }
  return false;
}

// The code indexes the array directly, so the caller checks the range first, as Dispatch does.
const CmdRow& CommandRow(int32_t code) {
  static const CmdTable table;
  return table.rows[static_cast<size_t>(code)];
}
