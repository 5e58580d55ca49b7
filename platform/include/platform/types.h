// Basic types of the platform layer: fixed widths as the system was designed
// for, 32-bit handles, pointer-sized message parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using FLOAT = float;

using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = int32_t;
using ATOM = WORD;
using COLORREF = DWORD;
using LCID = DWORD;

using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = INT*;

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
// The C linkage keeps the function's exported name unmangled, so it can be looked up by its plain
// name.
#define STDAPI extern "C" HRESULT

// A BOOL is a 32-bit integer, so 2 also counts as true but differs from TRUE; test for nonzero
// instead of comparing with TRUE.
constexpr BOOL TRUE = 1;

// The length of a device name in monitor and printer records.
constexpr int CCHDEVICENAME = 32;
constexpr BOOL FALSE = 0;
#ifndef NULL
#define NULL nullptr
#endif

// Counts the terminating zero, so the longest path that fits has 259 bytes.
constexpr DWORD MAX_PATH = 260;
constexpr DWORD INFINITE = 0xFFFFFFFFu;

// A handle is a 32-bit value out of one of the layer's tables. Each kind is a
// distinct type; a kind with a base (every GDI object is an HGDIOBJ) converts
// to its base implicitly and back only by an explicit cast.
template <typename Tag, typename BaseTag = void>
struct PlatformHandle {
  // Zero is the null handle, which is also what default construction and nullptr give.
  uint32_t value = 0;

  constexpr PlatformHandle() = default;
  constexpr PlatformHandle(std::nullptr_t) {}
  constexpr explicit PlatformHandle(uint32_t raw) : value(raw) {}
  // Carries the number over unchecked between any two kinds, so the caller must know that an
  // HGDIOBJ really is a bitmap before writing HBITMAP(object).
  template <typename OtherTag, typename OtherBase>
  constexpr explicit PlatformHandle(PlatformHandle<OtherTag, OtherBase> other) : value(other.value) {}

  // Explicit, so a handle works in a condition but cannot slip into arithmetic or an integer
  // parameter.
  constexpr explicit operator bool() const { return value != 0; }
  constexpr bool operator!() const { return value == 0; }
  constexpr uint32_t raw() const { return value; }

  // The constraint removes this conversion from kinds without a base; otherwise they would offer
  // one to a meaningless handle tagged void.
  constexpr operator PlatformHandle<BaseTag, void>() const
    requires(!std::is_void_v<BaseTag>)
  {
    return PlatformHandle<BaseTag, void>(value);
  }

  friend constexpr bool operator==(PlatformHandle a, PlatformHandle b) { return a.value == b.value; }
  friend constexpr bool operator==(PlatformHandle a, std::nullptr_t) { return a.value == 0; }
  // Orders by the raw number, which lets handles be keys of sorted containers; the order says
  // nothing about the objects.
  friend constexpr auto operator<=>(PlatformHandle a, PlatformHandle b) { return a.value <=> b.value; }
};

template <typename Tag, typename BaseTag>
struct std::hash<PlatformHandle<Tag, BaseTag>> {
  size_t operator()(PlatformHandle<Tag, BaseTag> h) const noexcept { return std::hash<uint32_t>()(h.value); }
};

// The tags are declared without a body because they serve only to make the handle types distinct.
struct HandleTagKernel;
struct HandleTagGdiObject;
using HANDLE = PlatformHandle<HandleTagKernel>;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HGDIOBJ = PlatformHandle<HandleTagGdiObject>;
// Each use declares a fresh tag, so passing an HMENU where an HWND is expected does not compile.
#define PLATFORM_HANDLE(name) \
  struct HandleTag_##name;    \
  using name = PlatformHandle<HandleTag_##name>
#define PLATFORM_GDI_HANDLE(name) \
  struct HandleTag_##name;        \
  using name = PlatformHandle<HandleTag_##name, HandleTagGdiObject>
PLATFORM_HANDLE(HWND);
PLATFORM_HANDLE(HINSTANCE);
PLATFORM_HANDLE(HKEY);
PLATFORM_HANDLE(HDC);
PLATFORM_HANDLE(HMENU);
PLATFORM_HANDLE(HICON);
PLATFORM_HANDLE(HACCEL);
PLATFORM_HANDLE(HRSRC);
PLATFORM_HANDLE(HDWP);
PLATFORM_HANDLE(HHOOK);
PLATFORM_HANDLE(HDROP);
PLATFORM_HANDLE(HIMAGELIST);
PLATFORM_HANDLE(HMONITOR);
PLATFORM_GDI_HANDLE(HBITMAP);
PLATFORM_GDI_HANDLE(HBRUSH);
PLATFORM_GDI_HANDLE(HPEN);
PLATFORM_GDI_HANDLE(HFONT);
PLATFORM_GDI_HANDLE(HRGN);
PLATFORM_GDI_HANDLE(HPALETTE);
#undef PLATFORM_HANDLE
#undef PLATFORM_GDI_HANDLE
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using PHKEY = HKEY*;

// Nonzero, so it tests as true: a check for a null handle does not catch it.
constexpr HANDLE INVALID_HANDLE_VALUE{0xFFFFFFFFu};

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
struct POINTS {
  SHORT x;
  SHORT y;
};
// These records have fixed layouts, so a changed field type or added padding must stop the build.
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16 && sizeof(POINTS) == 4);
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

// Aligned to 4 bytes, while a 64-bit integer may need 8: combine the halves through ULARGE_INTEGER
// rather than casting the pointer.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
static_assert(sizeof(FILETIME) == 8 && sizeof(SYSTEMTIME) == 16);

// The halves line up with QuadPart only in little-endian order. The high half carries the sign: -1
// is LowPart 0xFFFFFFFF with HighPart -1.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};
static_assert(sizeof(LARGE_INTEGER) == 8 && sizeof(ULARGE_INTEGER) == 8);

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops anything above, so a 64-bit message parameter can be passed whole:
// 0x12345678 gives 0x1234.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened before the shift; as a promoted signed int, a value from 0x8000 up
// would be shifted into the sign bit.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// The value passes through an unsigned DWORD, so with 64-bit parameters two words of 0xFFFF give
// 4294967295, not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }
// The cast to SHORT restores the sign: 0xFFF6 becomes -10, where LOWORD alone would give 65526.
// Coordinates can be negative, for instance on a monitor left of the primary one.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }

// Red sits in the lowest byte and the top byte stays zero: RGB(0x12, 0x34, 0x56) is 0x00563412.
// DIB pixels store blue first, so swap red and blue when copying between the two.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
