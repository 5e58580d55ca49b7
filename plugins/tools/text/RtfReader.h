// Reads the text tool's RTF into runs of 8-bit text, each with one face,
// size, style and charset. A small table-driven reader: groups keep the
// formatting, a font table gives faces and charsets, destinations that are
// not text are skipped. RTF is outside input: every document ends in its
// runs or 0x40002, within memory bounded by its length.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "framework/core/base/String.h"

class RtfSource {
 public:
  static constexpr int kEnd = -1;
  RtfSource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  int ReadChar() { return position_ < size_ ? data_[position_++] : kEnd; }
  int UnreadChar(int c) {
    if (position_ > 0 && c != kEnd) --position_;
    return c;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

struct TextRun {
  String text;
  char face[32] = {};
  int32_t size = 0;
  int32_t bold = 0;
  int32_t italic = 0;
  int32_t underline = 0;
  uint16_t charset = 0;
  int32_t codePage = 0;
};

class RtfReader {
 public:
  static constexpr int32_t kMaxDepth = 1000;
  static constexpr int32_t kMaxKeyword = 27;
  static constexpr int32_t kMaxDigits = 19;

  // 0, or 0x40002 for malformed input; the runs read so far stay.
  int Parse(RtfSource* source);
  // 0 and the next run, or 0x40002 when there is none; a non-zero *first
  // starts again at the first run.
  int NextRun(TextRun* out, int* first);

  struct Properties {
    uint8_t bold = 0, underline = 0, italic = 0;
    int32_t font = 0;
    int32_t halfPoints = 24;
    uint8_t red = 0, green = 0, blue = 0;
    int32_t colour = 0;
    int32_t charset = 0;
    int32_t paragraph[4] = {};
  };
  struct Word;

 private:
  enum Destination : int32_t { kText = 0, kSkipped = 1, kFontTable = 2, kColourTable = 3 };
  enum InputMode : int32_t { kNormal = 0, kBinary = 1, kHex = 2 };
  struct SavedGroup {
    Properties properties;
    int32_t destination;
    int32_t mode;
  };
  struct Font {
    char name[32] = {};
    uint16_t charset = 0;
  };

  int ParseControlWord(RtfSource* source);
  int Translate(const char* keyword, int32_t value, bool hasValue);
  void ParseChar(int c);
  void AddTextChar(int c);
  void AddFontNameChar(int c);
  bool PushGroup();
  bool PopGroup();
  // The run a character would start now differs from the last one.
  bool DiffersFromLastRun() const;

  int32_t depth_ = 0;
  bool skipUnknown_ = false;
  int64_t binaryCount_ = 0;
  int32_t destination_ = kText;
  int32_t mode_ = kNormal;
  Properties properties_;
  std::vector<SavedGroup> saved_;
  bool formatChanged_ = false;
  // By font number; a number without an entry is an empty face of charset 0.
  std::map<int32_t, Font> fonts_;
  std::vector<uint32_t> colours_;
  std::vector<TextRun> runs_;
  size_t cursor_ = 0;
  int hexValue_ = 0;
  int hexDigits_ = 0;
};
