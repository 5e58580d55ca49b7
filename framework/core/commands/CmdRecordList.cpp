/*
 * Runs undo, redo, discard and count operations over one log shared by all scopes. A pattern's
 * keys decide, through Scope, which records take part and which head and stop flags bound a group;
 * the kCmdUndone flag splits the matching records into undoable and redoable ones, while the order
 * in which they were added stays the same. Hooks such as Undo and DiscardRecord get references
 * into the array, so they must not add or remove records while an operation runs.
 */
#include "framework/core/commands/CmdRecordList.h"

#include <vector>

namespace {

constexpr int32_t kInitialRecords = 100;
constexpr int32_t kRecordGrowBy = 100;

// The number of keys before the first -1: keys 5, 2, -1, -1 give level 2, with head mark 0x200 and
// stop mark 0x2000. Later keys are ignored.
int ScopeLevel(const CmdRecord& pattern) {
  int level = 0;
  while (level < kCmdKeyCount && pattern.key[level] != kCmdAnyKey) {
    ++level;
  }
  return level;
}

struct Scope {
  explicit Scope(const CmdRecord& pattern)
      : pattern(pattern), level(ScopeLevel(pattern)), head(kCmdHeadMarks[level]), stop(kCmdStopMarks[level]) {}

  bool Matches(const CmdRecord& record) const {
    for (int i = 0; i < level; ++i) {
      if (record.key[i] != pattern.key[i]) {
        return false;
      }
    }
    return true;
  }

  const CmdRecord& pattern;
  // level must stay declared before head and stop, whose initializers index the mark tables with
  // it.
  int level;
  uint32_t head;
  uint32_t stop;
};

bool IsUndone(const CmdRecord& record) {
  return (record.flags & kCmdUndone) != 0;
}

}  // namespace

CmdRecordList::CmdRecordList() : m_records(kInitialRecords, kRecordGrowBy) {}

CmdRecordList::~CmdRecordList() = default;

int CmdRecordList::DescribeUndo(CmdRecord&) { return 0; }
int CmdRecordList::DescribeRedo(CmdRecord&) { return 0; }
int CmdRecordList::Undo(CmdRecord&) { return 0; }
int CmdRecordList::Redo(CmdRecord&) { return 0; }
int CmdRecordList::SyncRecord(CmdRecord&) { return 0; }
int CmdRecordList::DiscardRecord(CmdRecord&) { return 0; }

void CmdRecordList::GetUndoLimits(UndoLimits& limits) {
  limits = {1, 0};
}

int CmdRecordList::AddRecord(const CmdRecord& record) {
  return m_records.Append(record);
}

int CmdRecordList::Execute(const CmdRecord& pattern, int, void* extra) {
  const Scope scope(pattern);
  switch (pattern.code) {
    case kCmdUndo:
    case kCmdDescribeUndo:
      UndoGroup(pattern, pattern.code == kCmdDescribeUndo);
      break;
    case kCmdRedo:
      RedoGroup(pattern, false);
      break;
    case kCmdDescribeRedo:
      RedoGroup(pattern, true);
      break;
    case kCmdDiscardAll:
      DiscardWhere(pattern, [](const CmdRecord&, int32_t) { return true; });
      break;
    case kCmdTrim:
      TrimToLimits(pattern);
      break;
    case kCmdDiscardRedo:
      DiscardWhere(pattern, [](const CmdRecord& record, int32_t) { return IsUndone(record); });
      break;
    case kCmdSyncAll:
      for (int32_t i = 0; i < m_records.GetCount(); ++i) {
        if (scope.Matches(m_records[i])) {
          SyncRecord(m_records[i]);
        }
      }
      break;
    case kCmdCountUndo:
    case kCmdCountRedo:
      if (extra) {
        *static_cast<uint32_t*>(extra) = CountGroups(pattern, pattern.code == kCmdCountRedo);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Goes from the newest record back to a head mark, then on from that head to the first stop mark.
// For A (head and stop), B, C (head and stop), D it undoes D and C; if C had only the head mark, B
// and A would follow.
void CmdRecordList::UndoGroup(const CmdRecord& pattern, bool describeOnly) {
  const Scope scope(pattern);
  std::vector<int32_t> undoneHere;
  auto visit = [&](int32_t index) {
    CmdRecord& record = m_records[index];
    if (describeOnly) {
      DescribeUndo(record);
      return;
    }
    Undo(record);
    record.flags |= kCmdUndone;
    undoneHere.push_back(index);
  };
  int32_t headIndex = -1;
  for (int32_t i = m_records.GetCount() - 1; i >= 0; --i) {
    const CmdRecord& record = m_records[i];
    if (!scope.Matches(record) || IsUndone(record)) {
      continue;
    }
    if (record.flags & scope.head) {
      headIndex = i;
      break;
    }
    visit(i);
  }
  for (int32_t i = headIndex; i >= 0; --i) {
    const CmdRecord& record = m_records[i];
    if (!scope.Matches(record) || IsUndone(record)) {
      continue;
    }
    // Read before the visit, since Undo gets the record by reference and may change its flags.
    const bool stop = (record.flags & scope.stop) != 0;
    visit(i);
    if (stop) {
      return;
    }
  }
  // Running out of records after a head was found also counts as a complete group.
  if (headIndex >= 0) {
    return;
  }
  // Without a group to end on, the records undone above are redone, oldest
  // first, so the history is as it was; records undone before stay undone.
  for (auto it = undoneHere.rbegin(); it != undoneHere.rend(); ++it) {
    CmdRecord& record = m_records[*it];
    Redo(record);
    record.flags &= ~kCmdUndone;
  }
}

void CmdRecordList::RedoGroup(const CmdRecord& pattern, bool describeOnly) {
  const Scope scope(pattern);
  bool first = true;
  for (int32_t i = 0; i < m_records.GetCount(); ++i) {
    CmdRecord& record = m_records[i];
    if (!scope.Matches(record) || !IsUndone(record)) {
      continue;
    }
    // The first undone record is taken even if it is a head; the next head begins the following
    // group. With A (head), B, C (head) undone, A and B are redone.
    if (!first && (record.flags & scope.head)) {
      break;
    }
    first = false;
    if (describeOnly) {
      DescribeRedo(record);
    } else {
      Redo(record);
      record.flags &= ~kCmdUndone;
    }
  }
}

uint32_t CmdRecordList::CountGroups(const CmdRecord& pattern, bool undone) const {
  const Scope scope(pattern);
  uint32_t count = 0;
  for (int32_t i = 0; i < m_records.GetCount(); ++i) {
    const CmdRecord& record = m_records[i];
    // Records without the head mark of this scope add nothing to the count.
    if (scope.Matches(record) && IsUndone(record) == undone && (record.flags & scope.head)) {
      ++count;
    }
  }
  return count;
}

void CmdRecordList::TrimToLimits(const CmdRecord& pattern) {
  // Preset to unlimited, so an override that writes nothing keeps every record.
  UndoLimits limits{1, 0};
  GetUndoLimits(limits);
  if (limits.unlimited) {
    return;
  }
  const Scope scope(pattern);
  const int32_t levels = limits.levels > 0 ? limits.levels : 0;
  int64_t groups = 0;
  for (int32_t i = 0; i < m_records.GetCount(); ++i) {
    if (scope.Matches(m_records[i]) && (m_records[i].flags & scope.head)) {
      ++groups;
    }
  }
  if (groups <= levels) {
    return;
  }
  // The newest `levels` groups stay; every matching record older than the
  // first of them goes, including commands recorded before the oldest group.
  int64_t headsToPass = groups - levels;
  int32_t keepFrom = m_records.GetCount();
  for (int32_t i = 0; i < m_records.GetCount(); ++i) {
    // With 5 heads and 2 levels, three heads bring headsToPass to 0 and the fourth becomes
    // keepFrom. The decrement is last in the condition so only matching heads count. With 0 levels
    // no head qualifies and all matching records go.
    if (scope.Matches(m_records[i]) && (m_records[i].flags & scope.head) && headsToPass-- == 0) {
      keepFrom = i;
      break;
    }
  }
  DiscardWhere(pattern, [keepFrom](const CmdRecord&, int32_t index) { return index < keepFrom; });
}

template <typename Filter>
void CmdRecordList::DiscardWhere(const CmdRecord& pattern, Filter filter) {
  const Scope scope(pattern);
  const int32_t count = m_records.GetCount();
  // Records are marked first and removed together, so indices stay steady for the filter and
  // DiscardRecord sees each record while it is still stored.
  std::vector<uint8_t> remove(static_cast<size_t>(count), 0);
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    CmdRecord& record = m_records[i];
    if (scope.Matches(record) && filter(record, i)) {
      DiscardRecord(record);
      remove[static_cast<size_t>(i)] = 1;
      any = true;
    }
  }
  if (any) {
    m_records.RemoveMarked(remove.data());
  }
}
