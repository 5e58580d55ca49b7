/*
 * Turns RTF bytes into a list of text runs in one pass and hands them out one at a time. Parse
 * reads each character in the current input mode; control words go through a keyword table that
 * changes the formatting, destination or mode, and other characters go to the current destination.
 * Opening a brace saves that state and closing it brings the state back. A run copies its face and
 * charset from the font table when it starts, so a font must be defined before the text that uses
 * it. NextRun reads what the last Parse left, even after a failure.
 */
#include "plugins/tools/text/RtfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

// Stands both for malformed input from Parse and for the end of the runs from NextRun.
constexpr int kFailed = 0x40002;

enum WordKind : uint8_t {
  kWordCharProperty,
  kWordReset,
  kWordRunProperty,
  kWordRunByte,
  kWordCharacter,
  kWordFontTable,
  kWordColourTable,
  kWordSkipDestination,
  kWordBinary,
  kWordHexadecimal,
  kWordSkipUnknown,
  kWordParagraph,
};

enum PropertyIndex : int32_t { kBold, kUnderline, kItalic, kFont, kSize, kColour, kCharset, kRed, kGreen, kBlue };

}  // namespace

struct RtfReader::Word {
  const char* keyword;
  // Taken when the word carries no digits: \b stores 1, while \b0 stores 0.
  int32_t defaultValue;
  // The word's own number is ignored when this is set, so \qc5 still stores 2.
  bool useDefault;
  WordKind kind;
  // Its meaning depends on the kind: a PropertyIndex for the property kinds, the character itself
  // for kWordCharacter, and a slot of Properties::paragraph for kWordParagraph.
  int32_t index;
};

namespace {

using Word = RtfReader::Word;

// Searched from the top with an exact, case-sensitive match. The index of a kWordParagraph entry
// must stay within 0 to 3, because Translate uses it on a four-element array without a check.
const Word kWords[] = {
    {"b", 1, false, kWordCharProperty, kBold},
    {"ul", 1, false, kWordCharProperty, kUnderline},
    {"i", 1, false, kWordCharProperty, kItalic},
    {"plain", 0, false, kWordReset, 0},
    {"f", 0, false, kWordRunProperty, kFont},
    {"fs", 0, false, kWordRunProperty, kSize},
    {"cf", 0, false, kWordRunProperty, kColour},
    {"fcharset", 0, false, kWordRunProperty, kCharset},
    {"red", 0, false, kWordRunByte, kRed},
    {"green", 0, false, kWordRunByte, kGreen},
    {"blue", 0, false, kWordRunByte, kBlue},
    {"par", 0, false, kWordCharacter, 10},
    {"tab", 0, false, kWordCharacter, 9},
    {"ldblquote", 0, false, kWordCharacter, 34},
    {"rdblquote", 0, false, kWordCharacter, 34},
    {"{", 0, false, kWordCharacter, '{'},
    {"}", 0, false, kWordCharacter, '}'},
    {"\\", 0, false, kWordCharacter, '\\'},
    {"fonttbl", 0, false, kWordFontTable, 0},
    {"colortbl", 0, false, kWordColourTable, 0},
    {"author", 0, false, kWordSkipDestination, 0},
    {"buptim", 0, false, kWordSkipDestination, 0},
    {"comment", 0, false, kWordSkipDestination, 0},
    {"creatim", 0, false, kWordSkipDestination, 0},
    {"doccomm", 0, false, kWordSkipDestination, 0},
    {"footer", 0, false, kWordSkipDestination, 0},
    {"footerf", 0, false, kWordSkipDestination, 0},
    {"footerl", 0, false, kWordSkipDestination, 0},
    {"footerr", 0, false, kWordSkipDestination, 0},
    {"footnote", 0, false, kWordSkipDestination, 0},
    {"ftncn", 0, false, kWordSkipDestination, 0},
    {"ftnsep", 0, false, kWordSkipDestination, 0},
    {"ftnsepc", 0, false, kWordSkipDestination, 0},
    {"header", 0, false, kWordSkipDestination, 0},
    {"headerf", 0, false, kWordSkipDestination, 0},
    {"headerl", 0, false, kWordSkipDestination, 0},
    {"headerr", 0, false, kWordSkipDestination, 0},
    {"info", 0, false, kWordSkipDestination, 0},
    {"keywords", 0, false, kWordSkipDestination, 0},
    {"operator", 0, false, kWordSkipDestination, 0},
    {"pict", 0, false, kWordSkipDestination, 0},
    {"printim", 0, false, kWordSkipDestination, 0},
    {"private1", 0, false, kWordSkipDestination, 0},
    {"revtim", 0, false, kWordSkipDestination, 0},
    {"rxe", 0, false, kWordSkipDestination, 0},
    {"stylesheet", 0, false, kWordSkipDestination, 0},
    {"subject", 0, false, kWordSkipDestination, 0},
    {"tc", 0, false, kWordSkipDestination, 0},
    {"title", 0, false, kWordSkipDestination, 0},
    {"txe", 0, false, kWordSkipDestination, 0},
    {"xe", 0, false, kWordSkipDestination, 0},
    {"bin", 0, false, kWordBinary, 0},
    {"'", 0, false, kWordHexadecimal, 0},
    {"*", 0, false, kWordSkipUnknown, 0},
    {"li", 0, false, kWordParagraph, 0},
    {"ri", 0, false, kWordParagraph, 1},
    {"fi", 0, false, kWordParagraph, 2},
    {"ql", 0, true, kWordParagraph, 3},
    {"qr", 1, true, kWordParagraph, 3},
    {"qc", 2, true, kWordParagraph, 3},
    {"qj", 3, true, kWordParagraph, 3},
    {"cols", 1, false, kWordParagraph, 0},
    {"sbknone", 0, true, kWordParagraph, 0},
    {"sbkcol", 1, true, kWordParagraph, 0},
    {"sbkeven", 2, true, kWordParagraph, 0},
    {"sbkodd", 3, true, kWordParagraph, 0},
    {"sbkpage", 4, true, kWordParagraph, 0},
    {"pgnx", 0, false, kWordParagraph, 1},
    {"pgny", 0, false, kWordParagraph, 2},
    {"pgndec", 0, true, kWordParagraph, 0},
    {"pgnucrm", 1, true, kWordParagraph, 0},
    {"pgnlcrm", 2, true, kWordParagraph, 0},
    {"pgnucltr", 3, true, kWordParagraph, 0},
    {"pgnlcltr", 4, true, kWordParagraph, 0},
    {"paperw", 12240, false, kWordParagraph, 0},
    {"paperh", 15480, false, kWordParagraph, 1},
    {"margl", 1800, false, kWordParagraph, 2},
    {"margr", 1800, false, kWordParagraph, 3},
    {"margt", 1440, false, kWordParagraph, 0},
    {"margb", 1440, false, kWordParagraph, 1},
    {"pgnstart", 1, true, kWordParagraph, 2},
    {"facingp", 1, true, kWordParagraph, 3},
    {"landscape", 1, true, kWordParagraph, 0},
};

// False for kEnd as well, which is what stops the loops in ParseControlWord when the input runs
// out.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

int HexValue(int c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int RtfReader::Parse(RtfSource* source) {
  fonts_.clear();
  colours_.clear();
  runs_.clear();
  saved_.clear();
  cursor_ = 0;
  depth_ = 0;
  destination_ = kText;
  mode_ = kNormal;
  properties_ = Properties();
  formatChanged_ = false;
  for (int c = source->ReadChar(); c != RtfSource::kEnd; c = source->ReadChar()) {
    if (depth_ < 0) return kFailed;
    // Binary bytes are taken raw, before the tests below, since a brace, backslash or line break
    // among them is data and not syntax.
    if (mode_ == kBinary) {
      ParseChar(c);
      continue;
    }
    // Raw line breaks only wrap the RTF source; a break in the text comes from \par, which adds
    // character 10.
    if (c == '\r' || c == '\n') continue;
    if (c == '\\') {
      if (ParseControlWord(source) != 0) return kFailed;
    } else if (c == '{') {
      if (!PushGroup()) return kFailed;
    } else if (c == '}') {
      if (!PopGroup()) return kFailed;
    } else if (mode_ == kHex) {
      // The two digits after \' build one byte: e9 gives 14, then 14 * 16 + 9 = 233. The mode goes
      // back to normal before the byte is passed on.
      const int digit = HexValue(c);
      if (digit < 0) return kFailed;
      hexValue_ = hexValue_ * 16 + digit;
      if (++hexDigits_ == 2) {
        mode_ = kNormal;
        ParseChar(hexValue_);
      }
    } else {
      ParseChar(c);
    }
  }
  // Input that ends inside an open group is malformed, though its runs are still there for
  // NextRun.
  return depth_ == 0 ? 0 : kFailed;
}

bool RtfReader::PushGroup() {
  if (depth_ >= kMaxDepth) return false;
  // The new group inherits formatting and destination, so a group inside a skipped one is skipped
  // too. Only the input mode starts afresh.
  saved_.push_back({properties_, destination_, mode_});
  mode_ = kNormal;
  ++depth_;
  return true;
}

// Compares the resolved face and charset, not the font number, so two numbers for the same font do
// not split the text. Colour is left out because a TextRun does not hold it.
bool RtfReader::DiffersFromLastRun() const {
  if (runs_.empty()) return true;
  const TextRun& last = runs_.back();
  auto font = fonts_.find(properties_.font);
  const char* face = font != fonts_.end() ? font->second.name : "";
  const uint16_t charset = font != fonts_.end() ? font->second.charset : 0;
  return last.bold != properties_.bold || last.italic != properties_.italic ||
         last.underline != properties_.underline || last.size != properties_.halfPoints / 2 ||
         last.charset != charset || std::strcmp(last.face, face) != 0;
}

// Fails on a closing brace without an opening one. In "{\b x} y" the x starts a bold run; closing
// the group restores bold to 0, which differs from that run, so the text after it starts a new
// one.
bool RtfReader::PopGroup() {
  if (saved_.empty()) return false;
  // This refers into saved_, so its fields have to be copied out before pop_back destroys it.
  const SavedGroup& group = saved_.back();
  properties_ = group.properties;
  destination_ = group.destination;
  mode_ = group.mode;
  saved_.pop_back();
  --depth_;
  // Text after the group is drawn in the style the group restored.
  if (destination_ == kText && DiffersFromLastRun()) formatChanged_ = true;
  return true;
}

int RtfReader::ParseControlWord(RtfSource* source) {
  int c = source->ReadChar();
  if (c == RtfSource::kEnd) return kFailed;
  char keyword[kMaxKeyword + 1] = {};
  // A control symbol is a single non-letter with no number and no delimiter. What follows stays in
  // the source, as the digits after \' must.
  if (!IsLetter(c)) {
    keyword[0] = static_cast<char>(c);
    return Translate(keyword, 0, false);
  }
  int length = 0;
  for (; IsLetter(c); c = source->ReadChar()) {
    // Longer keywords are read on; the stored part names no known word.
    if (length < kMaxKeyword) keyword[length] = static_cast<char>(c);
    ++length;
  }
  // No table entry starts with this character, so an overlong word is handled as unknown even if
  // its first 27 letters match something.
  if (length > kMaxKeyword) keyword[0] = '~';
  bool negative = false;
  if (c == '-') {
    negative = true;
    c = source->ReadChar();
    if (c == RtfSource::kEnd) return kFailed;
  }
  bool hasValue = false;
  int64_t magnitude = 0;
  for (; IsDigit(c); c = source->ReadChar()) {
    hasValue = true;
    // Beyond the i32 range the value saturates, however many digits follow.
    magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t{std::numeric_limits<int32_t>::max()} + 1);
  }
  int64_t value = negative ? -magnitude : magnitude;
  // The magnitude may reach 2147483648, which fits only when negative; the positive value is cut
  // to 2147483647 here.
  value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  // Set for every word, since the word is only looked up in Translate, but only \bin acts on it.
  // It cannot change during binary data, because no control words are parsed then.
  binaryCount_ = std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max());
  // One space after a control word belongs to the word and is dropped. Any other character is
  // given back to be parsed: in "\b0{" the brace must still open a group.
  if (c != ' ') source->UnreadChar(c);
  return Translate(keyword, static_cast<int32_t>(value), hasValue);
}

// Unknown words are not errors, so this returns 0 for every keyword.
int RtfReader::Translate(const char* keyword, int32_t value, bool hasValue) {
  const Word* word = nullptr;
  for (const Word& candidate : kWords) {
    if (std::strcmp(candidate.keyword, keyword) == 0) {
      word = &candidate;
      break;
    }
  }
  if (word == nullptr) {
    // Only an unknown word right after \* makes the rest of its group skipped. Without \* the word
    // alone is ignored and the text around it is kept.
    if (skipUnknown_) destination_ = kSkipped;
    skipUnknown_ = false;
    return 0;
  }
  skipUnknown_ = false;
  const int32_t v = (word->useDefault || !hasValue) ? word->defaultValue : value;
  // Inside a skipped destination, formatting and table words have no effect, so a font table
  // nested there cannot turn reading back on. Closing the group ends the skipping.
  const bool skipping = destination_ == kSkipped;
  switch (word->kind) {
    case kWordCharacter:
      ParseChar(word->index);
      break;
    case kWordFontTable:
      if (!skipping) destination_ = kFontTable;
      break;
    case kWordColourTable:
      if (!skipping) destination_ = kColourTable;
      break;
    case kWordSkipDestination:
      destination_ = kSkipped;
      break;
    case kWordCharProperty:
      if (skipping) break;
      (word->index == kBold ? properties_.bold : word->index == kUnderline ? properties_.underline : properties_.italic) =
          static_cast<uint8_t>(v);
      formatChanged_ = true;
      break;
    case kWordReset:
      if (skipping) break;
      properties_.bold = properties_.underline = properties_.italic = 0;
      properties_.colour = 0;
      formatChanged_ = true;
      break;
    case kWordRunProperty:
      if (skipping) break;
      (word->index == kFont ? properties_.font
       : word->index == kSize ? properties_.halfPoints
       : word->index == kColour ? properties_.colour
                                : properties_.charset) = v;
      formatChanged_ = true;
      break;
    case kWordRunByte:
      if (skipping) break;
      (word->index == kRed ? properties_.red : word->index == kGreen ? properties_.green : properties_.blue) =
          static_cast<uint8_t>(v);
      formatChanged_ = true;
      break;
    case kWordParagraph:
      if (!skipping) properties_.paragraph[word->index] = v;
      break;
    case kWordBinary:
      // Applies while skipping too, as the bytes must be counted past in any destination or their
      // braces would upset the group depth.
      if (binaryCount_ > 0) mode_ = kBinary;
      break;
    case kWordHexadecimal:
      // While skipping, the two hex digits simply arrive as ordinary characters and are dropped by
      // ParseChar.
      if (skipping) break;
      mode_ = kHex;
      hexValue_ = hexDigits_ = 0;
      break;
    case kWordSkipUnknown:
      if (!skipping) skipUnknown_ = true;
      break;
  }
  return 0;
}

void RtfReader::ParseChar(int c) {
  // The count falls before the byte is used: with \bin3 the third byte brings it to 0 and ends
  // binary mode, yet still goes to the destination below.
  if (mode_ == kBinary && --binaryCount_ <= 0) mode_ = kNormal;
  switch (destination_) {
    case kText:
      AddTextChar(c);
      break;
    case kFontTable:
      AddFontNameChar(c);
      break;
    case kColourTable:
      // Red sits in the lowest byte: 255, 128, 0 packs to 0x0080FF.
      if (c == ';') colours_.push_back(properties_.red | properties_.green << 8 | properties_.blue << 16);
      break;
    default:
      break;
  }
}

void RtfReader::AddTextChar(int c) {
  // A run starts only when a character arrives, so a series of formatting words with no text
  // between them makes one run and no empty ones.
  if (formatChanged_ || runs_.empty()) {
    TextRun run;
    auto font = fonts_.find(properties_.font);
    if (font != fonts_.end()) {
      std::memcpy(run.face, font->second.name, sizeof run.face);
      run.charset = font->second.charset;
    }
    // RTF sizes are in half points: the default 24 gives 12, and an odd 25 also gives 12.
    run.size = properties_.halfPoints / 2;
    run.bold = properties_.bold;
    run.italic = properties_.italic;
    run.underline = properties_.underline;
    runs_.push_back(run);
    formatChanged_ = false;
  }
  runs_.back().text += static_cast<char>(c & 0xFF);
}

// The name grows by one character per call under the current font number, and the semicolon that
// ends it fixes the charset, by which time \fcharset has been read.
void RtfReader::AddFontNameChar(int c) {
  auto found = fonts_.find(properties_.font);
  if (found == fonts_.end()) found = fonts_.insert(std::pair<const int32_t, Font>(properties_.font, Font())).first;
  Font& font = found->second;
  if (c == ';') {
    font.charset = static_cast<uint16_t>(properties_.charset);
    return;
  }
  const size_t length = std::strlen(font.name);
  // Characters past the 31st are dropped, so the last byte of the zeroed array stays as the
  // terminator.
  if (length + 1 < sizeof font.name) font.name[length] = static_cast<char>(c);
}

int RtfReader::NextRun(TextRun* out, int* first) {
  if (first && *first) {
    *first = 0;
    cursor_ = 0;
  }
  if (cursor_ >= runs_.size()) return kFailed;
  const TextRun& run = runs_[cursor_++];
  *out = run;
  DWORD charset = run.charset;
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the pointer argument carries the charset value itself, not an address.
  // Charset 128, for example, gives code page 932; a charset the system cannot translate falls
  // back to the system's ANSI code page.
  out->codePage = TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET)
                      ? static_cast<int32_t>(info.ciACP)
                      : static_cast<int32_t>(GetACP());
  return 0;
}
