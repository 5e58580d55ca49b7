// Reading JPEG images through libjpeg into bottom-up DIB rows. The object's
// err must come from JpegStdError; fatal library errors answer -1. Finishing
// and destroying the decompression object stay with the caller, also after a
// failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "framework/core/io/DataStream.h"

// Answers 0 to stop decoding; progress runs from 0 to 1.
using JpegProgressCallback = int (*)(void* context, float progress);

// Creates the decompression object (zero-initialised by the caller), reads the
// header and starts decompression: 0 with the output dimensions known, or -1.
int JpegReadHeader(j_decompress_ptr cinfo, DataStream* stream);
// The same, answering -1 for an image wider or taller than maxSide before
// decompression starts, and so before the library allocates for its size.
int JpegReadHeaderWithin(j_decompress_ptr cinfo, DataStream* stream, JDIMENSION maxSide);

// Bytes per DIB row of the started image: width × components rounded up to 4.
int32_t JpegDibStride(j_decompress_ptr cinfo);

// Decodes the image JpegReadHeader prepared, again from the stream's start,
// into rows (stride × height bytes, bottom-up; three components as blue,
// green, red). -1 on failure, when rows holds fewer than stride × height
// bytes, or when the callback stops it.
int JpegDecodeToDib(j_decompress_ptr cinfo, DataStream* stream, uint8_t* rows, int64_t rowsSize,
                    int32_t* rowStride, void* progressContext, JpegProgressCallback progress);
