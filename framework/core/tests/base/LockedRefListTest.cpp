/*
 * Checks LockedRefList, a list of reference-counted objects that several threads may use at once.
 * The list holds one reference to each entry, and a reader gets its own, so an entry can be
 * removed while it is still being read. Items count themselves in a shared counter, which must be
 * back at 0 at the end.
 */
#include "framework/core/base/LockedRefList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The counter is atomic because the last reference may be dropped on a reader's thread.
struct Item : RefObject {
  Item(std::atomic<int>* alive, int id) : m_alive(alive), m_id(id) { ++*m_alive; }
  ~Item() override { --*m_alive; }
  std::atomic<int>* m_alive;
  int m_id;
};

TEST(LockedRefList, EntriesHoldOneReferenceEach) {
  std::atomic<int> alive = 0;
  {
    LockedRefList list(4, 4);
    auto* item = new Item(&alive, 1);
    EXPECT_EQ(list.Add(item), 0);
    EXPECT_EQ(item->GetRefCount(), 1);
    {
      RefPtr<Item> reader = list.GetAs<Item>(0);
      EXPECT_EQ(reader->m_id, 1);
      EXPECT_EQ(item->GetRefCount(), 2);
      EXPECT_EQ(list.RemoveAt(0), 0);
      // The reader's reference keeps the removed entry alive.
      EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.GetAt(0).Get(), nullptr);
    EXPECT_EQ(list.RemoveAt(0), 0x30002);
    EXPECT_EQ(list.Add(nullptr), 0x30002);

    list.Add(new Item(&alive, 2));
    list.InsertAt(new Item(&alive, 3), 0);
    EXPECT_EQ(list.GetAs<Item>(0)->m_id, 3);
    EXPECT_EQ(list.IndexOf(list.GetAt(1).Get()), 1);
    RefPtr<Item> refused(new Item(&alive, 4));
    // Index 9 is past the end. The refused call must not keep a reference, or the object would
    // never be deleted.
    EXPECT_EQ(list.InsertAt(refused.Get(), 9), 0x30002);
    EXPECT_EQ(refused->GetRefCount(), 1);
  }
  // The list's destructor released what it still held.
  EXPECT_EQ(alive, 0);
}

TEST(LockedRefList, LockIsReentrantAroundAWalk) {
  std::atomic<int> alive = 0;
  LockedRefList list(4, 4);
  list.Add(new Item(&alive, 1));
  // The calls in the loop come from the thread that already holds the lock, so they must not block
  // on it.
  list.Lock();
  int sum = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    sum += list.GetAs<Item>(i)->m_id;
  }
  list.Unlock();
  EXPECT_EQ(sum, 1);
}

TEST(LockedRefList, ReadersAndWritersOnSeveralThreads) {
  std::atomic<int> alive = 0;
  {
    LockedRefList list(4, 4);
    std::atomic<bool> stop = false;
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
      readers.emplace_back([&] {
        while (!stop) {
          // Null whenever the reader arrives while the list is empty, between a removal and the
          // next addition.
          RefPtr<Item> item = list.GetAs<Item>(0);
          if (item) {
            EXPECT_GT(item->m_id, 0);
          }
        }
      });
    }
    for (int i = 1; i <= 2000; ++i) {
      list.Add(new Item(&alive, i));
      list.RemoveAt(0);
    }
    // The readers must be joined before the list goes out of scope, as they use it until they see
    // the flag.
    stop = true;
    for (auto& reader : readers) {
      reader.join();
    }
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
