/*
 * Exercises the platform's COM calls: GUID text, apartment counting, creating and unloading an
 * in-process server, ProgID lookup and task memory. The ComTest fixture writes class keys under
 * HKEY_CLASSES_ROOT in a temporary registry, so that CoCreateInstance can go from a class id to
 * the path of the test server library. Tests then ask the dynamic loader whether that library is
 * still mapped. The unload checks depend on order: an object or server lock has to be given up
 * before CoFreeUnusedLibraries can drop the library. The GUID, apartment and memory tests do
 * without the fixture.
 */
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/tests/helpers/TestInprocServer.h"
#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/registry.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// This id and the next three differ only in their last byte, 0x44 to 0x47. This one is left out of
// the registry on purpose, while CreationErrorsAreAnsweredAsCodes registers the others with paths
// that make creation fail at different stages.
constexpr CLSID CLSID_Unregistered = {0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
constexpr CLSID CLSID_MissingLibrary = {0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x45}};
constexpr CLSID CLSID_NotAServer = {0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x46}};
constexpr CLSID CLSID_NotInServer = {0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x47}};
constexpr const char* kTestAdderProgId = "Corvane.TestAdder.1";

// CORV_BIN_DIR wins when it is set. Otherwise the folder is derived from the running program by
// going up two levels, so /build/tests/com gives /build/bin.
std::string BinFolder() {
  if (const char* bin = std::getenv("CORV_BIN_DIR")) return bin;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

std::string TestServerPath() { return BinFolder() + "/" + kTestServerFileName; }

std::string GuidText(REFGUID guid) {
  WCHAR wide[CHARS_IN_GUID];
  EXPECT_EQ(StringFromGUID2(guid, wide, CHARS_IN_GUID), CHARS_IN_GUID);
  // CHARS_IN_GUID counts the terminating zero, which must stay out of the string: 38 characters of
  // braces, digits and dashes remain. Narrowing loses nothing because GUID text is plain ASCII.
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

// Widens one byte to one UTF-16 unit, which is right only for ASCII text. A UTF-8 name with longer
// sequences would come out wrong.
std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Creates the key with any missing parents and sets its unnamed value. A failed ASSERT returns
// from this helper only, so the calling test runs on with the failure recorded.
void SetDefaultText(const std::string& keyName, const std::string& text) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size of a REG_SZ value includes the terminating zero, hence the added 1.
  ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void RegisterServer(REFCLSID clsid, const std::string& libraryPath) {
  SetDefaultText("CLSID\\" + GuidText(clsid) + "\\InprocServer32", libraryPath);
}

// RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load it. A
// successful probe still takes a reference, and without the dlclose that reference would keep the
// library mapped and spoil later unload checks.
bool IsLoaded(const std::string& libraryPath) {
  void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// Only its address matters: a server that refuses aggregation never calls it.
class OuterStub : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is fixed because the stub lives on the stack and must not be destroyed through
  // Release.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
};

// Every test gets its own registry and an initialised thread.
class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK, not S_FALSE, is required: a thread still initialised by an earlier test makes the
    // setup fail here instead of blurring the results.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    RegisterServer(CLSID_TestAdder, TestServerPath());
    // The two directions are separate keys. ProgIDFromCLSID needs the ProgID under the class, and
    // CLSIDFromProgID needs the CLSID under the ProgID.
    SetDefaultText("CLSID\\" + GuidText(CLSID_TestAdder) + "\\ProgID", kTestAdderProgId);
    SetDefaultText(std::string(kTestAdderProgId) + "\\CLSID", GuidText(CLSID_TestAdder));
  }
  void TearDown() override {
    // Runs while the thread is still in its single-threaded apartment, where an unused library is
    // dropped at once, so that it does not stay mapped into the next test.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // As a member it is built before SetUp writes any key and is destroyed after TearDown has
  // finished.
  TemporaryRegistry registry_;
};

TEST(ComGuidText, RoundTripsThroughBracedText) {
  struct Case {
    GUID guid;
    const char* text;
  };
  const Case cases[] = {
      {GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
      {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
      {IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
      {CLSID_TestAdder, "{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1}"},
      {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
       "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GuidText(c.guid), c.text);

    // StringFromCLSID allocates the text itself, and the caller has to give it back with
    // CoTaskMemFree.
    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(c.guid, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), Wide(c.text));
    CoTaskMemFree(allocated);

    std::u16string lower = Wide(c.text);
    // Lowers only the hex letters A to F. Both spellings must parse to the same GUID, although the
    // formatter writes upper case only.
    for (char16_t& ch : lower) ch = (ch >= u'A' && ch <= u'F') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
    for (const std::u16string& text : {Wide(c.text), lower}) {
      CLSID clsid{};
      IID iid{};
      EXPECT_EQ(CLSIDFromString(text.c_str(), &clsid), S_OK);
      EXPECT_EQ(IIDFromString(text.c_str(), &iid), S_OK);
      EXPECT_TRUE(IsEqualGUID(clsid, c.guid));
      EXPECT_TRUE(iid == c.guid);
    }
  }

  // One character too few must give 0, not shortened text.
  WCHAR shortBuffer[CHARS_IN_GUID - 1];
  EXPECT_EQ(StringFromGUID2(CLSID_TestAdder, shortBuffer, CHARS_IN_GUID - 1), 0);
  // Starts from a real class id, so that the comparison with CLSID_NULL shows that null text
  // succeeds and overwrites the output.
  CLSID clsid = CLSID_TestAdder;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_NULL);
}

TEST(ComGuidText, MalformedTextIsRejected) {
  // Each text departs from the valid form in its own way. Some keep the full 38 characters, such
  // as the one with a dash moved by two places, so a length check alone is not enough. The plus
  // sign would get past a parser built on strtoul, which accepts a sign.
  const char* cases[] = {
      "",
      "{}",
      "6E1A5C30-2B7D-4F19-9A44-13C85E027BD1",
      "{6E1A5C30-2B7D-4F19-9A44-13C85E027BD}",
      "{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1}x",
      "{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1",
      "{6E1A5C3G-2B7D-4F19-9A44-13C85E027BD1}",
      "{6E1A5C30-2B7D-4F19-9A4413-C85E027BD1}",
      "{6E1A5C30 2B7D-4F19-9A44-13C85E027BD1}",
      "(6E1A5C30-2B7D-4F19-9A44-13C85E027BD1)",
      "{+E1A5C30-2B7D-4F19-9A44-13C85E027BD1}",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::u16string wide = Wide(text);
    CLSID clsid = CLSID_TestAdder;
    IID iid = CLSID_TestAdder;
    // The same bad text gets a different code from each parser, so callers cannot test both
    // results against one value.
    EXPECT_EQ(CLSIDFromString(wide.c_str(), &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(IIDFromString(wide.c_str(), &iid), E_INVALIDARG);
    EXPECT_TRUE(clsid == CLSID_TestAdder) << "left alone";
  }
}

TEST(ComApartment, InitialisationIsCountedPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);

  HRESULT otherThread = S_OK;
  LPVOID object = nullptr;
  // An apartment belongs to one thread, so the new thread has none although this one does. The
  // class is not registered by this test either, so the code also shows that initialisation is
  // checked before the class is looked up.
  std::thread([&] {
    otherThread = CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_ALL, IID_IUnknown, &object);
  }).join();
  EXPECT_EQ(otherThread, CO_E_NOTINITIALIZED);

  // Two calls balance the S_OK and the S_FALSE above. The attempt that ended in RPC_E_CHANGED_MODE
  // took no count and must not be balanced.
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  // Asking for the other mode is the proof: with any count left, this would answer
  // RPC_E_CHANGED_MODE.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "fully uninitialised before";
  CoUninitialize();
}

TEST_F(ComTest, ServerIsCreatedAndUnloadedWhenUnused) {
  const std::string path = TestServerPath();
  ITestAdder* adder = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder,
                             reinterpret_cast<void**>(&adder)),
            S_OK);
  ASSERT_NE(adder, nullptr);
  EXPECT_EQ(adder->Add(2, 3), 5);
  EXPECT_TRUE(IsLoaded(path));

  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(path)) << "an object is alive";
  // Zero means that this was the last reference, the condition for the unload that follows.
  EXPECT_EQ(adder->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(path));

  // A server lock keeps it loaded as well.
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestAdder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->LockServer(TRUE);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(path));
  // The lock is undone through the factory pointer, so this has to come before its Release.
  factory->LockServer(FALSE);
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(path));
}

// Outside a single-threaded apartment another thread may still be returning
// out of the library after its last Release, so unloading waits.
TEST_F(ComTest, UnloadWaitsOutsideSingleThreadedApartments) {
  const std::string path = TestServerPath();
  ITestAdder* adder = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder,
                             reinterpret_cast<void**>(&adder)),
            S_OK);
  adder->Release();
  // The new thread never calls CoInitialize, so its request comes from outside a single-threaded
  // apartment even though the fixture's thread is in one.
  std::thread([] { CoFreeUnusedLibraries(); }).join();
  EXPECT_TRUE(IsLoaded(path)) << "the default delay has not passed";

  // An explicit delay is honoured on the apartment thread too. The sleep of 60 ms is by itself
  // longer than the 40 ms delay, so the second call finds the wait over.
  CoFreeUnusedLibrariesEx(40, 0);
  EXPECT_TRUE(IsLoaded(path)) << "unused for less than the delay";
  Sleep(60);
  CoFreeUnusedLibrariesEx(40, 0);
  EXPECT_FALSE(IsLoaded(path));
}

TEST_F(ComTest, ServerFindsItsOwnFileThroughItsModuleHandle) {
  ITestAdder* adder = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder,
                             reinterpret_cast<void**>(&adder)),
            S_OK);
  char path[4096] = {};
  DWORD length = adder->ServerFileName(path, sizeof path);
  // The expected path is made canonical because the bin folder may contain links or relative
  // parts. Building the string from the returned length also checks that the length leaves out the
  // terminating zero.
  EXPECT_EQ(std::string(path, length), std::filesystem::canonical(TestServerPath()).string());
  adder->Release();
}

TEST_F(ComTest, UnloadingWhileAnotherThreadCreatesIsSafe) {
  constexpr int kRounds = 300;
  std::atomic<bool> creating{true};
  std::thread unloader([&] {
    while (creating) CoFreeUnusedLibraries();
  });
  int created = 0;
  for (int i = 0; i < kRounds; ++i) {
    ITestAdder* adder = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder,
                                   reinterpret_cast<void**>(&adder)))) {
      // Add(0, 1) gives 1, so the sum counts rounds in which the server's code really ran. One
      // failed creation leaves it below 300.
      created += adder->Add(0, 1);
      adder->Release();
    }
  }
  // Has to come before the join, or the unloader would loop for ever.
  creating = false;
  unloader.join();
  EXPECT_EQ(created, kRounds);
}

TEST_F(ComTest, CreationErrorsAreAnsweredAsCodes) {
  // The three registrations fail at successive stages: no file to load, a library that loads but
  // lacks the server export, and a real server that does not know the class.
  RegisterServer(CLSID_MissingLibrary, registry_.folder() + "/no-such-server.so");
  RegisterServer(CLSID_NotAServer, BinFolder() + "/libcorvplatform.so");
  RegisterServer(CLSID_NotInServer, TestServerPath());
  OuterStub outer;
  struct Case {
    const char* label;
    CLSID clsid;
    IUnknown* outer;
    DWORD context;
    IID iid;
    HRESULT result;
  };
  // The last case uses a properly registered class. It has only an InprocServer32 key, so a
  // request for a local server finds nothing and is answered as if the class were unknown.
  const Case cases[] = {
      {"unknown class", CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"missing library", CLSID_MissingLibrary, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, CO_E_DLLNOTFOUND},
      {"library without the export", CLSID_NotAServer, nullptr, CLSCTX_ALL, IID_IUnknown, CO_E_ERRORINDLL},
      {"class the server lacks", CLSID_NotInServer, nullptr, CLSCTX_ALL, IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
      {"aggregation", CLSID_TestAdder, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"interface not served", CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, E_NOINTERFACE},
      {"out-of-process only", CLSID_TestAdder, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts as a non-null address so that the check below proves each failure clears the output.
    void* object = &outer;
    EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, c.context, c.iid, &object), c.result);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ComTest, ProgIdsMapToClassesBothWays) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(Wide(kTestAdderProgId).c_str(), &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_TestAdder);
  EXPECT_EQ(CLSIDFromProgID(u"corvane.testadder.1", &clsid), S_OK) << "ProgIDs ignore case";
  EXPECT_EQ(CLSIDFromProgID(u"Corvane.Unknown", &clsid), CO_E_CLASSSTRING);
  // Here the ProgID exists but its class text does not parse. The answer is the same code as for
  // an unknown ProgID.
  SetDefaultText("Corvane.Broken\\CLSID", "not a class");
  EXPECT_EQ(CLSIDFromProgID(u"Corvane.Broken", &clsid), CO_E_CLASSSTRING);

  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestAdder, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), Wide(kTestAdderProgId));
  CoTaskMemFree(progId);
  // progId still holds the freed address at this point, so the null check shows that a failed
  // lookup overwrites it.
  EXPECT_EQ(ProgIDFromCLSID(CLSID_Unregistered, &progId), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(progId, nullptr);
}

TEST(ComTaskMemory, AllocatesGrowsAndFrees) {
  // A request for zero bytes still gives a real block, which has to be freed like any other.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);

  auto* bytes = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(bytes, nullptr);
  std::memcpy(bytes, "abc", 4);
  // The block may move when it grows, so the old pointer is replaced by the result. The contents,
  // including the terminating zero in the fourth byte, must survive.
  bytes = static_cast<char*>(CoTaskMemRealloc(bytes, 4096));
  ASSERT_NE(bytes, nullptr);
  EXPECT_STREQ(bytes, "abc");
  // Shrinking to zero frees the block and returns null, so bytes must not be freed again
  // afterwards.
  EXPECT_EQ(CoTaskMemRealloc(bytes, 0), nullptr);
  CoTaskMemFree(nullptr);
}

}  // namespace
