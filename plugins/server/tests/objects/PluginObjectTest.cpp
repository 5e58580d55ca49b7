// The plug-in root: reference counting, aggregation and per-object values.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "pluginhost/contract/ContractIds.h"
#include "plugins/server/base/ServerState.h"
#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/BmpImport.h"

namespace {

// Counts finished destructor runs outside the object, since the object itself is gone by the time
// the test looks.
int destroyed = 0;

class SelfReferencing final : public PluginObject {
 public:
  SelfReferencing() : PluginObject(nullptr) {}
  ~SelfReferencing() override {
    // A destructor that takes and drops a reference must not destroy twice.
    Primary()->AddRef();
    Primary()->Release();
    ++destroyed;
  }
};

// Plays the aggregating object. Its count starts at one and reaching zero frees nothing, so it can
// live on the stack and be read after each step.
class CountingOuter : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

TEST(PluginObjectTest, ReleaseToZeroDestroysOnceAndCountsLiveObjects) {
  const int32_t before = ServerState::LiveObjects();
  auto* object = new (std::nothrow) SelfReferencing();
  EXPECT_EQ(ServerState::LiveObjects(), before + 1);
  // A new object already holds one reference, so the count goes 1, 2, 1, 0; after the last Release
  // only counters outside the object can be read.
  EXPECT_EQ(object->Primary()->AddRef(), 2u);
  EXPECT_EQ(object->Primary()->Release(), 1u);
  EXPECT_EQ(object->Primary()->Release(), 0u);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ServerState::LiveObjects(), before);
}

TEST(PluginObjectTest, AnAggregatedObjectsInterfacesReachTheOuterObject) {
  CountingOuter outer;
  auto* inner = new (std::nothrow) BMPImport(&outer);
  IImportReader* reader = nullptr;
  ASSERT_EQ(inner->Primary()->QueryInterface(IID_IImportReader, reinterpret_cast<void**>(&reader)), S_OK);
  // The reader's reference was counted on the outer object, 1 to 2, and its Release takes that
  // back to 1.
  EXPECT_EQ(outer.references, 2u);
  reader->Release();
  EXPECT_EQ(outer.references, 1u);
  void* unknown = nullptr;
  ASSERT_EQ(inner->Primary()->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, inner->Primary());
  EXPECT_EQ(outer.references, 1u);
  // Two references are held on the inner root, one from creation and one from the IUnknown query.
  inner->Primary()->Release();
  inner->Primary()->Release();
}

TEST(PluginObjectTest, ObjectsMadeOnManyThreadsKeepTheirOwnValues) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so each thread writes only its own element and needs no lock.
  std::vector<IExportWriter*> writers(kThreads, nullptr);
  std::vector<ParamValue*> arrays(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    threads.emplace_back([&, n] {
      auto* object = new (std::nothrow) BMPExport(nullptr);
      object->Primary()->QueryInterface(IID_IExportWriter, reinterpret_cast<void**>(&writers[n]));
      // The reference from QueryInterface keeps the object alive once the one from creation is
      // dropped.
      object->Primary()->Release();
      int32_t count = 0;
      writers[n]->GetParams(&arrays[n], &count);
      arrays[n][BMPExport::kParamRle].i.value = n;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < kThreads; ++n) {
    for (int other = 0; other < n; ++other) EXPECT_NE(arrays[n], arrays[other]);
  }
  // Each array outlives the objects made before it.
  for (int n = 0; n < kThreads; ++n) {
    ParamValue* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(writers[n]->GetParams(&values, &count), S_OK);
    // An unchanged address means GetParams hands out the same array again, so the mark n written
    // on the thread is still there.
    EXPECT_EQ(values, arrays[n]);
    EXPECT_EQ(count, BMPExport::kParamCount);
    EXPECT_EQ(values[BMPExport::kParamRle].i.value, n);
    EXPECT_EQ(values[kParamPixelFormat].i.value, 7);
    writers[n]->Release();
  }
}

}  // namespace
