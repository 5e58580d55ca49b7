#include "video/RleFrames.h"

#include <algorithm>

namespace platform {
namespace {

constexpr size_t kLongest = 255;
// Shorter stretches of differing bytes cost no more as runs of one or two.
constexpr size_t kShortestLiteral = 3;
constexpr uint8_t kEscape = 0;
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;

size_t RunAt(const uint8_t* row, size_t at, size_t width) {
  size_t run = 1;
  while (at + run < width && run < kLongest && row[at + run] == row[at]) ++run;
  return run;
}

void EncodeRow(const uint8_t* row, size_t width, std::vector<uint8_t>* out) {
  size_t at = 0;
  while (at < width) {
    size_t run = RunAt(row, at, width);
    if (run >= kShortestLiteral || width - at < kShortestLiteral) {
      out->push_back(static_cast<uint8_t>(run));
      out->push_back(row[at]);
      at += run;
      continue;
    }
    // Differing bytes as they stand, until a run worth its own code begins.
    size_t end = at + run;
    while (end < width && end - at < kLongest && RunAt(row, end, width) < kShortestLiteral) ++end;
    size_t literal = std::min(end - at, kLongest);
    if (literal < kShortestLiteral) {
      out->push_back(static_cast<uint8_t>(run));
      out->push_back(row[at]);
      at += run;
      continue;
    }
    out->push_back(kEscape);
    out->push_back(static_cast<uint8_t>(literal));
    out->insert(out->end(), row + at, row + at + literal);
    if (literal % 2 != 0) out->push_back(0);  // absolute runs end on a word
    at += literal;
  }
}

}  // namespace

void EncodeRle8(const uint8_t* rows, int width, int height, size_t stride, std::vector<uint8_t>* out) {
  out->clear();
  for (int y = 0; y < height; ++y) {
    EncodeRow(rows + static_cast<size_t>(y) * stride, static_cast<size_t>(width), out);
    out->push_back(kEscape);
    out->push_back(y + 1 < height ? kEndOfLine : kEndOfBitmap);
  }
}

}  // namespace platform
