/*
 * Compresses one bottom-up 24-bit picture into a complete JPEG image in memory. libjpeg reports
 * errors by jumping back into EncodeJpeg, which then returns false with `out` untouched. On
 * success the finished bytes are copied from libjpeg's buffer into `out`, replacing what it held.
 */
#include "video/JpegFrames.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// After <cstdio>: jpeglib.h uses FILE without declaring it.
#include <jpeglib.h>

namespace platform {
namespace {

// JpegExit casts the manager's address to this struct, so the manager must come first.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void JpegExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); }

}  // namespace

bool EncodeJpeg(const VideoFormat& format, const uint8_t* picture, int quality, std::vector<uint8_t>* out) {
  jpeg_compress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegExit;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(failure.back) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed, hence
  // std::free below.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(format.width);
  info.image_height = static_cast<JDIMENSION>(format.height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  // Reads in_color_space, so that is set before; it also resets quality and sampling, so those
  // follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full colour resolution: frames of drawings have sharp coloured edges.
  for (int i = 0; i < info.num_components; ++i) {
    info.comp_info[i].h_samp_factor = 1;
    info.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The picture's rows run from the bottom.
    auto* row = const_cast<JSAMPROW>(picture + format.PictureStride() * (info.image_height - 1 - info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The pointer and size are final only after jpeg_finish_compress.
  out->assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

}  // namespace platform
