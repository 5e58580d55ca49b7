/*
 * Keeps text in heap blocks with a StringHeader directly in front of the characters, so that
 * copying a String can be a mere count increment. m_chars is never null: it points into a counted
 * block, a locked block or the static empty block. Code that changes text first makes sure the
 * block is not shared, through CopyBeforeWrite, GetBuffer or the count tests in AssignCopy and
 * Append. Direct writers call GetBuffer, fill it, then call ReleaseBuffer so that length and
 * terminator match the text again.
 */
#include "framework/core/base/String.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <new>

#include "framework/core/base/FormatText.h"
#include "framework/core/base/Memory.h"

namespace {

// Below 2, so a locked block passes the tests for an unshared one and is written in place; below
// 0, so copying duplicates its characters instead of counting up.
constexpr int32_t kLockedCount = -1;

// Every empty String that owns no buffer points here. Its count is -1, so it
// is never shared by count and never freed.
struct SharedEmptyBlock {
  // The characters must follow the header without a gap, because Header() finds it by stepping
  // back one StringHeader from m_chars.
  StringHeader header{kLockedCount, 0, 0};
  char text[4] = {};
};
SharedEmptyBlock g_emptyBlock;

std::atomic_ref<int32_t> Count(StringHeader* header) { return std::atomic_ref<int32_t>(header->refCount); }

int32_t LoadCount(StringHeader* header) { return Count(header).load(std::memory_order_acquire); }

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// A block of exactly the asked capacity with count 1; 0 gives the empty block.
char* AllocBlock(int capacity, int length) {
  if (capacity <= 0) {
    return g_emptyBlock.text;
  }
  // The extra byte holds the terminator, which capacity leaves out: capacity 3 asks for 12 + 3 + 1
  // = 16 bytes.
  auto* header = static_cast<StringHeader*>(MemNew(sizeof(StringHeader) + static_cast<size_t>(capacity) + 1));
  if (!header) {
    throw std::bad_alloc();
  }
  header->refCount = 1;
  header->length = length;
  header->capacity = capacity;
  header->Chars()[length] = '\0';
  return header->Chars();
}

int WideLength(const WCHAR* wide) {
  int length = 0;
  while (wide[length]) {
    ++length;
  }
  return length;
}

}  // namespace

String::String() : m_chars(g_emptyBlock.text) {}

String::String(const String& other) : m_chars(g_emptyBlock.text) {
  StringHeader* header = other.Header();
  // A locked source and the empty block both count -1. The first has its characters duplicated,
  // since its owner may still write to them; for the second, AssignCopy sees length 0 and does
  // nothing.
  if (LoadCount(header) >= 0) {
    Count(header).fetch_add(1, std::memory_order_relaxed);
    m_chars = other.m_chars;
  } else {
    AssignCopy(other.m_chars, header->length);
  }
}

String::String(const char* text) : m_chars(g_emptyBlock.text) {
  if (reinterpret_cast<uintptr_t>(text) >= 0x10000) {
    AssignCopy(text, TextLength(text));
  }
}

String::String(const WCHAR* wide) : m_chars(g_emptyBlock.text) { *this = wide; }

String::String(char c, int repeat) : m_chars(g_emptyBlock.text) {
  if (repeat > 0) {
    m_chars = AllocBlock(repeat, repeat);
    std::memset(m_chars, c, static_cast<size_t>(repeat));
  }
}

String::~String() { Release(); }

bool String::IsSharedEmpty() const { return m_chars == g_emptyBlock.text; }

int32_t String::GetRefCount() const { return LoadCount(Header()); }

void String::Release() {
  if (IsSharedEmpty()) {
    return;
  }
  StringHeader* header = Header();
  // A locked block goes from -1 to -2 and so is freed as well. Acquire-release order makes writes
  // done through other owners visible before the block is freed.
  if (Count(header).fetch_sub(1, std::memory_order_acq_rel) - 1 < 1) {
    MemFree(header);
  }
  m_chars = g_emptyBlock.text;
}

void String::Empty() {
  // A locked buffer is kept and only cut to length 0, so the pointer LockBuffer gave out stays
  // valid.
  if (!IsSharedEmpty() && LoadCount(Header()) == kLockedCount) {
    Header()->length = 0;
    m_chars[0] = '\0';
    return;
  }
  Release();
}

// Copies into the own buffer when it is not shared and big enough, otherwise
// into a new block of exactly the length. The text may lie in the old buffer.
void String::AssignCopy(const char* text, int length) {
  StringHeader* header = Header();
  // The empty block has capacity 0, so a non-empty text goes on to a new block, while an empty one
  // ends here with nothing written to the static block.
  if (LoadCount(header) < 2 && length <= header->capacity) {
    if (!IsSharedEmpty()) {
      std::memmove(m_chars, text, static_cast<size_t>(length));
      header->length = length;
      m_chars[length] = '\0';
    }
    return;
  }
  char* block = AllocBlock(length, length);
  std::memcpy(block, text, static_cast<size_t>(length));
  Release();
  m_chars = block;
}

String& String::operator=(const String& other) {
  if (m_chars == other.m_chars) {
    return *this;
  }
  // A locked target takes the characters into its own buffer when they fit, instead of pointing at
  // the other block.
  if (!IsSharedEmpty() && LoadCount(Header()) == kLockedCount) {
    AssignCopy(other.m_chars, other.GetLength());
  } else if (LoadCount(other.Header()) >= 0) {
    Count(other.Header()).fetch_add(1, std::memory_order_relaxed);
    Release();
    m_chars = other.m_chars;
  } else {
    AssignCopy(other.m_chars, other.GetLength());
  }
  return *this;
}

String& String::operator=(const char* text) {
  AssignCopy(text ? text : "", TextLength(text));
  return *this;
}

String& String::operator=(const WCHAR* wide) {
  int wideLength = wide ? WideLength(wide) : 0;
  if (wideLength == 0) {
    AssignCopy("", 0);
    return *this;
  }
  // One UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair,
  // two units, becomes four).
  String converted;
  // Room for the worst case, which FreeExtra later cuts to the real size. Four units ask for 12
  // characters; if they are plain ASCII, written is 5 and the length becomes 4.
  char* buffer = converted.GetBuffer(3 * wideLength);
  int written = WideToMultiByte(buffer, wide, 3 * wideLength + 1);
  converted.ReleaseBuffer(written > 0 ? written - 1 : 0);
  converted.FreeExtra();
  return *this = converted;
}

void String::Append(const char* text, int length) {
  if (length <= 0) {
    return;
  }
  StringHeader* header = Header();
  int oldLength = header->length;
  // Length 3 plus 2 needs capacity 5 to stay in place. Otherwise the new block has exactly the new
  // length, so the next append copies again unless GetBuffer reserved room.
  if (LoadCount(header) < 2 && oldLength + length <= header->capacity && !IsSharedEmpty()) {
    std::memcpy(m_chars + oldLength, text, static_cast<size_t>(length));
    header->length = oldLength + length;
    m_chars[oldLength + length] = '\0';
    return;
  }
  char* block = AllocBlock(oldLength + length, oldLength + length);
  std::memcpy(block, m_chars, static_cast<size_t>(oldLength));
  std::memcpy(block + oldLength, text, static_cast<size_t>(length));
  // Released last, since text may point into the old block, as in s += s.
  Release();
  m_chars = block;
}

String& String::operator+=(const String& other) {
  Append(other.m_chars, other.GetLength());
  return *this;
}

String& String::operator+=(const char* text) {
  Append(text, TextLength(text));
  return *this;
}

String& String::operator+=(char c) {
  Append(&c, 1);
  return *this;
}

String String::Concat(const char* a, int lengthA, const char* b, int lengthB) {
  String result;
  result.m_chars = AllocBlock(lengthA + lengthB, lengthA + lengthB);
  if (lengthA > 0) {
    std::memcpy(result.m_chars, a, static_cast<size_t>(lengthA));
  }
  if (lengthB > 0) {
    std::memcpy(result.m_chars + lengthA, b, static_cast<size_t>(lengthB));
  }
  return result;
}

// When a has a counted block, String(a) shares it, so Append finds a count above 1 and builds a
// new block; a keeps its text.
String operator+(const String& a, const String& b) { return String(a) += b; }
String operator+(const String& a, const char* b) { return String(a) += b; }
String operator+(const char* a, const String& b) { return String(a) += b; }
String operator+(const String& a, char b) { return String(a) += b; }

bool operator==(const String& a, const String& b) {
  return a.GetLength() == b.GetLength() && std::memcmp(a.c_str(), b.c_str(), static_cast<size_t>(a.GetLength())) == 0;
}
bool operator==(const String& a, const char* b) { return std::strcmp(a.c_str(), b ? b : "") == 0; }

// Moves the text into a private block of the given capacity (at least the length).
void String::MoveToBlock(int capacity) {
  int length = GetLength();
  char* block = AllocBlock(capacity < length ? length : capacity, length);
  std::memcpy(block, m_chars, static_cast<size_t>(length));
  Release();
  m_chars = block;
}

char* String::GetBuffer(int minCapacity) {
  StringHeader* header = Header();
  // An unshared or locked block that is large enough is handed out as it is. The stored length
  // stays the old one until ReleaseBuffer, so GetLength is out of step while the caller writes.
  if (LoadCount(header) < 2 && minCapacity <= header->capacity) {
    return m_chars;
  }
  MoveToBlock(minCapacity);
  return m_chars;
}

void String::ReleaseBuffer(int length) {
  CopyBeforeWrite();
  if (IsSharedEmpty()) {
    return;
  }
  StringHeader* header = Header();
  if (length < 0) {
    // Bounded by the capacity, so the search ends inside the block even when the caller wrote no
    // terminator.
    length = static_cast<int>(strnlen(m_chars, static_cast<size_t>(header->capacity)));
  } else if (length > header->capacity) {
    length = header->capacity;
  }
  header->length = length;
  m_chars[length] = '\0';
}

// Fixes the length before the text is written: characters past the old length hold nothing defined
// until the caller fills them.
char* String::GetBufferSetLength(int length) {
  GetBuffer(length);
  if (!IsSharedEmpty()) {
    Header()->length = length < 0 ? 0 : length;
    m_chars[Header()->length] = '\0';
  }
  return m_chars;
}

void String::FreeExtra() {
  // With length 0 the move ends on the static empty block and gives the heap block back.
  if (Header()->capacity != Header()->length) {
    MoveToBlock(GetLength());
  }
}

char* String::LockBuffer() {
  // GetBuffer(0) first separates this String from other owners, keeping its text, so the -1 below
  // does not replace a count they rely on.
  char* chars = GetBuffer(0);
  if (!IsSharedEmpty()) {
    Count(Header()).store(kLockedCount, std::memory_order_release);
  }
  return chars;
}

void String::UnlockBuffer() {
  if (!IsSharedEmpty()) {
    // The old count is not looked at, so this belongs after LockBuffer on the same buffer.
    Count(Header()).store(1, std::memory_order_release);
  }
}

void String::CopyBeforeWrite() {
  if (LoadCount(Header()) > 1) {
    MoveToBlock(GetLength());
  }
}

int String::FindChar(char c) const {
  // strchr would find the terminator for a zero c, so that case answers -1 directly.
  const char* found = c ? std::strchr(m_chars, c) : nullptr;
  return found ? static_cast<int>(found - m_chars) : -1;
}

int String::ReverseFindChar(char c) const {
  const char* found = c ? std::strrchr(m_chars, c) : nullptr;
  return found ? static_cast<int>(found - m_chars) : -1;
}

int String::FindString(const char* text) const {
  const char* found = text ? std::strstr(m_chars, text) : nullptr;
  return found ? static_cast<int>(found - m_chars) : -1;
}

int String::FindOneOf(const char* set) const {
  const char* found = set ? std::strpbrk(m_chars, set) : nullptr;
  return found ? static_cast<int>(found - m_chars) : -1;
}

int String::CountChar(char c) const {
  int count = 0;
  for (int i = 0; i < GetLength(); ++i) {
    count += m_chars[i] == c;
  }
  return count;
}

String String::Mid(int start, int count) const {
  int length = GetLength();
  start = start < 0 ? 0 : start;
  count = count < 0 ? 0 : count;
  if (start >= length) {
    return String();
  }
  // Compared with the rest instead of adding start and count, which could overflow for a large
  // count. In "hello", Mid(3, 10) has 2 characters left and gives "lo".
  if (count > length - start) {
    count = length - start;
  }
  return Concat(m_chars + start, count, nullptr, 0);
}

String String::Left(int count) const { return Mid(0, count); }

String String::Right(int count) const {
  int length = GetLength();
  count = count < 0 ? 0 : (count > length ? length : count);
  return Mid(length - count, count);
}

String String::SpanExcluding(const char* set) const {
  return Left(static_cast<int>(std::strcspn(m_chars, set ? set : "")));
}

// Walks the text once and treats its end as a last separator, so an empty text has one empty field
// 0. Quote marks stay in the result: in a,"b,c",d the comma at index 4 is skipped with one quote
// seen, and field 1 is the 5 characters from index 2, quotes included. When field n is missing,
// the output is left as it was.
int String::GetField(int n, char separator, String& field) const {
  if (n < 0) {
    return 0;
  }
  int length = GetLength();
  int fieldIndex = 0;
  int start = 0;
  int quotes = 0;
  for (int i = 0; i <= length; ++i) {
    bool atEnd = i == length;
    char c = m_chars[i];
    if (!atEnd && c == '"') {
      ++quotes;
    }
    if (atEnd || (c == separator && quotes % 2 == 0)) {
      if (fieldIndex == n) {
        field = Concat(m_chars + start, i - start, nullptr, 0);
        return 1;
      }
      ++fieldIndex;
      start = i + 1;
    }
  }
  return 0;
}

void String::MakeUpper() {
  CopyBeforeWrite();
  for (int i = 0; i < GetLength(); ++i) {
    // The cast keeps bytes above 0x7F from reaching toupper as negative values, which it does not
    // accept.
    m_chars[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_chars[i])));
  }
}

void String::MakeLower() {
  CopyBeforeWrite();
  for (int i = 0; i < GetLength(); ++i) {
    m_chars[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_chars[i])));
  }
}

void String::TrimRight() {
  CopyBeforeWrite();
  int length = GetLength();
  while (length > 0 && std::isspace(static_cast<unsigned char>(m_chars[length - 1]))) {
    --length;
  }
  // Writes only when something was cut, so the static empty block is left alone.
  if (length != GetLength()) {
    Header()->length = length;
    m_chars[length] = '\0';
  }
}

void String::TrimLeft() {
  CopyBeforeWrite();
  int skip = 0;
  while (skip < GetLength() && std::isspace(static_cast<unsigned char>(m_chars[skip]))) {
    ++skip;
  }
  if (skip > 0) {
    int rest = GetLength() - skip;
    // The additional byte moves the terminator along; the ranges can overlap, hence memmove.
    std::memmove(m_chars, m_chars + skip, static_cast<size_t>(rest) + 1);
    Header()->length = rest;
  }
}

void String::FormatList(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void String::FormatV(const char* format, va_list args) {
  char local[512];
  va_list retry;
  // The first pass uses up args, so a second pass over a long text needs its own copy.
  va_copy(retry, args);
  int needed = FormatTextV(local, sizeof local, format, args);
  // Up to 511 characters fit with the terminator. Either way the result is built outside m_chars
  // and assigned last, so an argument may be this String's own text, as in s.Format("%s!", s).
  if (needed < static_cast<int>(sizeof local)) {
    *this = local;
  } else {
    String built;
    char* buffer = built.GetBuffer(needed);
    FormatTextV(buffer, static_cast<size_t>(needed) + 1, format, retry);
    built.ReleaseBuffer(-1);
    built.FreeExtra();
    *this = built;
  }
  va_end(retry);
}
