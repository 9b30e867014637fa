/*
 * Wires the handlers of JpegErrorManager into libjpeg's standard error manager.
 */
#include "store/jpeg_error_manager.h"

#include <jerror.h>

namespace {

// A setjmp on `jump` must be active before any library call that can fail.
void ReturnOnError(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1); }
void NoOutput(j_common_ptr) {}
void NoteWarning(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; only the premature-end warning is recorded.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
    reinterpret_cast<JpegErrorManager*>(cinfo->err)->endOfData = true;
  }
}

}  // namespace

void InstallJpegErrorManager(jpeg_decompress_struct& cinfo, JpegErrorManager& err) {
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = ReturnOnError;
  err.mgr.output_message = NoOutput;
  err.mgr.emit_message = NoteWarning;
}
