// The class factory and the unload counts, through the real module.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

namespace {

// Loads the module afresh for each test and fetches factories through its exported entry point.
// Each test then reads CanUnloadNow as a probe for live objects and locks: S_OK when none are
// left, S_FALSE while one remains. The caller of Factory owns the returned reference and must
// release it; a failed lookup is recorded and gives null.
class ClassFactoryTest : public ::testing::Test {
 protected:
  IClassFactory* Factory(REFCLSID clsid) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(server_.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }

  // Declared before the library so that it is set up first and destroyed last: the module reads
  // its settings on loading and writes them on unloading, and both must hit the temporary
  // registry.
  TemporaryRegistry registry_;
  ServerLibrary server_;
};

// Stands in as the controlling object of an aggregate. It lives on the stack, so Release only
// counts and deletes nothing.
class OuterUnknown : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

TEST_F(ClassFactoryTest, FindsTheFirstAndTheLastRowAndNothingElse) {
  ASSERT_TRUE(server_.module());
  for (const CLSID& clsid : {CLSID_CRVImport, CLSID_PNGExport}) {
    IClassFactory* factory = Factory(clsid);
    ASSERT_NE(factory, nullptr);
    IPlugin* plugin = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPlugin, reinterpret_cast<void**>(&plugin)), S_OK);
    ASSERT_NE(plugin, nullptr);
    plugin->Release();
    factory->Release();
  }
  CLSID offByOne = CLSID_PNGExport;
  // Flipping one bit in the last byte catches a lookup that compares only part of the CLSID.
  offByOne.Data4[7] ^= 1;
  // A non-null start value proves that the failing call itself writes the null.
  void* ppv = reinterpret_cast<void*>(1);
  EXPECT_EQ(server_.GetClassObject(offByOne, IID_IClassFactory, &ppv), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(ppv, nullptr);
  ppv = reinterpret_cast<void*>(1);
  // The class is known here, so the error is about the interface: a factory is no IPlugin.
  EXPECT_EQ(server_.GetClassObject(CLSID_BMPImport, IID_IPlugin, &ppv), E_NOINTERFACE);
  EXPECT_EQ(ppv, nullptr);
}

TEST_F(ClassFactoryTest, AnswersAWrongInterfaceWithNullAndLeavesNoObject) {
  IClassFactory* factory = Factory(CLSID_BMPImport);
  ASSERT_NE(factory, nullptr);
  // S_OK although the factory is still held, so the next check can only be upset by a leaked
  // plugin object.
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
  void* ppv = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IExportWriter, &ppv), E_NOINTERFACE);
  EXPECT_EQ(ppv, nullptr);
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
  factory->Release();
}

TEST_F(ClassFactoryTest, AcceptsAggregationOnlyForIUnknown) {
  IClassFactory* factory = Factory(CLSID_BMPExport);
  ASSERT_NE(factory, nullptr);
  OuterUnknown outer;
  void* ppv = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IPlugin, &ppv), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(ppv, nullptr);
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
  IUnknown* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  // The aggregated object counts as live until its inner IUnknown is released.
  EXPECT_EQ(server_.CanUnloadNow(), S_FALSE);
  inner->Release();
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
  factory->Release();
}

TEST_F(ClassFactoryTest, LockServerKeepsTheLibraryLoaded) {
  IClassFactory* factory = Factory(CLSID_PNGImport);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(server_.CanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
  // A factory alone is no live object.
  factory->Release();
}

TEST_F(ClassFactoryTest, EveryClassAnswersItsFamilyInterfacesWithOnePointer) {
  const std::vector<IID> imports = {IID_IImportReader, IID_IImportFilter, IID_IFileFilter, IID_IPluginSettings,
                                    IID_IPlugin};
  const std::vector<IID> exports = {IID_IExportWriter, IID_IExportFilter, IID_IFileFilter, IID_IPluginSettings,
                                    IID_IPlugin};
  for (const CLSID* clsid : {&CLSID_CRVImport, &CLSID_BMPImport, &CLSID_PNGImport, &CLSID_CRVExport,
                             &CLSID_BMPExport, &CLSID_PNGExport}) {
    const bool isImport = *clsid == CLSID_CRVImport || *clsid == CLSID_BMPImport || *clsid == CLSID_PNGImport;
    IUnknown* object = nullptr;
    IClassFactory* factory = Factory(*clsid);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();
    void* first = nullptr;
    for (const IID& iid : isImport ? imports : exports) {
      void* answer = nullptr;
      ASSERT_EQ(object->QueryInterface(iid, &answer), S_OK);
      // The first answer sets the pointer that the other interfaces of the family must repeat, so
      // they have to lie on one inheritance chain.
      if (!first) first = answer;
      EXPECT_EQ(answer, first);
      // Each successful QueryInterface added a reference; one left over would turn the final
      // CanUnloadNow into S_FALSE.
      static_cast<IUnknown*>(answer)->Release();
    }
    void* other = reinterpret_cast<void*>(1);
    // The opposite family's interface must be refused.
    EXPECT_EQ(object->QueryInterface(isImport ? IID_IExportWriter : IID_IImportReader, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    object->Release();
  }
  EXPECT_EQ(server_.CanUnloadNow(), S_OK);
}

}  // namespace
