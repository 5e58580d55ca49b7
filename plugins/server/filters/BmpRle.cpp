/*
 * Converts between palette indices and the byte pairs of BMP run-length data. The decoder walks
 * the pairs with a pixel position that runs, literals, line ends and jumps move forward, and
 * stores through RowWriter, which drops what falls outside the image. The encoder takes each row
 * by itself, choosing at every position between a run and a literal by measuring how far the next
 * repetition is. At 4 bits a run repeats a pair of indices instead of a single one.
 */
#include "plugins/server/filters/BmpRle.h"

namespace {

constexpr uint32_t kMaxRun = 255;

class RowWriter {
 public:
  RowWriter(uint8_t* output, size_t size, uint32_t width, uint32_t height, uint32_t stride, uint32_t bits)
      : output_(output), size_(size), width_(width), height_(height), stride_(stride), bits_(bits) {}

  // Pixels beyond the row or the image are dropped.
  void Put(uint32_t x, uint32_t y, uint8_t value) const {
    if (x >= width_ || y >= height_) return;
    // At 4 bits two pixels share a byte, the even one in the high half: x = 5 lands in the low
    // half of byte 2. The other half is kept.
    const size_t at = size_t{y} * stride_ + (bits_ == 8 ? x : x / 2);
    if (at >= size_) return;
    if (bits_ == 8) {
      output_[at] = value;
    } else if (x % 2 == 0) {
      output_[at] = static_cast<uint8_t>((output_[at] & 0x0F) | (value << 4));
    } else {
      output_[at] = static_cast<uint8_t>((output_[at] & 0xF0) | (value & 0x0F));
    }
  }

 private:
  uint8_t* output_;
  size_t size_;
  uint32_t width_;
  uint32_t height_;
  uint32_t stride_;
  uint32_t bits_;
};

}  // namespace

HRESULT DecodeBmpRle(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize, uint32_t width,
                     uint32_t height, uint32_t stride, uint32_t bits, const std::function<HRESULT(uint32_t)>& progress) {
  const RowWriter writer(output, outputSize, width, height, stride, bits);
  // Kept in 64 bits so that long runs and jumps past the edge cannot wrap back into the image; put
  // checks the range before it narrows them.
  uint64_t x = 0;
  uint64_t y = 0;
  size_t in = 0;
  auto put = [&](uint8_t value) {
    if (x < width && y < height) writer.Put(static_cast<uint32_t>(x), static_cast<uint32_t>(y), value);
    ++x;
  };
  // Stops once all rows are done, so the end-of-image mark is optional, and data that ends between
  // pairs is accepted.
  while (in + 2 <= inputSize && y < height) {
    const uint8_t count = input[in];
    const uint8_t value = input[in + 1];
    in += 2;
    if (count > 0) {
      for (uint32_t n = 0; n < count; ++n) {
        // At 4 bits the two halves take turns: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
        put(bits == 8 ? value : (n % 2 == 0 ? value >> 4 : value & 0x0F));
      }
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
      const HRESULT answer = progress(static_cast<uint32_t>(y));
      if (FAILED(answer)) return answer;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (in + 2 > inputSize) break;
      // A jump leaves the pixels it passes as they were, so the caller has to clear the output
      // beforehand.
      x += input[in];
      y += input[in + 1];
      in += 2;
    } else {
      // Literals are padded to an even number of bytes: 5 indices at 4 bits take 3 bytes and the
      // input moves on by 4. If the last pad byte is absent, the loop condition ends the decoding.
      const size_t bytes = bits == 8 ? value : (value + 1u) / 2;
      // A run cut off by the end of the data is a damaged file, not a short picture.
      if (bytes > inputSize - in) return E_FAIL;
      for (uint32_t n = 0; n < value; ++n) {
        const uint8_t byte = input[in + (bits == 8 ? n : n / 2)];
        put(bits == 8 ? byte : (n % 2 == 0 ? byte >> 4 : byte & 0x0F));
      }
      in += (bytes + 1) / 2 * 2;
    }
  }
  return S_OK;
}

namespace {

uint8_t PixelAt(const uint8_t* row, uint32_t index, uint32_t bits) {
  if (bits == 8) return row[index];
  const uint8_t byte = row[index / 2];
  return index % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Pixels before a repetition begins: two equal pixels, or for 4 bits a
// two-pixel pattern that repeats.
uint32_t LiteralLength(const uint8_t* row, uint32_t at, uint32_t count, uint32_t bits) {
  // Distance at which a repetition shows: 8-bit 1 2 3 3 has 2 pixels before the equal pair, 4-bit
  // 1 2 3 4 3 4 has 2 before the pattern 3 4 repeats.
  const uint32_t lag = bits == 8 ? 1 : 2;
  uint32_t length = 0;
  for (uint32_t k = at; k < count && length < kMaxRun; ++k, ++length) {
    if (k + lag < count && PixelAt(row, k, bits) == PixelAt(row, k + lag, bits)) break;
  }
  return length;
}

uint32_t RunLength(const uint8_t* row, uint32_t at, uint32_t count, uint32_t bits) {
  uint32_t length = 0;
  const uint32_t lag = bits == 8 ? 0 : 1;
  // Compares with the first pixel, or at 4 bits with the first two in turn: 1 2 1 2 3 gives 4. The
  // first pixel always matches itself, so the result is at least 1 and the encoder moves on.
  while (at + length < count && length < kMaxRun &&
         PixelAt(row, at + length, bits) == PixelAt(row, at + (length & lag), bits)) {
    ++length;
  }
  return length;
}

}  // namespace

void EncodeBmpRle(const uint8_t* rows, uint32_t width, uint32_t stride, uint32_t height, uint32_t bits,
                  std::vector<uint8_t>& output) {
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + size_t{y} * stride;
    uint32_t at = 0;
    while (at < width) {
      uint32_t literal = LiteralLength(row, at, width, bits);
      // Literal counts 0, 1 and 2 are taken by the end-of-line, end-of-image and jump codes, so
      // shorter stretches go out as runs, even of one pixel.
      if (literal < 3) {
        const uint32_t run = RunLength(row, at, width, bits);
        const uint8_t first = PixelAt(row, at, bits);
        uint8_t value = first;
        if (bits == 4) {
          const uint8_t second = at + 1 < width ? PixelAt(row, at + 1, bits) : 0;
          value = static_cast<uint8_t>(first << 4 | second);
        }
        output.push_back(static_cast<uint8_t>(run));
        output.push_back(value);
        at += run;
        continue;
      }
      // A widely used reader steps an odd 4-bit literal wrongly: the run ends
      // one index early and that index follows as a run of its own.
      const bool odd = bits == 4 && literal % 2 != 0;
      // A literal of 5 becomes one of 4 plus a run of 1; a literal of 3 drops to 2 and takes the
      // pair branch below.
      if (odd) --literal;
      if (literal == 2) {
        // Too short for a literal; a pair alternates its two nibbles.
        output.push_back(2);
        output.push_back(static_cast<uint8_t>(PixelAt(row, at, bits) << 4 | PixelAt(row, at + 1, bits)));
      } else {
        output.push_back(0);
        output.push_back(static_cast<uint8_t>(literal));
        const size_t start = output.size();
        for (uint32_t n = 0; n < literal; ++n) {
          const uint8_t pixel = PixelAt(row, at + n, bits);
          if (bits == 8) {
            output.push_back(pixel);
          } else if (n % 2 == 0) {
            output.push_back(static_cast<uint8_t>(pixel << 4));
          } else {
            output.back() |= pixel;
          }
        }
        // Counts from this literal's own start: 3 bytes of indices get one zero byte, as the
        // decoder skips to an even length.
        if ((output.size() - start) % 2 != 0) output.push_back(0);
      }
      at += literal;
      if (odd) {
        output.push_back(1);
        output.push_back(static_cast<uint8_t>(PixelAt(row, at, bits) << 4));
        ++at;
      }
    }
    // Each row closes with its own end-of-line pair, the last one too; the end-of-image pair
    // follows once after all rows.
    output.push_back(0);
    output.push_back(0);
  }
  output.push_back(0);
  output.push_back(1);
}
