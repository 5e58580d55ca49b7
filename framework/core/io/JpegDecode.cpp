#include "framework/core/io/JpegDecode.h"

#include <csetjmp>
#include <cstring>

#include "framework/core/io/JpegErrorManager.h"
#include "framework/core/io/JpegStreamSource.h"

namespace {

constexpr JDIMENSION kRowsPerRead = 10;

j_common_ptr Common(j_decompress_ptr cinfo) {
  return reinterpret_cast<j_common_ptr>(cinfo);
}

// The library may leave through the jump buffer anywhere below; callers arm
// it first and keep no state of their own across these calls.
int StartImage(j_decompress_ptr cinfo, DataStream* stream, JDIMENSION maxSide) {
  JpegInstallStreamSource(cinfo, stream);
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || cinfo->image_width > maxSide ||
      cinfo->image_height > maxSide) {
    return -1;
  }
  // The library's colour converter writes DIB order itself; the samples are
  // those of RGB output.
  if (cinfo->out_color_space == JCS_RGB) {
    cinfo->out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(cinfo);
  return 0;
}

void StoreRow(const JSAMPLE* source, uint8_t* destination, j_decompress_ptr cinfo) {
  if (cinfo->output_components == 1 || cinfo->output_components == 3) {
    std::memcpy(destination, source, static_cast<size_t>(cinfo->output_width) * cinfo->output_components);
  }
}

int DecodeRows(j_decompress_ptr cinfo, DataStream* stream, uint8_t* rows, int64_t rowsSize, int32_t* rowStride,
               void* progressContext, JpegProgressCallback progress) {
  // The object keeps its permanent pool (and the source manager in it); only
  // the previous image's state is dropped before the stream is read again.
  jpeg_abort_decompress(cinfo);
  DataStream::Seek(stream, 0, SEEK_SET);
  if (StartImage(cinfo, stream, JPEG_MAX_DIMENSION) != 0) {
    return -1;
  }
  const int32_t stride = JpegDibStride(cinfo);
  *rowStride = stride;
  const JDIMENSION height = cinfo->output_height;
  if (static_cast<int64_t>(stride) * height > rowsSize) {
    return -1;
  }
  const JDIMENSION step = height / 100 > 0 ? height / 100 : 1;
  JSAMPARRAY buffer = (*cinfo->mem->alloc_sarray)(Common(cinfo), JPOOL_IMAGE, static_cast<JDIMENSION>(stride),
                                                  kRowsPerRead);
  while (cinfo->output_scanline < height) {
    const JDIMENSION first = cinfo->output_scanline;
    const JDIMENSION read = jpeg_read_scanlines(cinfo, buffer, kRowsPerRead);
    for (JDIMENSION i = 0; i < read; ++i) {
      const JDIMENSION y = first + i;
      StoreRow(buffer[i], rows + static_cast<int64_t>(height - y - 1) * stride, cinfo);
      if (progress && progressContext && y % step == 0 &&
          progress(progressContext, static_cast<float>(y) / static_cast<float>(height)) == 0) {
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace

int32_t JpegDibStride(j_decompress_ptr cinfo) {
  const int64_t bytes = static_cast<int64_t>(cinfo->output_width) * cinfo->output_components;
  return static_cast<int32_t>((bytes + 3) & ~int64_t{3});
}

int JpegReadHeader(j_decompress_ptr cinfo, DataStream* stream) {
  return JpegReadHeaderWithin(cinfo, stream, JPEG_MAX_DIMENSION);
}

int JpegReadHeaderWithin(j_decompress_ptr cinfo, DataStream* stream, JDIMENSION maxSide) {
  if (setjmp(JpegErrors(Common(cinfo))->jump)) {
    return -1;
  }
  jpeg_create_decompress(cinfo);
  return StartImage(cinfo, stream, maxSide);
}

int JpegDecodeToDib(j_decompress_ptr cinfo, DataStream* stream, uint8_t* rows, int64_t rowsSize,
                    int32_t* rowStride, void* progressContext, JpegProgressCallback progress) {
  if (setjmp(JpegErrors(Common(cinfo))->jump)) {
    return -1;
  }
  return DecodeRows(cinfo, stream, rows, rowsSize, rowStride, progressContext, progress);
}
