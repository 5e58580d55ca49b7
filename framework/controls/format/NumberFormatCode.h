// The format code of FormatNumber and ParseNumber: the kind of number in the
// low 16 bits, the characters an edit field accepts in bits 16-23 and three
// flags above them.
#pragma once

#include <cstdint>

constexpr uint32_t NF_PLAIN = 0;
constexpr uint32_t NF_FIXED = 1;
constexpr uint32_t NF_COLOR16 = 2;
constexpr uint32_t NF_HEX = 3;
constexpr uint32_t NF_PERCENT = 4;
constexpr uint32_t NF_RGB = 5;
constexpr uint32_t NF_ELAPSED = 6;
constexpr uint32_t NF_SECONDS = 7;
constexpr uint32_t NF_MILLISECONDS = 8;
constexpr uint32_t NF_TIMECODE = 9;
constexpr uint32_t NF_TIMECODE_MS = 10;
constexpr uint32_t NF_INT = 11;
constexpr uint32_t NF_PIXELS = 12;
constexpr uint32_t NF_MM = 13;
constexpr uint32_t NF_CM = 14;
constexpr uint32_t NF_INCHES = 15;
constexpr uint32_t NF_BYTES = 16;
constexpr uint32_t NF_KB = 17;
constexpr uint32_t NF_MB = 18;
constexpr uint32_t NF_MEMORY = 19;
constexpr uint32_t NF_CODE_MASK = 0xFFFF;

constexpr uint32_t NF_INPUT_HEX = 0x10000;
constexpr uint32_t NF_INPUT_DECIMAL = 0x20000;
constexpr uint32_t NF_INPUT_TIME = 0x30000;
constexpr uint32_t NF_INPUT_INCHES = 0x40000;

// For an edit field: the Edit member of each grouping setting applies.
constexpr uint32_t NF_EDIT = 0x1000000;
// Codes 0 and 1 append "%".
constexpr uint32_t NF_UNITS = 0x2000000;
// Codes 0 and 1 read the decimals as significant digits.
constexpr uint32_t NF_SIGNIFICANT = 0x4000000;
