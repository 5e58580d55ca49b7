// The command log and undo history of all documents. The list decides which
// records a history operation touches and in which order; the derived
// command processor says what undoing, redoing or describing one record means.
#pragma once

#include <cstdint>

#include "framework/core/commands/CmdArgFormatter.h"
#include "framework/core/commands/CmdRecord.h"
#include "framework/core/commands/CmdRecordArray.h"

class CmdRecordList : public CmdArgFormatter {
 public:
  CmdRecordList();
  virtual ~CmdRecordList();
  CmdRecordList(const CmdRecordList&) = delete;
  CmdRecordList& operator=(const CmdRecordList&) = delete;

  // Runs the history operation the pattern's code names on the records whose
  // keys match the pattern. extra receives the count for codes 8 and 9.
  // Answers 0 for every code.
  virtual int Execute(const CmdRecord& pattern, int mode, void* extra);
  virtual int DescribeUndo(CmdRecord& record);
  virtual int DescribeRedo(CmdRecord& record);
  virtual int Undo(CmdRecord& record);
  virtual int Redo(CmdRecord& record);
  virtual int SyncRecord(CmdRecord& record);
  virtual int DiscardRecord(CmdRecord& record);
  // The base keeps every group.
  virtual void GetUndoLimits(UndoLimits& limits);

  // The processor keeps a copy of each record it executed: 0, or 0x20002.
  int AddRecord(const CmdRecord& record);
  int32_t GetRecordCount() const { return m_records.GetCount(); }
  const CmdRecord& GetRecord(int32_t index) const { return m_records[index]; }

 private:
  void UndoGroup(const CmdRecord& pattern, bool describeOnly);
  void RedoGroup(const CmdRecord& pattern, bool describeOnly);
  void TrimToLimits(const CmdRecord& pattern);
  uint32_t CountGroups(const CmdRecord& pattern, bool undone) const;
  // Passes the matching records the filter selects to DiscardRecord, oldest
  // first, and removes them.
  template <typename Filter>
  void DiscardWhere(const CmdRecord& pattern, Filter filter);

  CmdRecordArray m_records;
};
