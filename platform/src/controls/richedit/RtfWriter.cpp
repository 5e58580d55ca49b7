// Writes the document for readers that know few words: no groups in the
// body, every run restating its whole format, text bytes in the run's code page.
#include <cstdio>
#include <vector>

#include "controls/richedit/Rtf.h"
#include "platform/multibyte.h"

namespace platform::richedit {

namespace {

constexpr UINT kSymbolCodePage = 42;

struct FontKey {
  std::u16string face;
  BYTE charset;
  bool operator==(const FontKey&) const = default;
};

// A face name in its character set's code page, as the reader takes it back.
std::string FaceBytes(const std::u16string& face, BYTE charset) {
  if (face.empty()) return {};
  UINT codePage = CodePageOfCharset(charset, 1252);
  if (codePage == kSymbolCodePage) codePage = 1252;
  char bytes[4 * LF_RICH_FACESIZE];
  int n = WideCharToMultiByte(codePage, 0, face.data(), static_cast<int>(face.size()), bytes, sizeof bytes, nullptr,
                              nullptr);
  return std::string(bytes, static_cast<size_t>(std::max(n, 0)));
}

void AppendHex(std::string& out, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\'%02x", byte);
  out += hex;
}

// Plain ASCII as it is, braces and backslashes escaped, the rest as bytes of
// the code page or, where it has none, as \uN with '?' for readers without \u.
void AppendCharacter(std::string& out, const std::u16string& text, size_t& k, UINT codePage) {
  char16_t c = text[k];
  if (c == u'\t') {
    out += "\\tab ";
    return;
  }
  if (c == u'\\' || c == u'{' || c == u'}') {
    out += '\\';
    out += static_cast<char>(c);
    return;
  }
  if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x20) return;
  if (codePage == kSymbolCodePage && c < 0x100) {
    AppendHex(out, static_cast<unsigned char>(c));
    return;
  }
  int units = (c >= 0xD800 && c < 0xDC00 && k + 1 < text.size()) ? 2 : 1;
  char bytes[8];
  BOOL missing = FALSE;
  int n = WideCharToMultiByte(codePage == kSymbolCodePage ? 1252 : codePage, 0, text.data() + k, units, bytes,
                              sizeof bytes, nullptr, &missing);
  if (n > 0 && !missing) {
    for (int b = 0; b < n; ++b) AppendHex(out, static_cast<unsigned char>(bytes[b]));
  } else {
    for (int u = 0; u < units; ++u) out += "\\u" + std::to_string(static_cast<int16_t>(text[k + u])) + "?";
  }
  k += static_cast<size_t>(units - 1);
}

}  // namespace

std::string WriteRtf(const RichText& text) {
  const std::u16string& chars = text.Text();
  std::vector<FontKey> fonts;
  auto fontIndex = [&fonts](const CharFormat& f) {
    FontKey key{f.face, f.charset};
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == key) return i;
    fonts.push_back(key);
    return fonts.size() - 1;
  };
  for (size_t k = 0; k < chars.size(); ++k) fontIndex(text.FormatAt(k));
  if (fonts.empty()) fontIndex(text.InsertionFormat());

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].charset) + " ";
    out += FaceBytes(fonts[i].face, fonts[i].charset) + ";}";
  }
  out += "}\r\n\\pard";
  WORD alignment = 0;
  const CharFormat* current = nullptr;
  for (size_t k = 0; k <= chars.size(); ++k) {
    bool paragraphStart = k == 0 || chars[k - 1] == u'\r';
    if (paragraphStart) {
      WORD wanted = text.AlignmentOf(text.ParagraphOf(k));
      if (wanted != alignment) out += wanted == PFA_CENTER ? "\\qc " : wanted == PFA_RIGHT ? "\\qr " : "\\ql ";
      alignment = wanted;
    }
    if (k == chars.size()) break;
    const CharFormat& f = text.FormatAt(k);
    if (current == nullptr || !(f == *current)) {
      out += "\\plain\\f" + std::to_string(fontIndex(f)) + "\\fs" + std::to_string(f.twips / 10);
      out += f.bold ? "\\b" : "\\b0";
      out += f.italic ? "\\i" : "\\i0";
      out += f.underline ? "\\ul " : "\\ul0 ";
      current = &f;
    }
    if (chars[k] == u'\r') {
      out += "\\par\r\n";
    } else {
      AppendCharacter(out, chars, k, CodePageOfCharset(f.charset, 1252));
    }
  }
  out += "}";
  return out;
}

}  // namespace platform::richedit
