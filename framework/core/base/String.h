// The framework's text type: 8-bit characters in a reference-counted buffer
// that copies share until one of them changes.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "framework/core/base/StringHeader.h"
#include "platform/types.h"

class String;
const char* FormatArg(const String& text);
// Everything else reaches the formatter as it is.
template <typename T>
const T& FormatArg(const T& value) {
  return value;
}

class String {
 public:
  String();
  String(const String& other);
  // Null, or a resource-id-like value below 0x10000, gives the empty string.
  String(const char* text);
  String(const WCHAR* wide);
  String(char c, int repeat);
  ~String();

  String& operator=(const String& other);
  String& operator=(const char* text);
  String& operator=(const WCHAR* wide);

  String& operator+=(const String& other);
  String& operator+=(const char* text);
  String& operator+=(char c);

  int GetLength() const { return Header()->length; }
  bool IsEmpty() const { return Header()->length == 0; }
  const char* c_str() const { return m_chars; }
  operator const char*() const { return m_chars; }
  char operator[](int index) const { return m_chars[index]; }

  void Empty();

  char* GetBuffer(int minCapacity);
  // -1 takes the length from the first zero byte.
  void ReleaseBuffer(int length = -1);
  char* GetBufferSetLength(int length);
  void FreeExtra();
  char* LockBuffer();
  void UnlockBuffer();
  void CopyBeforeWrite();

  int FindChar(char c) const;
  int ReverseFindChar(char c) const;
  int FindString(const char* text) const;
  int FindOneOf(const char* set) const;
  int CountChar(char c) const;
  String Mid(int start, int count) const;
  String Left(int count) const;
  String Right(int count) const;
  String SpanExcluding(const char* set) const;
  // Separators between double quotes do not split; answers 1 when field n exists.
  int GetField(int n, char separator, String& field) const;

  // Answers nonzero when the string exists; a missing string leaves the text empty.
  BOOL LoadStringFrom(HINSTANCE instance, UINT id);
  BOOL LoadString(UINT id);

  // Shortening to a width in pixels of a font (the default GUI font for
  // none), measured on the screen; each answers 1 when the text changed.
  // EllipsizeToWidth ends the text with the module's common ellipsis.
  BOOL EllipsizeToWidth(int width, HFONT font);
  BOOL EllipsizeWith(int width, HFONT font, const String& ellipsis);
  // Replaces leading folders of a path by the common ellipsis; a path with
  // no folder to leave out is kept as it is.
  BOOL CompactPath(int width, HFONT font);

  void MakeUpper();
  void MakeLower();
  void TrimRight();
  void TrimLeft();

  // A String argument is passed as its characters, so "%s" may take one.
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    FormatList(format, FormatArg(args)...);
  }
  void FormatV(const char* format, va_list args);

  // Exposed for tests of the sharing rules.
  int32_t GetRefCount() const;
  int32_t GetCapacity() const { return Header()->capacity; }

 private:
  StringHeader* Header() const { return reinterpret_cast<StringHeader*>(m_chars) - 1; }
  bool IsSharedEmpty() const;
  void Release();
  void AssignCopy(const char* text, int length);
  void Append(const char* text, int length);
  void MoveToBlock(int capacity);
  static String Concat(const char* a, int lengthA, const char* b, int lengthB);
  void FormatList(const char* format, ...);

  char* m_chars;
};

inline const char* FormatArg(const String& text) { return text.c_str(); }

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, char b);

bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);

// The one pair of conversions between wide (UTF-16) and 8-bit (UTF-8) text.
// Both answer the count written including the terminator, or 0 when the
// destination is empty or too small (it then holds what fitted, terminated).
int WideToMultiByte(char* destination, const WCHAR* wide, int destinationBytes);
int MultiByteToWide(WCHAR* destination, const char* text, int destinationChars);
