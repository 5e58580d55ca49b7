/*
 * Compresses a bottom-up image row by row through libjpeg and turns the library's fatal errors
 * into a return value. Each entry point arms the jump buffer in its own frame before calling the
 * library, because a jump may land only in a function that is still running.
 */
#include "plugins/server/filters/JpegWriter.h"

#include <csetjmp>

#include "framework/core/io/JpegErrorManager.h"
#include "plugins/server/filters/JpegStreamDestination.h"

namespace {

j_common_ptr Common(j_compress_ptr cinfo) {
  return reinterpret_cast<j_common_ptr>(cinfo);
}

// The library may leave through the jump buffer anywhere in here.
int WriteRows(j_compress_ptr cinfo, const JpegImage& image, void* progressContext, JpegProgressCallback progress) {
  cinfo->image_width = image.width;
  cinfo->image_height = image.height;
  cinfo->input_components = 3;
  // The library reads DIB order itself; the file is the same as from RGB rows.
  cinfo->in_color_space = JCS_EXT_BGR;
  // The defaults depend on in_color_space and overwrite earlier settings, so quality and
  // progression follow them.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, image.quality, TRUE);
  if (image.progressive) jpeg_simple_progression(cinfo);
  jpeg_start_compress(cinfo, TRUE);
  // Progress is reported about a hundred times: every 10 rows for a height of 1000, every row
  // below 200.
  const JDIMENSION step = image.height / 100 > 0 ? image.height / 100 : 1;
  while (cinfo->next_scanline < image.height) {
    const JDIMENSION y = cinfo->next_scanline;
    // Scanline 0 is the top of the picture and so the last row in memory.
    JSAMPROW row[] = {const_cast<JSAMPLE*>(image.rows + static_cast<size_t>(image.height - y - 1) * image.stride)};
    jpeg_write_scanlines(cinfo, row, 1);
    const JDIMENSION written = y + 1;
    if (progress && written % step == 0 &&
        progress(progressContext, static_cast<float>(written) / static_cast<float>(image.height)) == 0) {
      // Aborting drops the unfinished image but keeps the object, which still has to be destroyed.
      jpeg_abort_compress(cinfo);
      return -1;
    }
  }
  jpeg_finish_compress(cinfo);
  return 0;
}

}  // namespace

int JpegOpenWriter(j_compress_ptr cinfo, DataStream* stream) {
  if (setjmp(JpegErrors(Common(cinfo))->jump)) {
    return -1;
  }
  jpeg_create_compress(cinfo);
  JpegInstallStreamDestination(cinfo, stream);
  return 0;
}

int JpegWriteImage(j_compress_ptr cinfo, const JpegImage& image, void* progressContext,
                   JpegProgressCallback progress) {
  if (setjmp(JpegErrors(Common(cinfo))->jump)) {
    return -1;
  }
  return WriteRows(cinfo, image, progressContext, progress);
}
