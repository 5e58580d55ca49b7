// Version resources: read from a module of this product, and queried by
// the path of their blocks.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "com/ComText.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/version.h"

namespace platform {
namespace {

constexpr WORD kVersionId = 1;
constexpr WORD kTextValue = 1;
// Room beside the resource for the 8-bit copies of its texts: UTF-8 takes
// at most three bytes where UTF-16 takes two.
constexpr DWORD kCopyFactor = 3;

// One parsed node of the version tree. Its offsets count from the start of the whole data, not
// from the block, so they can be used on the data pointer directly.
struct Block {
  size_t start = 0;
  size_t length = 0;
  size_t valueOffset = 0;
  size_t valueBytes = 0;
  bool text = false;
  std::u16string key;
  size_t childrenOffset = 0;
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Copies the bytes because the offset need not be aligned for a WORD.
WORD WordAt(const BYTE* data, size_t offset) {
  WORD value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

// The block at `start` of the bytes before `limit`; false when it does not
// fit there.
bool ReadBlock(const BYTE* data, size_t start, size_t limit, Block* block) {
  // Six bytes are the three WORDs of the header: block length, value length and value type.
  if (start + 6 > limit) return false;
  block->start = start;
  block->length = WordAt(data, start);
  WORD valueLength = WordAt(data, start + 2);
  block->text = WordAt(data, start + 4) == kTextValue;
  // The minimum of 6 also makes FindChild advance past each block it reads; a length of 0 would
  // keep it in place forever.
  if (block->length < 6 || start + block->length > limit) return false;
  size_t end = start + block->length;
  block->key.clear();
  size_t at = start + 6;
  for (; at + 2 <= end; at += 2) {
    WORD unit = WordAt(data, at);
    if (unit == 0) break;
    block->key.push_back(static_cast<char16_t>(unit));
  }
  // Tells a key that ended at its zero unit from one that ran out of block.
  if (at + 2 > end) return false;
  // The value starts at the next multiple of four after the key's terminator. For a block at 0
  // with a 15-unit key, the terminator is at 6 + 30 = 36 and the value at Align4(38) = 40.
  block->valueOffset = Align4(at + 2);
  // Text lengths count UTF-16 units and binary lengths count bytes, so a length of 5 means 10
  // bytes for text.
  block->valueBytes = block->text ? valueLength * size_t{2} : valueLength;
  if (block->valueOffset + block->valueBytes > end) return false;
  block->childrenOffset = Align4(block->valueOffset + block->valueBytes);
  return true;
}

// Compares without case for ASCII only; a key with a unit above 0x7F matches nothing.
bool SameKey(const std::u16string& key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] > 0x7F || std::tolower(key[i]) != std::tolower(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

bool FindChild(const BYTE* data, const Block& parent, std::string_view name, Block* child) {
  size_t end = parent.start + parent.length;
  // Siblings start on multiples of four, so the padding after each block is skipped. A parent
  // without children starts at or past its end and the loop does not run.
  for (size_t at = parent.childrenOffset; at < end; at = Align4(at + child->length)) {
    if (!ReadBlock(data, at, end, child)) return false;
    if (SameKey(child->key, name)) return true;
  }
  return false;
}

// The module's resource, copied; empty when there is none.
std::string ReadResource(LPCSTR file) {
  HMODULE module = LoadLibraryA(file);
  if (!module) return {};
  std::string bytes;
  if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kVersionId), RT_VERSION)) {
    auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The data belongs to the module, so it is copied out before FreeLibrary.
    if (data != nullptr) bytes.assign(data, SizeofResource(module, found));
  }
  FreeLibrary(module);
  if (bytes.empty()) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return bytes;
}

}  // namespace

HRESULT AnswerDllVersion(DLLVERSIONINFO* info, DWORD major, DWORD minor) {
  if (info == nullptr) return E_POINTER;
  // The caller must fill in cbSize beforehand; any other size is refused and nothing is written.
  if (info->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = 0;
  info->dwPlatformID = DLLVER_PLATFORM_NT;
  return S_OK;
}

}  // namespace platform

DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  if (file == nullptr) return 0;
  // Three times the resource: one part for the resource and two for the converted texts, so 400
  // bytes ask for 1200. GetFileVersionInfoA demands the same amount.
  return static_cast<DWORD>(platform::ReadResource(file).size()) * platform::kCopyFactor;
}

BOOL GetFileVersionInfoA(LPCSTR file, DWORD, DWORD size, LPVOID data) {
  if (file == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string bytes = platform::ReadResource(file);
  if (bytes.empty()) return FALSE;
  if (size < bytes.size() * platform::kCopyFactor) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(data, 0, bytes.size() * platform::kCopyFactor);
  std::memcpy(data, bytes.data(), bytes.size());
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  using namespace platform;
  if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
  auto* data = static_cast<BYTE*>(const_cast<void*>(block));
  // The root block's own length serves both as the limit for parsing and as the start of the area
  // for the converted texts.
  size_t size = WordAt(data, 0);
  Block found;
  if (!ReadBlock(data, 0, size, &found)) return FALSE;
  std::string_view path = subBlock;
  // Goes down one block per path part. Leading and repeated backslashes are skipped, so "\" or an
  // empty path stays at the root and answers its value.
  while (!path.empty()) {
    while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    if (path.empty()) break;
    size_t cut = path.find('\\');
    std::string_view name = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut);
    Block child;
    if (!FindChild(data, found, name, &child)) return FALSE;
    found = child;
  }
  if (!found.text) {
    *buffer = data + found.valueOffset;
    if (length != nullptr) *length = static_cast<UINT>(found.valueBytes);
    // An empty binary value answers FALSE, although buffer and length have been written by then.
    return found.valueBytes > 0;
  }
  // Texts are stored as UTF-16; the copy goes into the room kept after the
  // resource, at a place no other text's copy reaches.
  std::u16string text;
  for (size_t at = found.valueOffset; at + 2 <= found.valueOffset + found.valueBytes; at += 2) {
    WORD unit = WordAt(data, at);
    if (unit == 0) break;
    text.push_back(static_cast<char16_t>(unit));
  }
  std::string utf8 = Utf16ToUtf8(text);
  // Scaling the offset by 3/2 gives each value three bytes of room per UTF-16 unit. A value at
  // offset 100 with 10 units, its terminator included, ends at 120; its copy has bytes 150 to 179
  // of the area and needs at most 9 * 3 + 1 = 28.
  char* copy = reinterpret_cast<char*>(data) + size + found.valueOffset * 3 / 2;
  std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
  *buffer = copy;
  // Counts the bytes of the UTF-8 copy with its terminator, not the UTF-16 units of the resource.
  if (length != nullptr) *length = static_cast<UINT>(utf8.size() + 1);
  return TRUE;
}
