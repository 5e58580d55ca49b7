#include "kernel/CodePages.h"

#include <iconv.h>

#include <cerrno>

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// iconv's name of a code page.
std::string IconvName(UINT codePage) {
  return codePage == kUtf8CodePage ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

// Open converters, one per code page and direction, kept for the process:
// fonts ask for one character at a time, and opening a converter costs far
// more than using it. A converter is used under the lock only.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, cd] : open_)
      if (cd != kFailed) iconv_close(cd);
  }

  // Runs work(cd) on the converter, reset to its initial state; false when
  // iconv does not know the code page.
  template <class F>
  bool With(UINT codePage, bool toUnicode, F&& work) {
    std::lock_guard lock(mutex_);
    iconv_t cd = Find(codePage, toUnicode);
    if (cd == kFailed) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    work(cd);
    return true;
  }

 private:
  inline static const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

  iconv_t Find(UINT codePage, bool toUnicode) {
    auto key = std::make_pair(codePage, toUnicode);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    std::string name = IconvName(codePage);
    iconv_t cd = toUnicode ? iconv_open("UTF-32LE", name.c_str()) : iconv_open(name.c_str(), "UTF-32LE");
    open_.emplace(key, cd);
    return cd;
  }

  std::mutex mutex_;
  std::map<std::pair<UINT, bool>, iconv_t> open_;
};

Converters& TheConverters() {
  static Converters converters;
  return converters;
}

// Converts all of `in`; false when iconv stops before its end.
bool ConvertAll(iconv_t cd, const char* in, size_t inSize, char* out, size_t* outSize) {
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  size_t inLeft = inSize, outLeft = *outSize;
  size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  *outSize -= outLeft;
  return done != static_cast<size_t>(-1) && inLeft == 0;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

}  // namespace

bool IsDoubleByteCodePage(UINT codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByteOf(UINT codePage, BYTE byte) {
  if (codePage == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return IsDoubleByteCodePage(codePage) && byte >= 0x81 && byte <= 0xFE;
}

bool IsConvertibleCodePage(UINT codePage) {
  return TheConverters().With(codePage, true, [](iconv_t) {});
}

uint32_t CodeToUnicode(UINT codePage, UINT code) {
  if (codePage == kSymbolCodePage || code < 0x80) return code;
  char bytes[2];
  size_t count = 0;
  if (code > 0xFF) {
    // Only a lead byte followed by a trail byte makes a two-byte code.
    if (code > 0xFFFF || !IsLeadByteOf(codePage, static_cast<BYTE>(code >> 8))) return 0;
    bytes[count++] = static_cast<char>(code >> 8);
  } else if (IsLeadByteOf(codePage, static_cast<BYTE>(code))) {
    return 0;
  }
  bytes[count++] = static_cast<char>(code & 0xFF);
  uint32_t out = 0;
  TheConverters().With(codePage, true, [&](iconv_t cd) {
    size_t size = sizeof out;
    if (!ConvertAll(cd, bytes, count, reinterpret_cast<char*>(&out), &size) || size != sizeof out) out = 0;
  });
  return out;
}

std::optional<std::u16string> BytesToUtf16(UINT codePage, std::string_view bytes) {
  std::u16string result;
  bool known = TheConverters().With(codePage, true, [&](iconv_t cd) {
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
      char32_t chunk[256];
      char* out = reinterpret_cast<char*>(chunk);
      size_t outLeft = sizeof chunk;
      size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
      size_t produced = (sizeof chunk - outLeft) / sizeof(char32_t);
      for (size_t k = 0; k < produced; ++k) AppendUtf16(result, chunk[k]);
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        // No character here (or a sequence cut off at the end): mark it, go on.
        result.push_back(u'\uFFFD');
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
  });
  if (!known) return std::nullopt;
  return result;
}

std::optional<std::string> CharacterToBytes(UINT codePage, char32_t character) {
  std::optional<std::string> result;
  TheConverters().With(codePage, false, [&](iconv_t cd) {
    char out[8];
    size_t size = sizeof out;
    if (ConvertAll(cd, reinterpret_cast<const char*>(&character), sizeof character, out, &size))
      result = std::string(out, size);
  });
  return result;
}

}  // namespace platform
