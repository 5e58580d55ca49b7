/*
 * Exercises objects that carry their own reference count and the pointers that manage it. An
 * object starts at zero, each holder adds one, and the release that brings the count back to zero
 * deletes it. The tests keep a raw pointer beside the RefPtr to read the count, which is valid
 * only while some reference is still held.
 */
#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Reports its own destruction through a flag outside the object, so the flag can be read after the
// delete. The flag must outlive the object; tests declare it before the RefPtr, which is then
// destroyed first.
struct Tracked : RefObject {
  explicit Tracked(bool* destroyed) : m_destroyed(destroyed) {}
  ~Tracked() override { *m_destroyed = true; }
  bool* m_destroyed;
};

// Holds another object; releasing the holder releases what it holds.
struct Holder : RefObject {
  RefPtr<RefObject> held;
};

TEST(RefObject, StartsAtZeroAndLastReleaseDeletesThroughMostDerived) {
  bool destroyed = false;
  auto* object = new Tracked(&destroyed);
  EXPECT_EQ(object->GetRefCount(), 0);
  object->AddRef();
  object->AddRef();
  EXPECT_EQ(object->Release(), 1);
  EXPECT_FALSE(destroyed);
  RefObject* base = object;
  // Released through the base type, yet the derived destructor must run to set the flag. Both raw
  // pointers dangle from here on.
  EXPECT_EQ(base->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(RefObject, LockIsReentrant) {
  bool destroyed = false;
  RefPtr<Tracked> object(new Tracked(&destroyed));
  object->Lock();
  // A lock that is not recursive would hang here, as the same thread already holds it. Each Lock
  // needs its own Unlock.
  object->Lock();
  object->Unlock();
  object->Unlock();
}

TEST(RefPtr, ConstructionCopyAndDestruction) {
  bool destroyed = false;
  auto* object = new Tracked(&destroyed);
  {
    RefPtr<Tracked> first(object);
    EXPECT_EQ(object->GetRefCount(), 1);
    {
      RefPtr<Tracked> second(first);
      EXPECT_EQ(second.Get(), object);
      EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    RefPtr<Tracked> empty;
    // Copying an empty pointer must not try to count through null.
    RefPtr<Tracked> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Get(), nullptr);
  }
  EXPECT_TRUE(destroyed);
}

TEST(RefPtr, SetWithTheHeldPointerChangesNothing) {
  bool destroyed = false;
  auto* object = new Tracked(&destroyed);
  RefPtr<Tracked> ptr(object);
  // The pointer holds the only reference, so releasing the old value before adding the new one
  // would delete the object being set.
  EXPECT_EQ(ptr.Set(object), object);
  EXPECT_EQ(object->GetRefCount(), 1);
  ptr = ptr;
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_FALSE(destroyed);
}

TEST(RefPtr, SetReplacesAndReleasesTheOldObject) {
  bool firstGone = false;
  bool secondGone = false;
  RefPtr<Tracked> ptr(new Tracked(&firstGone));
  auto* second = new Tracked(&secondGone);
  EXPECT_EQ(ptr.Set(second), second);
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(second->GetRefCount(), 1);
  ptr.Set(nullptr);
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(ptr.Get(), nullptr);
}

// The new object lives only through the old one: it must survive the swap.
TEST(RefPtr, SetToAnObjectOwnedByTheHeldOne) {
  bool innerGone = false;
  auto* holder = new Holder;
  holder->held.Set(new Tracked(&innerGone));
  RefPtr<RefObject> ptr(holder);
  // The inner object has count 1, held by the holder. Set must raise it to 2 before releasing the
  // holder, whose destruction brings it back to 1. The holder pointer is dangling afterwards.
  ptr.Set(holder->held.Get());
  EXPECT_FALSE(innerGone);
  EXPECT_EQ(ptr->GetRefCount(), 1);
  ptr.Set(nullptr);
  EXPECT_TRUE(innerGone);
}

TEST(RefPtr, AttachTakesAHeldReferenceAndReleasesTheOldObject) {
  bool oldDestroyed = false;
  bool newDestroyed = false;
  RefPtr<Tracked> pointer(new Tracked(&oldDestroyed));
  auto* posted = new Tracked(&newDestroyed);
  posted->AddRef();  // the reference a poster hands over
  // Attach takes over the reference already counted, so the count stays 1. Adding another, as Set
  // does, would leave one that nobody releases.
  pointer.Attach(posted);
  EXPECT_TRUE(oldDestroyed);
  EXPECT_EQ(posted->GetRefCount(), 1);
  pointer.Attach(nullptr);
  EXPECT_TRUE(newDestroyed);
}

TEST(RefPtr, ReferencesTakenAndDroppedOnManyThreads) {
  bool destroyed = false;
  RefPtr<Tracked> shared(new Tracked(&destroyed));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 10000; ++i) {
        RefPtr<Tracked> copy(shared);
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(shared->GetRefCount(), 1);
  EXPECT_FALSE(destroyed);
}

// Starts at 1 for its creator and never deletes itself, so it can live on the stack and its count
// can be read even at zero.
struct FakeInterface {
  int count = 1;
  void AddRef() { ++count; }
  void Release() { --count; }
};

TEST(ComPtrAssign, OwnSlotValueKeepsItsCount) {
  FakeInterface object;
  FakeInterface* slot = &object;
  EXPECT_EQ(ComPtrAssign(&slot, &object), &object);
  EXPECT_EQ(object.count, 1);
  FakeInterface other;
  // The slot gives up its reference to the first object, 1 to 0, and adds one to the other, 1 to
  // 2.
  ComPtrAssign(&slot, &other);
  EXPECT_EQ(object.count, 0);
  EXPECT_EQ(other.count, 2);
  // The type is spelled out because a bare nullptr gives the template no type to deduce.
  ComPtrAssign<FakeInterface>(&slot, nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(other.count, 1);
}

}  // namespace
