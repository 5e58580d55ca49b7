/*
 * Encode grows a string for as long as the table holds it, then writes its code and adds the
 * longer string as a new entry. Codes pass through PutCode into bytes, through PutByte into a
 * sub-block and through Flush into the caller's buffer. The first false from these stops the work,
 * since a block that could not be flushed stays full.
 */
#include "plugins/server/filters/GifLzwEncoder.h"

#include <algorithm>
#include <cstring>
#include <new>

void GifLzwEncoder::ResetTable() {
  // Single values are their own codes and stay out of the hash. The loop leaves next_ at the first
  // free code, past clear and end.
  std::fill(hash_.get(), hash_.get() + kHashSize, kEmpty);
  for (next_ = 0; next_ < rootCount_; ++next_) {
    prefix_[next_] = kEmpty;
    suffix_[next_] = static_cast<uint8_t>(next_);
  }
}

bool GifLzwEncoder::PutByte(uint8_t byte) {
  block_[blockFill_++] = byte;
  if (blockFill_ < kBlockBytes) return true;
  return Flush();
}

// Writes the sub-block gathered so far.
bool GifLzwEncoder::Flush() {
  // An empty block must not go out, as its zero count would end the image data.
  if (blockFill_ == 0) return true;
  // The extra one is the count byte; checking before writing keeps written_ within capacity_.
  if (capacity_ - written_ < blockFill_ + 1) return false;
  out_[written_++] = static_cast<uint8_t>(blockFill_);
  std::memcpy(out_ + written_, block_, blockFill_);
  written_ += blockFill_;
  blockFill_ = 0;
  return true;
}

bool GifLzwEncoder::PutCode(uint32_t code) {
  bits_ |= code << bitCount_;
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    if (!PutByte(static_cast<uint8_t>(bits_))) return false;
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  return true;
}

int32_t GifLzwEncoder::Find(int32_t prefix, uint8_t c, uint32_t* slot) const {
  *slot = ((uint32_t{c} << 8) ^ static_cast<uint32_t>(prefix)) % kHashSize;
  // The table size is prime, so the step reaches every slot, and at most 4096 entries leave empty
  // ones to stop at.
  while (hash_[*slot] != kEmpty) {
    const uint16_t code = hash_[*slot];
    if (prefix_[code] == prefix && suffix_[code] == c) return code;
    *slot = (*slot + kHashStep) % kHashSize;
  }
  return -1;
}

// Pixels 1, 1, 1 at code size 2 give the codes 4 (clear), 1, 6, 5 (end): writing 1 adds the pair
// 1, 1 as entry 6, which the last two pixels match. Pixels must be below 1 << codeSize, because
// their values serve as codes.
int GifLzwEncoder::Encode(const uint8_t* pixels, size_t count, uint32_t codeSize, uint8_t* out, size_t* length,
                          const uint8_t* alternates) {
  suffix_.reset(new (std::nothrow) uint8_t[kTableSize]);
  prefix_.reset(new (std::nothrow) uint16_t[kTableSize]);
  hash_.reset(new (std::nothrow) uint16_t[kHashSize]);
  if (!suffix_ || !prefix_ || !hash_) return kGifLzwNoMemory;
  out_ = out;
  capacity_ = *length;
  written_ = 0;
  bits_ = 0;
  bitCount_ = 0;
  blockFill_ = 0;
  const uint32_t clear = 1u << codeSize;
  rootCount_ = clear + 2;
  ResetTable();
  width_ = codeSize + 1;
  uint32_t limit = (1u << width_) - 1;
  bool ok = PutCode(clear);
  int32_t prefix = -1;
  uint32_t unused = 0;
  // How many pixels after n (up to a bound, which keeps long runs linear)
  // the string `from` goes on through the table.
  auto reach = [&](int32_t from, size_t n) {
    size_t length = 0;
    for (size_t at = n + 1; at < std::min(count, n + 1 + kLookAhead); ++at, ++length) {
      // Look-ups ahead write to unused, so they leave alone the slot kept for the new entry.
      int32_t code = Find(from, pixels[at], &unused);
      if (code < 0 && alternates[at] != pixels[at]) code = Find(from, alternates[at], &unused);
      if (code < 0) break;
      from = code;
    }
    return length;
  };
  for (size_t n = 0; n < count && ok; ++n) {
    const uint8_t c = pixels[n];
    if (prefix < 0) {
      prefix = c;
      continue;
    }
    uint32_t slot = 0;
    int32_t code = Find(prefix, c, &slot);
    if (alternates != nullptr && alternates[n] != c) {
      const int32_t other = Find(prefix, alternates[n], &unused);
      // With both held, the one that goes on further, the alternate on a tie.
      if (code < 0 || (other >= 0 && reach(other, n) >= reach(code, n))) code = other;
    }
    if (code >= 0) {
      prefix = code;
      continue;
    }
    ok = PutCode(static_cast<uint32_t>(prefix));
    // The next string starts with whichever value goes on further; the new
    // entry ends with that value, as the decoder adds it.
    uint8_t first = c;
    if (alternates != nullptr && alternates[n] != c && reach(alternates[n], n) > reach(c, n)) {
      first = alternates[n];
      // The slot held was found for c, so the other value needs its own.
      Find(prefix, first, &slot);
    }
    // A full table counts as passing the limit.
    uint32_t added = kTableSize;
    if (next_ < kTableSize) {
      prefix_[next_] = static_cast<uint16_t>(prefix);
      suffix_[next_] = first;
      hash_[slot] = static_cast<uint16_t>(next_);
      added = next_++;
    }
    // The decoder adds each entry one code later, so at width 3 the width grows on adding 8, not
    // 7. Past 12 bits, the clear code still goes out at 12 before the table starts over.
    if (added > limit) {
      if (++width_ > kMaxWidth) {
        --width_;
        ok = ok && PutCode(clear);
        ResetTable();
        width_ = codeSize + 1;
      }
      limit = (1u << width_) - 1;
    }
    prefix = first;
  }
  if (ok && prefix >= 0) ok = PutCode(static_cast<uint32_t>(prefix));
  ok = ok && PutCode(clear + 1);
  // The last bits fill a byte of their own, with zeros above them.
  if (ok && bitCount_ > 0) ok = PutByte(static_cast<uint8_t>(bits_));
  ok = ok && Flush();
  *length = written_;
  return ok ? kGifLzwOk : kGifLzwFull;
}
