/*
 * Encodes pictures into FLI/FLC sub-chunks and assembles them into a complete file in memory. A
 * test makes FlicChunk values with the encoders, groups them into frames and passes those to
 * WriteFlic, which adds the headers, the padding and the sizes. Both delta encoders find their
 * changes through Spans, which compares one line of two pictures. Multi-byte numbers are stored
 * low byte first, and sizes are filled in once the bytes they cover have been written.
 */
#include "plugins/server/tests/helpers/FlicWriter.h"

#include <algorithm>
#include <cstddef>

namespace {

// Bits above 16 are dropped, which FlicWordDelta relies on for its negative skip words.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Overwrites four bytes that must already exist; used for sizes known only after their content.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int n = 0; n < 4; ++n) out[at + n] = static_cast<uint8_t>(v >> (8 * n));
}

// Changed spans of one line as (start, length), each at most `limit` units.
std::vector<std::pair<uint32_t, uint32_t>> Spans(const uint8_t* before, const uint8_t* after, uint32_t width,
                                                 uint32_t unit, uint32_t limit) {
  // Starts are in bytes but lengths are in units, and width must be a multiple of unit. With unit
  // 2 and changes at bytes 2 and 5, the pairs at 2 and 4 both differ and join into (2, 2).
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  for (uint32_t x = 0; x < width; x += unit) {
    bool changed = false;
    for (uint32_t b = 0; b < unit; ++b) changed = changed || before[x + b] != after[x + b];
    if (!changed) continue;
    // A span grows only when this unit follows it directly and it is below the limit; a longer
    // change goes on in a new span with no gap.
    if (!spans.empty() && spans.back().first + spans.back().second * unit == x && spans.back().second < limit) {
      ++spans.back().second;
    } else {
      spans.push_back({x, 1});
    }
  }
  return spans;
}

}  // namespace

FlicChunk FlicPalette(bool sixtyFour, const std::vector<FlicPaletteRun>& runs) {
  // The flag only selects the chunk type. The colour bytes are stored as given, so for type 11 the
  // caller supplies values from 0 to 63.
  FlicChunk chunk{static_cast<uint16_t>(sixtyFour ? 11 : 4), {}};
  Put16(chunk.data, static_cast<uint32_t>(runs.size()));
  for (const FlicPaletteRun& run : runs) {
    chunk.data.push_back(run.skip);
    chunk.data.push_back(static_cast<uint8_t>(run.rgb.size() / 3));  // 256 entries give 0
    chunk.data.insert(chunk.data.end(), run.rgb.begin(), run.rgb.end());
  }
  return chunk;
}

FlicChunk FlicBlack() { return {13, {}}; }

FlicChunk FlicCopy(const FlicIndices& picture) { return {16, picture}; }

FlicChunk FlicByteRun(const FlicIndices& picture, uint32_t width) {
  FlicChunk chunk{15, {}};
  for (size_t row = 0; row < picture.size(); row += width) {
    // This is the line's packet count, which FLC readers ignore in favour of the line width, as a
    // wide line can need more packets than a byte can count.
    chunk.data.push_back(0);
    for (uint32_t x = 0; x < width;) {
      uint32_t run = 1;
      while (x + run < width && run < 127 && picture[row + x + run] == picture[row + x]) ++run;
      if (run >= 3) {
        chunk.data.push_back(static_cast<uint8_t>(run));
        chunk.data.push_back(picture[row + x]);
        x += run;
        continue;
      }
      uint32_t literal = 0;
      // Literals stop where three equal bytes begin, so that the next pass can code those as a
      // run.
      while (x + literal < width && literal < 127 &&
             !(x + literal + 2 < width && picture[row + x + literal] == picture[row + x + literal + 1] &&
               picture[row + x + literal] == picture[row + x + literal + 2])) {
        ++literal;
      }
      if (literal == 0) literal = 1;
      chunk.data.push_back(static_cast<uint8_t>(-static_cast<int8_t>(literal)));
      chunk.data.insert(chunk.data.end(), picture.begin() + static_cast<long>(row + x),
                        picture.begin() + static_cast<long>(row + x + literal));
      x += literal;
    }
  }
  return chunk;
}

FlicChunk FlicByteDelta(const FlicIndices& before, const FlicIndices& after, uint32_t width) {
  FlicChunk chunk{12, {}};
  const auto height = static_cast<uint32_t>(after.size() / width);
  uint32_t first = height, last = 0;
  for (uint32_t y = 0; y < height; ++y) {
    if (!Spans(&before[y * width], &after[y * width], width, 1, 127).empty()) {
      first = std::min(first, y);
      last = y;
    }
  }
  if (first == height) first = last = 0;
  Put16(chunk.data, first);
  Put16(chunk.data, last - first + 1);
  for (uint32_t y = first; y <= last; ++y) {
    // The limit of 127 keeps the length byte positive; a negative one would tell the reader to
    // repeat a value.
    const auto spans = Spans(&before[y * width], &after[y * width], width, 1, 127);
    chunk.data.push_back(static_cast<uint8_t>(spans.size()));
    uint32_t x = 0;
    for (const auto& [start, length] : spans) {
      // The skip counts from the end of the previous span: changes at 3 to 4 and at 9 give skips 3
      // and 4.
      chunk.data.push_back(static_cast<uint8_t>(start - x));
      chunk.data.push_back(static_cast<uint8_t>(length));
      chunk.data.insert(chunk.data.end(), after.begin() + y * width + start,
                        after.begin() + y * width + start + length);
      x = start + length;
    }
  }
  return chunk;
}

FlicChunk FlicWordDelta(const FlicIndices& before, const FlicIndices& after, uint32_t width) {
  FlicChunk chunk{7, {}};
  const auto height = static_cast<uint32_t>(after.size() / width);
  // Lines are gathered apart because the number of changed lines has to come before them.
  std::vector<uint8_t> lines;
  uint32_t changedLines = 0, skipped = 0;
  for (uint32_t y = 0; y < height; ++y) {
    const auto spans = Spans(&before[y * width], &after[y * width], width, 2, 127);
    if (spans.empty()) {
      ++skipped;
      continue;
    }
    // Three unchanged lines give 0xFFFD, which is -3 as a signed word; its two top bits mark it as
    // a skip and not a packet count. Unchanged lines at the bottom are never written, as no
    // changed line follows them.
    if (skipped > 0) Put16(lines, 0x10000 - skipped);
    skipped = 0;
    Put16(lines, static_cast<uint32_t>(spans.size()));
    uint32_t x = 0;
    for (const auto& [start, words] : spans) {
      lines.push_back(static_cast<uint8_t>(start - x));
      lines.push_back(static_cast<uint8_t>(words));
      lines.insert(lines.end(), after.begin() + y * width + start, after.begin() + y * width + start + words * 2);
      x = start + words * 2;
    }
    ++changedLines;
  }
  Put16(chunk.data, changedLines);
  chunk.data.insert(chunk.data.end(), lines.begin(), lines.end());
  return chunk;
}

std::vector<uint8_t> WriteFlic(bool flc, uint16_t width, uint16_t height, uint32_t speed,
                               const std::vector<FlicTestFrame>& frames, uint16_t count, bool prefix) {
  std::vector<uint8_t> out(128, 0);
  // Together these bytes read 0xAF11 for FLI; the FLC case below turns that into 0xAF12.
  out[4] = 0x11;
  out[5] = 0xAF;
  if (flc) out[4] = 0x12;
  out[6] = static_cast<uint8_t>(count);
  out[7] = static_cast<uint8_t>(count >> 8);
  out[8] = static_cast<uint8_t>(width);
  out[9] = static_cast<uint8_t>(width >> 8);
  out[10] = static_cast<uint8_t>(height);
  out[11] = static_cast<uint8_t>(height >> 8);
  out[12] = 8;  // bits per pixel
  out[14] = 3;
  // Stored as given: FLI readers take it as ticks of 1/70 second, FLC readers as milliseconds.
  Set32(out, 16, speed);
  if (prefix) {
    // The size covers the chunk's own 16-byte header, and there are no sub-chunks behind it.
    Put32(out, 16);
    Put16(out, 0xF100);
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);
  }
  std::vector<size_t> starts;
  for (const FlicTestFrame& frame : frames) {
    starts.push_back(out.size());
    const size_t start = out.size();
    Put32(out, 0);
    Put16(out, 0xF1FA);
    Put16(out, static_cast<uint32_t>(frame.chunks.size()));
    Put16(out, frame.delayMs);
    Put16(out, 0);
    Put32(out, 0);
    for (const FlicChunk& chunk : frame.chunks) {
      // Sub-chunks keep an even size, as the format's writers pad them.
      const size_t padded = chunk.data.size() + (chunk.data.size() & 1);
      // The size includes the 6-byte header and the padding: 5 data bytes are stored as 12.
      Put32(out, static_cast<uint32_t>(6 + padded));
      Put16(out, chunk.type);
      out.insert(out.end(), chunk.data.begin(), chunk.data.end());
      if (chunk.data.size() & 1) out.push_back(0);
    }
    Set32(out, start, static_cast<uint32_t>(out.size() - start));
  }
  Set32(out, 0, static_cast<uint32_t>(out.size()));
  if (flc && !starts.empty()) {
    // FLC headers hold the offsets of the first two frames. The first is 128, or 144 after a
    // prefix chunk, and a lone frame is entered twice.
    Set32(out, 80, static_cast<uint32_t>(starts[0]));
    Set32(out, 84, static_cast<uint32_t>(starts.size() > 1 ? starts[1] : starts[0]));
  }
  return out;
}
