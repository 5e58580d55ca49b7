// The in-process server built for the COM tests: one class with one
// interface beside IUnknown.
#pragma once

#include "platform/com.h"

constexpr CLSID CLSID_TestAdder = {0x6E1A5C30, 0x2B7D, 0x4F19, {0x9A, 0x44, 0x13, 0xC8, 0x5E, 0x02, 0x7B, 0xD1}};
constexpr IID IID_ITestAdder = {0x6E1A5C31, 0x2B7D, 0x4F19, {0x9A, 0x44, 0x13, 0xC8, 0x5E, 0x02, 0x7B, 0xD1}};
constexpr const char* kTestServerFileName = "corv_test_inproc_server.so";
// Written by its DllRegisterServer, removed by its DllUnregisterServer.
constexpr const char* kTestAdderClassKey = "CLSID\\{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1}";
constexpr const char* kTestAdderServerKey = "CLSID\\{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1}\\InprocServer32";

class ITestAdder : public IUnknown {
 public:
  virtual LONG Add(LONG a, LONG b) = 0;
  // GetModuleFileNameA on the handle the server's DllMain received.
  virtual DWORD ServerFileName(LPSTR buffer, DWORD size) = 0;
};
