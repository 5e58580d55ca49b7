// Writing JPEG images through libjpeg from bottom-up 24-bit DIB rows. The
// object's err must come from JpegStdError; fatal library errors answer -1.
#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "framework/core/io/DataStream.h"
#include "framework/core/io/JpegDecode.h"

// Creates the compression object (zero-initialised by the caller) and
// attaches the stream: 0, or -1.
int JpegOpenWriter(j_compress_ptr cinfo, DataStream* stream);

struct JpegImage {
  const uint8_t* rows;  // bottom row first, blue-green-red
  uint32_t stride;
  uint32_t width;
  uint32_t height;
  int quality;  // 1 to 100, with baseline tables
  bool progressive;
};

// Writes the whole image: 0, or -1 after a library error or when the
// callback stops it. Destroying the object stays with the caller.
int JpegWriteImage(j_compress_ptr cinfo, const JpegImage& image, void* progressContext,
                   JpegProgressCallback progress);
