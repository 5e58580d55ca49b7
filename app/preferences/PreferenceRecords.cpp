/*
 * Packs the preference records into fixed byte arrays and unpacks them again, one field at a time
 * at explicit offsets. A record's Store and Restore use the same offsets, so a field moved in one
 * must move in the other, or saved values come back shifted.
 */
#include "app/preferences/PreferenceRecords.h"

#include <bit>
#include <cstring>

namespace {

// Stored records are little-endian, as the machines they come from are.
template <typename T, size_t N>
void Put(std::array<uint8_t, N>& bytes, size_t offset, T value) {
  // memcpy keeps the machine's byte order, so a big-endian build has to stop here instead of
  // storing reversed fields.
  static_assert(std::endian::native == std::endian::little);
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

template <typename T, size_t N>
T Get(const std::array<uint8_t, N>& bytes, size_t offset) {
  T value;
  // Copied rather than cast, because an offset may be unaligned for its type: the 8-byte opacity
  // sits at offset 12.
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

}  // namespace

Color16 Color16::FromWords(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha) {
  Color16 color;
  const uint16_t words[4] = {red, green, blue, alpha};
  std::memcpy(color.channels.data(), words, sizeof(words));
  return color;
}

InsertOptions::Bytes InsertOptions::Store() const {
  // Seven 4-byte fields and the 8-byte delay make 36 bytes; natural alignment would round the
  // struct itself up to 40.
  Bytes bytes{};
  Put(bytes, 0, method);
  Put(bytes, 4, location);
  Put(bytes, kDelayOffset, frameDelayNs);
  Put(bytes, kUnitKindOffset, delayUnitKind);
  Put(bytes, 20, dimensions);
  Put(bytes, 24, placement);
  Put(bytes, 28, anchor);
  Put(bytes, 32, keepAspect);
  return bytes;
}

InsertOptions InsertOptions::Restore(const Bytes& bytes) {
  // The values match the fields by position, so they must stay in declaration order.
  return {Get<uint32_t>(bytes, 0),           Get<uint32_t>(bytes, 4),
          Get<int64_t>(bytes, kDelayOffset), Get<uint32_t>(bytes, kUnitKindOffset),
          Get<uint32_t>(bytes, 20),          Get<uint32_t>(bytes, 24),
          Get<uint32_t>(bytes, 28),          Get<uint32_t>(bytes, 32)};
}

OnionSkinRecord::Bytes OnionSkinRecord::Store() const {
  Bytes bytes{};
  Put(bytes, 0, enabled);
  Put(bytes, 4, framesBefore);
  Put(bytes, 8, framesAfter);
  Put(bytes, kOpacityOffset, opacity);
  return bytes;
}

OnionSkinRecord OnionSkinRecord::Restore(const Bytes& bytes) {
  return {Get<uint32_t>(bytes, 0), Get<uint32_t>(bytes, 4), Get<uint32_t>(bytes, 8),
          Get<double>(bytes, kOpacityOffset)};
}
