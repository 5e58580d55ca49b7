#include "framework/core/io/JpegErrorManager.h"

#include <csetjmp>

namespace {

[[noreturn]] void ReturnToGlue(j_common_ptr cinfo) {
  std::longjmp(JpegErrors(cinfo)->jump, 1);
}

// Warnings (a file that ends early) and traces are not for the user's console.
void DiscardMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* JpegStdError(JpegErrorManager* manager) {
  jpeg_error_mgr* library = jpeg_std_error(&manager->library);
  library->error_exit = ReturnToGlue;
  library->output_message = DiscardMessage;
  return library;
}
