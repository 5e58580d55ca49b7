// A small RTF reader: groups scope the character and paragraph properties,
// the font table names faces and character sets, destinations it does not
// show are skipped whole. Bounded by the input: every byte is read once,
// the group stack grows one entry per open brace.
#include <cctype>
#include <climits>
#include <cstring>
#include <map>

#include "controls/richedit/Rtf.h"
#include "platform/multibyte.h"

namespace platform::richedit {

namespace {

constexpr UINT kSymbolCodePage = 42;
// Longer words are still read to their last letter, but just their first 32 letters are compared.
constexpr size_t kLongestWord = 32;
// Ten digits reach at most 9,999,999,999, which a long long holds with ease before the clamp to
// INT_MAX.
constexpr size_t kLongestParameter = 10;
constexpr size_t kLongestFaceName = LF_RICH_FACESIZE - 1;

enum class Destination { kText, kFontTable, kSkip };

// Copied at each opening brace and dropped at the closing one, so a change made inside a group
// ends with it. Inside the font table, font is the number of the entry being filled.
struct GroupState {
  Destination destination = Destination::kText;
  int font = 0;
  // In half points: 24 is 12 points, or 240 twips.
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false;
  WORD alignment = PFA_LEFT;
  int fallbackCount = 1;
};

// The name gathers raw bytes and is decoded only when a format is built, because its code page
// depends on the charset.
struct FontEntry {
  std::string name;
  BYTE charset = DEFAULT_CHARSET;
  bool named = false;
};

// Words that open a destination the control does not show.
bool IsSkippedDestination(std::string_view word) {
  static constexpr std::string_view kSkipped[] = {
      "colortbl", "stylesheet", "info",    "pict",    "object",     "header",   "footer",   "headerl",
      "headerr",  "footerl",    "footerr", "footnote", "listtable", "listoverridetable", "revtbl", "rsidtbl",
      "generator", "fldinst",   "filetbl", "themedata", "colorschememapping", "latentstyles", "datastore",
      "xmlnstbl"};
  for (std::string_view s : kSkipped)
    if (s == word) return true;
  return false;
}

// Good for one Run, which leaves its results in the three public vectors; RichText::Load takes
// them together.
class Reader {
 public:
  Reader(std::string_view rtf, const CharFormat& fallback) : in_(rtf), fallback_(fallback) {}

  void Run();

  std::u16string text;
  // One format per character of text, at the same index.
  std::vector<CharFormat> formats;
  // One entry per '\r' in text, plus one for the last paragraph, which has no '\r'.
  std::vector<WORD> alignments;

 private:
  GroupState& State() { return groups_.back(); }
  void ControlWord();
  void Word(std::string_view word, bool hasParameter, int parameter);
  void TextByte(unsigned char byte);
  void Character(char16_t c);
  void EndParagraph();
  void FlushLeadByte();
  CharFormat CurrentFormat();
  UINT CurrentCodePage();

  std::string_view in_;
  size_t at_ = 0;
  CharFormat fallback_;
  std::vector<GroupState> groups_{GroupState{}};
  std::map<int, FontEntry> fonts_;
  int defaultFont_ = 0;
  UINT ansiCodePage_ = 1252;
  // A lead byte waiting for its trail byte.
  int leadByte_ = -1;
  // Fallback characters of a \uN still to skip.
  int skipping_ = 0;
  // Set by \* and cleared by the next word read outside a skipped group.
  bool ignoreNextDestination_ = false;
};

// A font number with no table entry counts as DEFAULT_CHARSET, so its bytes are read in the
// \ansicpg code page.
UINT Reader::CurrentCodePage() {
  auto found = fonts_.find(State().font);
  BYTE charset = found != fonts_.end() ? found->second.charset : DEFAULT_CHARSET;
  return CodePageOfCharset(charset, ansiCodePage_);
}

// Starts from the control's default format, so a missing font entry, an undecodable name or a size
// of zero or less keeps the default's value.
CharFormat Reader::CurrentFormat() {
  CharFormat f = fallback_;
  const GroupState& s = State();
  auto found = fonts_.find(s.font);
  if (found != fonts_.end()) {
    std::u16string face(LF_RICH_FACESIZE, u'\0');
    UINT codePage = CodePageOfCharset(found->second.charset, ansiCodePage_);
    // Code page 42 describes a symbol font's characters, not its name, so the name is read as
    // 1252. The name never holds more bytes than the buffer has places, and a failed conversion
    // gives 0, which leaves the face empty.
    int n = found->second.name.empty()
                ? 0
                : MultiByteToWideChar(codePage == kSymbolCodePage ? 1252 : codePage, 0, found->second.name.data(),
                                      static_cast<int>(found->second.name.size()), face.data(), LF_RICH_FACESIZE - 1);
    face.resize(static_cast<size_t>(n));
    if (!face.empty()) f.face = face;
    if (found->second.charset != DEFAULT_CHARSET) f.charset = found->second.charset;
  }
  // A half point is 10 twips: \fs24 gives 240. The cap of 65534 half points gives 655340 twips and
  // keeps the product far inside a LONG.
  if (s.halfPoints > 0) f.twips = static_cast<LONG>(std::min(s.halfPoints, 32767 * 2)) * 10;
  f.bold = s.bold;
  f.italic = s.italic;
  f.underline = s.underline;
  return f;
}

// The one place that adds to text and formats, which keeps them the same length.
void Reader::Character(char16_t c) {
  if (State().destination != Destination::kText) return;
  if (skipping_ > 0) {
    --skipping_;
    return;
  }
  text.push_back(c);
  formats.push_back(CurrentFormat());
}

// The alignment in force at the paragraph's end is the one recorded, so \qc works anywhere before
// \par. The pending lead byte goes first, so that its replacement character still falls in this
// paragraph.
void Reader::EndParagraph() {
  FlushLeadByte();
  if (State().destination != Destination::kText) return;
  // A fallback still being skipped would swallow the '\r' and leave alignments one ahead of the
  // paragraphs.
  skipping_ = 0;
  alignments.push_back(State().alignment);
  Character(u'\r');
}

void Reader::FlushLeadByte() {
  if (leadByte_ < 0) return;
  // A lead byte with no trail byte has no character.
  leadByte_ = -1;
  Character(u'\uFFFD');
}

// Takes plain text, \'hh bytes and escaped braces and backslashes alike. In the font table they
// build the face name of the entry the last \f chose, up to its semicolon.
void Reader::TextByte(unsigned char byte) {
  GroupState& s = State();
  if (s.destination == Destination::kSkip) return;
  if (s.destination == Destination::kFontTable) {
    FontEntry& entry = fonts_[s.font];
    // Whatever follows the semicolon does not belong to the name.
    if (entry.named) return;
    if (byte == ';') {
      entry.named = true;
    } else if (entry.name.size() < kLongestFaceName) {
      entry.name.push_back(static_cast<char>(byte));
    }
    return;
  }
  if (skipping_ > 0) {
    // A \uN's fallback: a byte counts as one character.
    --skipping_;
    return;
  }
  UINT codePage = CurrentCodePage();
  // ASCII needs no conversion unless it completes a pair: in code page 932 the bytes 83 5C are the
  // single character U+30BD, although 5C alone is a backslash.
  if (byte < 0x80 && leadByte_ < 0) {
    Character(byte);
    return;
  }
  if (codePage == kSymbolCodePage) {
    Character(byte);
    return;
  }
  char bytes[2];
  int count = 0;
  if (leadByte_ >= 0) {
    bytes[count++] = static_cast<char>(leadByte_);
    leadByte_ = -1;
  } else if (IsDBCSLeadByteEx(codePage, byte)) {
    leadByte_ = byte;
    return;
  }
  bytes[count++] = static_cast<char>(byte);
  char16_t wide[2];
  int n = MultiByteToWideChar(codePage, 0, bytes, count, reinterpret_cast<LPWSTR>(wide), 2);
  if (n <= 0) {
    Character(u'\uFFFD');
    return;
  }
  for (int k = 0; k < n; ++k) Character(wide[k]);
}

// Applies one control word to the innermost group's state. Unknown words change nothing, and
// inside a skipped group no word has any effect.
void Reader::Word(std::string_view word, bool hasParameter, int parameter) {
  GroupState& s = State();
  if (s.destination == Destination::kSkip) return;
  bool ignorable = ignoreNextDestination_;
  ignoreNextDestination_ = false;
  // Tested before the \* rule, so a font table marked \* is still read.
  if (word == "fonttbl") {
    s.destination = Destination::kFontTable;
  } else if (IsSkippedDestination(word) || (ignorable && s.destination == Destination::kText)) {
    // "\*" before a word the control does not know skips its whole group.
    s.destination = Destination::kSkip;
  } else if (word == "ansicpg" && hasParameter && parameter > 0) {
    ansiCodePage_ = static_cast<UINT>(parameter);
  } else if (word == "deff" && hasParameter) {
    // The current group takes the font too, so text before the first \f already uses it.
    defaultFont_ = parameter;
    s.font = parameter;
  } else if (word == "f" && hasParameter) {
    // The waiting byte belongs to the old font's code page.
    FlushLeadByte();
    s.font = parameter;
  } else if (word == "fcharset" && s.destination == Destination::kFontTable && hasParameter) {
    // In {\f1\fnil\fcharset204 Arial;} the \f1 selects entry 1, this sets its charset to 204, and
    // the text then becomes its name.
    fonts_[s.font].charset = static_cast<BYTE>(parameter);
  } else if (word == "fs") {
    s.halfPoints = hasParameter ? parameter : 24;
  } else if (word == "b" || word == "i" || word == "ul" || word == "ulnone") {
    bool on = word != "ulnone" && (!hasParameter || parameter != 0);
    (word == "b" ? s.bold : word == "i" ? s.italic : s.underline) = on;
  } else if (word == "plain") {
    // Resets the character properties only; alignment belongs to \pard.
    s.font = defaultFont_;
    s.halfPoints = 24;
    s.bold = s.italic = s.underline = false;
  } else if (word == "pard") {
    s.alignment = PFA_LEFT;
  } else if (word == "ql" || word == "qc" || word == "qr") {
    s.alignment = word == "ql" ? PFA_LEFT : word == "qc" ? PFA_CENTER : PFA_RIGHT;
  } else if (word == "par" || word == "line") {
    EndParagraph();
  } else if (word == "tab") {
    FlushLeadByte();
    Character(u'\t');
  } else if (word == "uc" && hasParameter) {
    s.fallbackCount = std::max(0, parameter);
  } else if (word == "u" && hasParameter) {
    FlushLeadByte();
    skipping_ = 0;
    Character(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
    skipping_ = State().fallbackCount;
  } else if (word == "bin" && hasParameter) {
    // Binary data shows nothing; skip it, never past the end.
    at_ += std::min(static_cast<size_t>(std::max(0, parameter)), in_.size() - at_);
  }
}

// Reads one of three forms: a \'hh byte, a single symbol, or a word of letters with an optional
// number.
void Reader::ControlWord() {
  // At a backslash.
  ++at_;
  if (at_ >= in_.size()) return;
  char c = in_[at_];
  if (c == '\'') {
    ++at_;
    auto hex = [](char h) -> int {
      if (h >= '0' && h <= '9') return h - '0';
      if (h >= 'a' && h <= 'f') return h - 'a' + 10;
      if (h >= 'A' && h <= 'F') return h - 'A' + 10;
      return -1;
    };
    // With bad hex digits only the \' is dropped, and what follows is read as ordinary input.
    if (at_ + 2 > in_.size() || hex(in_[at_]) < 0 || hex(in_[at_ + 1]) < 0) return;
    int byte = hex(in_[at_]) * 16 + hex(in_[at_ + 1]);
    at_ += 2;
    TextByte(static_cast<unsigned char>(byte));
    return;
  }
  if (!std::isalpha(static_cast<unsigned char>(c))) {
    ++at_;
    if (c == '*') {
      ignoreNextDestination_ = true;
    } else if (c == '\\' || c == '{' || c == '}') {
      TextByte(static_cast<unsigned char>(c));
    } else if (c == '\n' || c == '\r') {
      EndParagraph();
    } else if (c == '~') {
      Character(u'\u00A0');
    }
    return;
  }
  size_t start = at_;
  while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_]))) ++at_;
  std::string_view word = in_.substr(start, std::min(at_ - start, kLongestWord));
  bool negative = at_ < in_.size() && in_[at_] == '-';
  if (negative) ++at_;
  bool hasParameter = false;
  long long value = 0;
  size_t digits = 0;
  while (at_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[at_]))) {
    // Longer numbers keep their first digits; the value stays inside an int.
    if (digits++ < kLongestParameter) value = std::min<long long>(value * 10 + (in_[at_] - '0'), INT_MAX);
    hasParameter = true;
    ++at_;
  }
  // One space ends the word and belongs to it; a second one is text.
  if (at_ < in_.size() && in_[at_] == ' ') ++at_;
  Word(word, hasParameter, static_cast<int>(negative ? -value : value));
}

// The group stack starts with a base entry that is never popped, so State() is valid even for text
// outside braces.
void Reader::Run() {
  while (at_ < in_.size()) {
    char c = in_[at_];
    switch (c) {
      case '{':
        ++at_;
        // The new group inherits everything from the one around it.
        groups_.push_back(State());
        break;
      case '}':
        ++at_;
        // Before the pop, so the replacement character takes the closing group's format.
        FlushLeadByte();
        // The outermost group's end ends the document; extra braces change nothing.
        if (groups_.size() == 2) {
          at_ = in_.size();
        } else if (groups_.size() > 2) {
          groups_.pop_back();
        }
        break;
      case '\\':
        ControlWord();
        break;
      // Bare line breaks only wrap the source; paragraphs come from \par, \line or an escaped line
      // break.
      case '\r':
      case '\n':
        ++at_;
        break;
      default:
        ++at_;
        TextByte(static_cast<unsigned char>(c));
    }
  }
  FlushLeadByte();
  // The document's own group is not popped at its closing brace, so its alignment still applies to
  // the last paragraph.
  alignments.push_back(State().alignment);
}

}  // namespace

// With TCI_SRCCHARSET the first argument carries the charset's value itself, not an address.
// Charset 204, for example, gives 1251.
UINT CodePageOfCharset(BYTE charset, UINT fallback) {
  if (charset == DEFAULT_CHARSET) return fallback;
  CHARSETINFO info{};
  if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET))
    return info.ciACP;
  return fallback;
}

// Damaged input raises no error. The count includes the '\r' of each paragraph end.
size_t ReadRtf(std::string_view rtf, RichText& text) {
  Reader reader(rtf, text.DefaultFormat());
  reader.Run();
  size_t count = reader.text.size();
  text.Load(reader.text, reader.formats, reader.alignments);
  return count;
}

}  // namespace platform::richedit
