// Run-length coding of BMP rows (BI_RLE8 and BI_RLE4). The decoder never
// writes outside its output nor reads past its input; the encoder grows its
// output, since a row can come out at twice its size and more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/errors.h"
#include "platform/types.h"

// Decodes into rows of stride bytes, the first decoded row at the start of
// output. progress(row) is asked after each end of line; a failing answer
// stops decoding with it. E_FAIL for a literal run that the data cuts short.
HRESULT DecodeBmpRle(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize, uint32_t width,
                     uint32_t height, uint32_t stride, uint32_t bits, const std::function<HRESULT(uint32_t)>& progress);

// Appends the image (rows of stride bytes in file order) to output; only the
// width's pixels of each row are coded, the row's alignment bytes are not.
// 4-bit literal runs hold an even number of indices.
void EncodeBmpRle(const uint8_t* rows, uint32_t width, uint32_t stride, uint32_t height, uint32_t bits,
                  std::vector<uint8_t>& output);
