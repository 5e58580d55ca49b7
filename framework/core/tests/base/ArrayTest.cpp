/*
 * Checks the growable arrays: when their capacity grows, shrinks or is freed, which index and
 * count pairs are refused, and when ObjPtrArray deletes its elements. Calls that change an array
 * return 0 on success and 0x30002 for a refused argument. Fill stores values equal to their
 * indices, so an element that moved shows by its value.
 */
#include "framework/core/base/Array.h"
#include "framework/core/base/ObjPtrArray.h"

#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this function; the calling test goes on.
void Fill(U32Array& array, int n) {
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(array.Add(static_cast<uint32_t>(i)), 0);
  }
}

TEST(Array, GrowsByItsStepAndKeepsOrder) {
  U32Array array(16, 16);
  EXPECT_EQ(array.GetCapacity(), 16);
  Fill(array, 16);
  // The 17th element no longer fits, so the capacity grows by one step of 16. The old elements
  // from index 3 move up by one.
  EXPECT_EQ(array.InsertAt(100, 3), 0);
  EXPECT_EQ(array.GetCapacity(), 32);
  EXPECT_EQ(array.GetCount(), 17);
  EXPECT_EQ(array.GetAt(2), 2u);
  EXPECT_EQ(array.GetAt(3), 100u);
  EXPECT_EQ(array.GetAt(4), 3u);
  EXPECT_EQ(array.GetAt(16), 15u);
}

TEST(Array, ZeroCapacityAllocatesOnFirstInsert) {
  PtrArray array(0, 4);
  EXPECT_EQ(array.GetCapacity(), 0);
  int value = 0;
  EXPECT_EQ(array.InsertAt(&value, 0), 0);
  EXPECT_EQ(array.GetCapacity(), 4);
  EXPECT_EQ(array.GetAt(0), &value);
  EXPECT_EQ(array.IndexOf(&value), 0);
  EXPECT_EQ(array.IndexOf(nullptr), -1);
  // Items are pointer-sized.
  auto* high = reinterpret_cast<void*>(uintptr_t{0x7FFF12345678});
  array.Add(high);
  EXPECT_EQ(array.GetAt(1), high);
}

TEST(Array, BadIndicesChangeNothing) {
  struct Case {
    int32_t index;
    int32_t n;
    int32_t status;
    int32_t countAfter;
  };
  // Each case starts from five elements. Removing none succeeds even at index 9, while three from
  // index 3 would pass the end and are refused.
  const Case cases[] = {
      {5, 1, 0x30002, 5}, {0, -1, 0x30002, 5}, {-1, 1, 0x30002, 5}, {3, 3, 0x30002, 5},
      {9, 0, 0, 5},       {3, 2, 0, 3},        {0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    U32Array array(8, 8);
    Fill(array, 5);
    EXPECT_EQ(array.RemoveAt(c.index, c.n), c.status) << c.index << "," << c.n;
    EXPECT_EQ(array.GetCount(), c.countAfter) << c.index << "," << c.n;
  }
  U32Array array(8, 8);
  Fill(array, 2);
  EXPECT_EQ(array.InsertAt(7, 3), 0x30002);
  EXPECT_EQ(array.InsertAt(7, -1), 0x30002);
  // An index equal to the count appends; index 3 above would have left a gap.
  EXPECT_EQ(array.InsertAt(7, 2), 0);
  EXPECT_EQ(array.GetAt(2), 7u);
  EXPECT_EQ(array.GetAt(3), 0u);
}

TEST(Array, ShrinksByOneStepBelowHalfFull) {
  U32Array array(32, 16);
  Fill(array, 12);
  // Two elements remain, less than half of 32, so one step of 16 is given back.
  EXPECT_EQ(array.RemoveAt(1, 10), 0);
  EXPECT_EQ(array.GetCapacity(), 16);
  EXPECT_EQ(array.GetAt(0), 0u);
  EXPECT_EQ(array.GetAt(1), 11u);

  U32Array atStep(16, 16);
  Fill(atStep, 10);
  // The capacity does not fall below one step, even when the array is empty.
  atStep.RemoveAt(0, 10);
  EXPECT_EQ(atStep.GetCapacity(), 16);

  U32Array noShrink(32, 16);
  noShrink.SetShrink(false);
  Fill(noShrink, 12);
  noShrink.RemoveAt(0, 12);
  EXPECT_EQ(noShrink.GetCapacity(), 32);
}

TEST(Array, ClearFreesTheBuffer) {
  U32Array array(8, 8);
  Fill(array, 3);
  array.Clear();
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(array.Add(1), 0);
}

struct Counted {
  explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
  virtual ~Counted() { --*m_alive; }
  int* m_alive;
};

TEST(ObjPtrArray, OwningFlagDecidesWhetherElementsAreDeleted) {
  int alive = 0;
  Counted* kept[2];
  {
    ObjPtrArray<Counted> notOwning(4, 4);
    // Arrays own their elements unless told otherwise, so here the test deletes the objects
    // itself.
    notOwning.SetOwning(false);
    kept[0] = new Counted(&alive);
    kept[1] = new Counted(&alive);
    notOwning.Add(kept[0]);
    notOwning.Add(kept[1]);
    notOwning.Clear();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 2);
  delete kept[0];
  delete kept[1];

  ObjPtrArray<Counted> owning(4, 4);
  owning.Add(new Counted(&alive));
  // A null element is accepted, and clearing passes over it.
  owning.Add(nullptr);
  owning.Add(new Counted(&alive));
  owning.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(owning.GetCount(), 0);
  {
    ObjPtrArray<Counted> destroyed(4, 4);
    destroyed.Add(new Counted(&alive));
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
