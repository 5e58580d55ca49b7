// Version information: the version resources of this product's modules,
// and the DllGetVersion answer of modules that programs ask by name.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"

// The record a module's DllGetVersion export fills (DLLGETVERSIONPROC).
struct DLLVERSIONINFO {
  DWORD cbSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformID;
};
static_assert(sizeof(DLLVERSIONINFO) == 20);
constexpr DWORD DLLVER_PLATFORM_NT = 0x00000002;
using DLLGETVERSIONPROC = HRESULT(CALLBACK*)(DLLVERSIONINFO* info);

// The fixed part of a version resource, little-endian as stored.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The version resource (id 1) of a module of this product, found where
// LoadLibraryA finds it. The size leaves room for the 8-bit copies that
// VerQueryValueA makes of the texts; 0 when the module or its resource is
// missing.
DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle);
// FALSE when size is below what GetFileVersionInfoSizeA answered.
BOOL GetFileVersionInfoA(LPCSTR file, DWORD handle, DWORD size, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language
// and code page pairs, "\StringFileInfo\<lang><cp>\<name>" a text as UTF-8
// (length with its zero).
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);

namespace platform {

// What a module's DllGetVersion answers: E_POINTER, E_INVALIDARG for a
// wrong cbSize, else S_OK with this version on the NT platform.
HRESULT AnswerDllVersion(DLLVERSIONINFO* info, DWORD major, DWORD minor);

}  // namespace platform
