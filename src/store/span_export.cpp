/*
 * Exports a span of one day's recordings to a Matroska file. ExportSpanToMkv loads the day's files
 * with SearchDay, takes the span's frames from SpanFrameReader and hands each JPEG unchanged to
 * MkvWriter as one MJPEG key packet, stamped in milliseconds from the span's start. The writer
 * opens on the first frame, whose JPEG header gives the stream's size. It writes a hidden
 * temporary file beside the target, and only Commit renames that file over the target. A failure,
 * a cancel or an empty span leaves the target untouched, and the writer's destructor removes the
 * temporary file.
 */
#include "store/span_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include "store/slot_recordings.h"
#include "store/span_frame_reader.h"

namespace {

// Width and height from the JPEG's frame header (any SOF marker); false when
// the stream ends or reaches its scan before one.
bool JpegFrameSize(const std::vector<uint8_t>& jpeg, int& width, int& height) {
  const size_t n = jpeg.size();
  // The stream must open with SOI (FF D8); markers are then walked from byte 2.
  if (n < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (jpeg[i] != 0xFF) return false;
    const uint8_t marker = jpeg[i + 1];
    // An FF padding byte is skipped one byte at a time until the real marker follows.
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // TEM and RST0-RST7 stand alone without a length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan or end before a frame header
    // The big-endian length counts itself but not the marker, hence the step of 2 + length.
    const size_t length = size_t{jpeg[i + 2]} << 8 | jpeg[i + 3];
    // C4, C8 and CC share the C0-CF range but are not frame headers.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // Height sits at i+5..6 and width at i+7..8, after the length and precision bytes, so i+9
      // bytes are needed.
      if (length < 7 || i + 9 > n) return false;
      height = jpeg[i + 5] << 8 | jpeg[i + 6];
      width = jpeg[i + 7] << 8 | jpeg[i + 8];
      return width > 0 && height > 0;
    }
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string IsoTime(const Instant& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

// Example: fromMs 45,296,789 gives 12:34:56.789.
Instant SpanStart(const Instant& day, int fromMs) {
  return MakeInstant(day.wYear, day.wMonth, day.wDay, fromMs / 3'600'000, fromMs / 60000 % 60,
                     fromMs / 1000 % 60, fromMs % 1000);
}

// The muxer and its temporary file. Whatever happens, the temporary file is
// gone when this ends without Commit.
class MkvWriter {
 public:
  explicit MkvWriter(std::string target) : target_(std::move(target)) {}
  // avformat_free_context does not close the IO context, so pb is closed first.
  ~MkvWriter() {
    if (ctx_) {
      if (ctx_->pb) avio_closep(&ctx_->pb);
      avformat_free_context(ctx_);
    }
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  MkvWriter(const MkvWriter&) = delete;
  MkvWriter& operator=(const MkvWriter&) = delete;

  bool Open(int width, int height, const std::string& title, const Instant& start, std::string& error) {
    // A hidden name beside the target, so the final rename stays on one
    // file system.
    const std::filesystem::path target(target_);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the XXXXXX and creates the file; its descriptor is closed at once because
    // avio_open reopens the file by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      error = "cannot create a file in " + dir.string() + ": " + std::strerror(errno);
      return false;
    }
    ::close(fd);
    temp_ = pattern;

    int rc = avformat_alloc_output_context2(&ctx_, nullptr, "matroska", nullptr);
    if (rc < 0 || !ctx_) {
      error = "no Matroska muxer: " + AvError(rc);
      return false;
    }
    // The same frames give the same bytes (no random segment id, no library
    // version), so an export can be checked against another of the same span.
    ctx_->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* stream = avformat_new_stream(ctx_, nullptr);
    if (!stream) {
      error = "cannot add a stream";
      return false;
    }
    stream->time_base = AVRational{1, 1000};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    av_dict_set(&ctx_->metadata, "title", title.c_str(), 0);
    // The recorder's clock is local time without a zone; the start is
    // written as it was recorded.
    av_dict_set(&ctx_->metadata, "creation_time", IsoTime(start).c_str(), 0);
    av_dict_set(&ctx_->metadata, "comment",
                ("timestamps are milliseconds since " + FormatInstant(start) + " (recorder's local time)").c_str(),
                0);

    // "file:" keeps a name with a colon from being taken as a protocol.
    rc = avio_open(&ctx_->pb, ("file:" + temp_).c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
      error = "cannot open " + temp_ + ": " + AvError(rc);
      return false;
    }
    rc = avformat_write_header(ctx_, nullptr);
    if (rc < 0) {
      error = "cannot write the file header: " + AvError(rc);
      return false;
    }
    // This is read back after the header, which may change the stream's time base, so Write
    // rescales milliseconds to it.
    timeBase_ = stream->time_base;
    return true;
  }

  bool Write(const std::vector<uint8_t>& jpeg, int64_t ms, std::string& error) {
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, static_cast<int>(jpeg.size())) < 0) {
      av_packet_free(&packet);
      error = "out of memory for a frame of " + std::to_string(jpeg.size()) + " bytes";
      return false;
    }
    std::copy(jpeg.begin(), jpeg.end(), packet->data);
    packet->stream_index = 0;
    // Every MJPEG frame is a key frame with no reordering, so pts equals dts.
    packet->pts = packet->dts = av_rescale_q(ms, AVRational{1, 1000}, timeBase_);
    packet->flags |= AV_PKT_FLAG_KEY;
    const int rc = av_write_frame(ctx_, packet);
    av_packet_free(&packet);
    if (rc < 0) {
      error = "cannot write a frame: " + AvError(rc);
      return false;
    }
    return true;
  }

  // Finishes the file, makes it durable and renames it to the target.
  bool Commit(std::string& error) {
    int rc = av_write_trailer(ctx_);
    if (rc < 0) {
      error = "cannot finish the file: " + AvError(rc);
      return false;
    }
    rc = avio_closep(&ctx_->pb);
    if (rc < 0) {
      error = "cannot close the file: " + AvError(rc);
      return false;
    }
    // avio closed its own descriptor, so the file is reopened just to fsync it before the rename.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      error = "cannot flush " + temp_ + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
    // mkstemp made the file readable by its owner only; an export is an
    // ordinary document.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0666 & ~mask);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      error = "cannot rename to " + target_ + ": " + std::strerror(errno);
      return false;
    }
    // Clearing temp_ stops the destructor from unlinking the renamed file.
    temp_.clear();
    return true;
  }

 private:
  std::string target_;
  std::string temp_;
  AVFormatContext* ctx_ = nullptr;
  AVRational timeBase_{1, 1000};
};

}  // namespace

// The modulo keeps each field to its width, for example "2-digit hour-minute-second.mmm".
std::string FileNameTime(const Instant& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d-%02d-%02d.%03d", t.wYear % 10000, t.wMonth % 100,
                t.wDay % 100, t.wHour % 100, t.wMinute % 100, t.wSecond % 100, t.wMilliseconds % 1000);
  return text;
}

// Slashes and control characters become '_', so "cam/1\n" gives "cam_1_".
std::string FileSafeName(std::string text) {
  for (char& c : text)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return text;
}

SpanExportResult ExportSpanToMkv(const SpanExportRequest& request, const std::atomic<bool>* cancel,
                                 const SpanExportProgress& progress) {
  static std::once_flag quiet;
  // The log level is set once per process, even when exports run at once.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });

  SpanExportResult result;
  const int from = request.fromMs;
  const int to = request.toMs;
  // The end may equal kMillisecondsPerDay, but an empty or reversed span is rejected.
  if (from < 0 || to > kMillisecondsPerDay || from >= to) {
    result.error = "the span must start before it ends, within the day";
    return result;
  }
  if (request.outPath.empty()) {
    result.error = "no target file";
    return result;
  }
  const Instant day = MakeInstant(request.day.wYear, request.day.wMonth, request.day.wDay, 3);
  // A zero year is taken as an impossible date, as in LoadFileEntry.
  if (day.wYear == 0) {
    result.error = "not a day";
    return result;
  }

  SlotRecordings recordings;
  SearchDay(request.root, request.cameraDir, day, recordings);
  SpanFrameReader reader(recordings.dayFiles, day, from, to);
  const Instant start = SpanStart(day, from);

  int lastPermille = -1;
  auto report = [&](int ms) {
    // The product is computed in 64 bits because up to 86,400,000 ms × 1000 overflows int.
    // Example: from 0, to 10000, ms 2500 gives 250.
    const int permille = static_cast<int>((int64_t{ms} - from) * 1000 / (to - from));
    if (progress && permille != lastPermille) progress(permille);
    lastPermille = permille;
  };
  report(from);

  MkvWriter writer(request.outPath);
  std::vector<uint8_t> jpeg;
  Instant time;
  for (;;) {
    // Cancel is checked before each frame. Returning lets the writer's destructor delete a partly
    // written temporary file.
    if (cancel && cancel->load()) {
      result.status = SpanExportStatus::kCancelled;
      result.framesSkipped = reader.SkippedFrames();
      return result;
    }
    if (!reader.Next(time, jpeg)) break;
    const int ms = MillisecondOfDay(time);
    // The writer opens only here, so a span without frames never creates a file.
    if (result.framesWritten == 0) {
      int width = 0, height = 0;
      // A frame whose header cannot be read does not say the size; the
      // stream still carries every frame unchanged.
      if (!JpegFrameSize(jpeg, width, height)) width = height = 0;
      const std::string title = request.cameraDir + " " + FormatInstant(start);
      if (!writer.Open(width, height, title, start, result.error)) return result;
      result.first = time;
    }
    // Stamps are relative to the span start: with from at 12:00:00.000, a frame at 12:00:01.500 is
    // written at 1500.
    if (!writer.Write(jpeg, ms - from, result.error)) return result;
    ++result.framesWritten;
    result.last = time;
    report(ms);
  }
  result.framesSkipped = reader.SkippedFrames();
  // With no frames written, the writer was never opened and no temporary file exists.
  if (result.framesWritten == 0) {
    result.status = SpanExportStatus::kNoFrames;
    return result;
  }
  if (!writer.Commit(result.error)) return result;
  // This reports 1000, which the last frame's stamp need not have reached.
  report(to);
  result.status = SpanExportStatus::kDone;
  return result;
}
