// libjpeg's standard error manager with the fatal-error exit replaced: instead
// of ending the process it returns to the jump buffer that the glue arms
// before every call into the library. Messages are never printed.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr library;  // first, so the library's pointer converts back
  jmp_buf jump;
};

// Fills the manager like jpeg_std_error and answers the pointer for cinfo->err.
jpeg_error_mgr* JpegStdError(JpegErrorManager* manager);

// The manager a codec object was set up with through JpegStdError.
inline JpegErrorManager* JpegErrors(j_common_ptr cinfo) {
  return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}
