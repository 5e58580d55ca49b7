// The stored records of the small command dialogs, each with its built-in
// default and its little-endian layout (Pack and Unpack take exactly kSize
// bytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct GotoRecord {
  // 8 bytes of time and three fields of 4 make 20. The struct itself is padded to a multiple of 8,
  // so it cannot be copied to the stored form as a block.
  static constexpr size_t kSize = 20;
  static constexpr const char* kKey = "DlgGoto";
  // In nanoseconds; DlgGoto shows a negative stored value as 0.
  int64_t time = 0;
  uint32_t timeUnit = 0x30008;
  uint32_t frame = 0;  // 1-based; 0 shows as 1
  // Tells which of the two targets counts; the other is stored as well.
  uint32_t byTime = 0;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const GotoRecord&) const = default;
};

struct FrameDelayRecord {
  static constexpr size_t kSize = 64;
  static constexpr const char* kKey = "DlgFrameDelay";
  uint32_t frames = 1;  // 0 current, 1 selected, 2 all
  uint32_t currentUnit = 1;
  uint32_t newUnit = 1;
  uint32_t mode = 0;  // 0 change to, 1 increase by, 2 decrease by, 3 scale by
  // Nanoseconds, as are increase and decrease: 100000000 is 100 ms. DlgFrameDelay replaces this
  // one with the current frame's delay when it opens.
  int64_t toDelay = 100000000;
  uint32_t toUnit = 1;
  int64_t increase = 100000000;
  uint32_t increaseUnit = 1;
  int64_t decrease = 100000000;
  uint32_t decreaseUnit = 1;
  // A fraction, shown by the dialog as a percentage: 0.9 appears as 90.
  double factor = 0.9;
  uint32_t infoShown = 0;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const FrameDelayRecord&) const = default;
};

struct FrameNameRecord {
  // 4 bytes for frames and 40 for the name.
  static constexpr size_t kSize = 44;
  static constexpr size_t kNameBytes = 40;
  static constexpr const char* kKey = "DlgFrameName";
  uint32_t frames = 1;
  // Zero-terminated: 39 characters at most.
  std::array<char, kNameBytes> name{};
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  // Compares all 40 name bytes, including those after the zero. Two records with the same text are
  // equal only if their tails match, so the tail has to be kept cleared.
  bool operator==(const FrameNameRecord&) const = default;
};

struct GridRecord {
  // Four lengths of 8 bytes, four units of 4, two flags of 4, the 4 colour bytes and four pixel
  // counts of 4: 32 + 16 + 8 + 4 + 16 = 76.
  static constexpr size_t kSize = 76;
  static constexpr const char* kKey = "DlgGrid";
  // Nanometres: 25400000 is 25.4 mm, one inch.
  int64_t spacingX = 25400000;
  int64_t spacingY = 25400000;
  int64_t offsetX = 0;
  int64_t offsetY = 0;
  // In the order spacing x, spacing y, offset x, offset y, which DlgGrid relies on when it indexes
  // its panes.
  std::array<uint32_t, 4> units{12, 12, 12, 12};
  uint32_t showGrid = 1;
  uint32_t snapToGrid = 1;
  // A colour of type 8: blue, green, red, alpha.
  std::array<uint8_t, 4> color{255, 0, 0, 255};
  // The same four lengths in pixels, filled by DlgGrid::ReadRecord. Showing a record goes by the
  // nanometre lengths and does not look at these.
  int32_t spacingXPx = 0;
  int32_t spacingYPx = 0;
  int32_t offsetXPx = 0;
  int32_t offsetYPx = 0;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const GridRecord&) const = default;
};

struct InsertFramesRecord {
  // Two fields of 8 bytes and five of 4.
  static constexpr size_t kSize = 36;
  static constexpr const char* kKey = "DlgInsertFrames";
  int64_t length = 100000000;
  int64_t delay = 100000000;
  uint32_t after = 0;
  uint32_t duplicates = 0;
  uint32_t lengthUnit = 11;
  uint32_t delayUnit = 1;
  uint32_t count = 1;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const InsertFramesRecord&) const = default;
};

struct LayerSlideRecord {
  static constexpr size_t kSize = 16;
  static constexpr const char* kKey = "DlgLayerSlide";
  uint32_t right = 0;  // 0 slide left, 1 slide right
  uint32_t left = 1;
  uint32_t rightAmount = 1;
  uint32_t layers = 1;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const LayerSlideRecord&) const = default;
};

struct FrameSelectionRecord {
  static constexpr size_t kSize = 12;
  static constexpr const char* kKey = "DlgAdvancedFrameSelection";
  uint32_t frames = 2;  // 1 selected, 2 all
  uint32_t select = 1;
  uint32_t skip = 1;
  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const FrameSelectionRecord&) const = default;
};
