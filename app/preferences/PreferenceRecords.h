// The records the preferences hold, with the byte layouts they are stored in.
// Records whose stored layout puts an 8-byte field where natural alignment
// would not are kept naturally in memory and stored field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

// The 8 channel-data bytes of a 16-bit RGBA colour value: four little-endian
// words, red, green, blue, alpha.
struct Color16 {
  std::array<uint8_t, 8> channels{};

  static Color16 FromWords(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha);
  bool operator==(const Color16&) const = default;
};
static_assert(sizeof(Color16) == 8);

// One row of a mouse-action table; a row with both keyMask and message -1 is empty.
struct KeyBinding {
  int32_t keyMask;  // -1: the row needs no key
  int32_t message;  // -1: any mouse message
  int32_t flags;    // bit 0: left out of the hint text

  bool operator==(const KeyBinding&) const = default;
};
static_assert(sizeof(KeyBinding) == 12 && offsetof(KeyBinding, message) == 4 && offsetof(KeyBinding, flags) == 8);

constexpr KeyBinding kEmptyBinding{-1, -1, 0};
constexpr int32_t kAnyMessage = -1;

// Set outline, fill and background colour, set current colour, cycle to the
// next and to the previous colour.
using PickColorTable = std::array<KeyBinding, 6>;
// Zoom in, zoom out, one to one, fit image to window, zoom to selection.
using ZoomActionTable = std::array<KeyBinding, 5>;
static_assert(sizeof(PickColorTable) == 72 && sizeof(ZoomActionTable) == 60);

// The main window's placement as the window manager keeps it.
struct WinState {
  uint32_t length;
  uint32_t flags;
  uint32_t showCmd;
  POINT minPosition;
  POINT maxPosition;
  RECT normalPosition;

  bool operator==(const WinState& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};
static_assert(sizeof(WinState) == 44 && offsetof(WinState, normalPosition) == 28);

// How image files are inserted into an animation as frames.
struct InsertOptions {
  static constexpr size_t kStoredSize = 36;
  static constexpr size_t kDelayOffset = 8;
  static constexpr size_t kUnitKindOffset = 16;

  uint32_t method;    // 0 as new frames, 1 onto the current layer
  uint32_t location;  // 0 before the current frame, 1 after it
  int64_t frameDelayNs;
  uint32_t delayUnitKind;
  uint32_t dimensions;  // 0 fit to the image, 1 resize to the largest
  uint32_t placement;   // 0 position, 1 stretch or shrink
  uint32_t anchor;      // column in the low byte, row in the second
  uint32_t keepAspect;

  using Bytes = std::array<uint8_t, kStoredSize>;
  Bytes Store() const;
  static InsertOptions Restore(const Bytes& bytes);
  bool operator==(const InsertOptions&) const = default;
};

// The onion-skinning switch and settings every animation window copies.
struct OnionSkinRecord {
  static constexpr size_t kStoredSize = 20;
  static constexpr size_t kOpacityOffset = 12;

  uint32_t enabled;
  uint32_t framesBefore;
  uint32_t framesAfter;
  double opacity;

  using Bytes = std::array<uint8_t, kStoredSize>;
  Bytes Store() const;
  static OnionSkinRecord Restore(const Bytes& bytes);
  bool operator==(const OnionSkinRecord&) const = default;
};
