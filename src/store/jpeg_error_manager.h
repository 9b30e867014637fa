#pragma once
// A libjpeg error manager that returns instead of exiting the process: an
// error long-jumps to `jump`, nothing is printed, and a premature end of data
// is remembered so that a frame cut short counts as a failed decode.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  bool endOfData;  // the stream ended before the rows read were complete
};

// Makes `err` the error manager of `cinfo`; call before jpeg_create_decompress.
void InstallJpegErrorManager(jpeg_decompress_struct& cinfo, JpegErrorManager& err);
