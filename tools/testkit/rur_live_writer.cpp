/*
 * Plans the positioned writes that build a recording file frame by frame, and applies them either
 * to an in-memory byte image or to a real file. RurLiveWriter keeps the running file end, each
 * minute's index offset and each second's entry bytes between PlanFrame calls, so every plan
 * depends on the frames planned before it. Start's zeroed header is meant to be written first.
 * ApplyWrite and RurFileSink::Apply treat a minute-index write as growing the file to extendTo,
 * and every other write as bytes placed at an offset.
 */
#include "rur_live_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "store/rur_format.h"

namespace {

// Filler placed before the single part; the record's part offset points past it.
constexpr size_t kPartFiller = 8;

Bytes Le32(uint32_t v) {
  Bytes b(4);
  WriteLe32(b.data(), v);
  return b;
}

}  // namespace

RurWrite RurLiveWriter::Start() const {
  RurWrite w;
  w.kind = RurWrite::kHeader;
  w.offset = 0;
  w.bytes.assign(kRurHeaderSize, 0);
  return w;
}

// Byte 0 of a second entry holds that second's frame count.
int RurLiveWriter::FramesIn(int minute, int second) const {
  const auto it = entries_.find(minute * 60 + second);
  return it == entries_.end() ? 0 : it->second[0];
}

std::vector<RurWrite> RurLiveWriter::PlanFrame(int minute, int second, int ms, const Bytes& jpeg) {
  if (minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
    throw std::invalid_argument("frame stamp out of range");
  if (jpeg.empty()) throw std::invalid_argument("empty image");
  // The stamp is in milliseconds within the hour, so 30:05.100 is 1805100. An equal stamp is
  // accepted; an earlier one throws.
  const int stamp = minute * 60000 + second * 1000 + ms;
  if (stamp < lastStamp_) throw std::invalid_argument("frame stamp goes back in time");
  const int secondOfHour = minute * 60 + second;
  if (FramesIn(minute, second) >= kMaxFramesPerSecond)
    throw std::invalid_argument("more than 64 frames in a second");
  // The first frame's structures start right after the header, whether or not Start's write was
  // applied.
  if (end_ == 0) end_ = kRurHeaderSize;

  const int frame = frames_;
  std::vector<RurWrite> writes;
  // An offset of 0 means the minute has no index yet. The header occupies offset 0, so no real
  // index can start there.
  if (minuteIndex_[minute] == 0) {
    minuteIndex_[minute] = static_cast<uint32_t>(end_);
    end_ += kMinuteIndexSize;
    RurWrite w;
    w.kind = RurWrite::kMinuteIndex;
    w.frame = frame;
    w.offset = minuteIndex_[minute];
    w.extendTo = end_;
    writes.push_back(std::move(w));
  }

  const uint64_t dataAt = end_;
  RurWrite data;
  data.kind = RurWrite::kData;
  data.frame = frame;
  data.offset = dataAt;
  data.bytes.assign(kPartFiller, 0xA5);
  data.bytes.insert(data.bytes.end(), jpeg.begin(), jpeg.end());
  // The record follows its data block directly. With a 1000-byte JPEG and data at D, the block
  // takes 1008 bytes and the record starts at D + 1008.
  const uint64_t recordAt = dataAt + data.bytes.size();

  RurWrite record;
  record.kind = RurWrite::kRecord;
  record.frame = frame;
  record.offset = recordAt;
  record.bytes.assign(kFrameRecordSize, 0);
  // Record fields are the data block offset and size, then part 0's offset within the block (past
  // the filler) and the part's size.
  WriteLe32(record.bytes.data(), static_cast<uint32_t>(dataAt));
  WriteLe32(record.bytes.data() + 4, static_cast<uint32_t>(data.bytes.size()));
  WriteLe32(record.bytes.data() + kFrameRecordPartOffsets, kPartFiller);
  WriteLe32(record.bytes.data() + kFrameRecordPartSizes, static_cast<uint32_t>(jpeg.size()));
  end_ = recordAt + kFrameRecordSize;

  Bytes& entry = entries_[secondOfHour];
  // An entry is zeroed the first time its second gets a frame and then kept. Each later frame
  // rewrites the whole entry with the earlier slots intact.
  if (entry.empty()) entry.assign(kSecondEntrySize, 0);
  const int k = entry[0];
  // k is the frame's slot within its second; the 64-frame check above keeps it below 64.
  entry[0] = static_cast<uint8_t>(k + 1);
  WriteLe32(entry.data() + kSecondEntryRecordOffsets + 4 * k, static_cast<uint32_t>(recordAt));
  entry[kSecondEntryPartNumbers + k] = 0;
  WriteLe16(entry.data() + kSecondEntryFrameTimes + 2 * k, static_cast<uint16_t>(ms));
  RurWrite secondEntry;
  secondEntry.kind = RurWrite::kSecondEntry;
  secondEntry.frame = frame;
  // The entry sits in the minute index after the index head, one kSecondEntrySize slot per second
  // of the minute.
  secondEntry.offset = uint64_t{minuteIndex_[minute]} + kMinuteIndexHeadSize + uint64_t(second) * kSecondEntrySize;
  secondEntry.bytes = entry;

  RurWrite minuteTable;
  minuteTable.kind = RurWrite::kMinuteTable;
  minuteTable.frame = frame;
  minuteTable.offset = kMinuteTableOffset + 4 * minute;
  minuteTable.bytes = Le32(minuteIndex_[minute]);

  RurWrite secondTable;
  secondTable.kind = RurWrite::kSecondTable;
  secondTable.frame = frame;
  secondTable.offset = kSecondTableOffset + 2 * secondOfHour;
  // Every second with frames gets table value 1, as RurWriter::Build gives by default.
  secondTable.bytes = {1, 0};

  // The order is the optional minute index, then data, record, second entry, minute table and
  // second table. The header therefore points at an index only after the entry has been written.
  writes.push_back(std::move(data));
  writes.push_back(std::move(record));
  writes.push_back(std::move(secondEntry));
  writes.push_back(std::move(minuteTable));
  writes.push_back(std::move(secondTable));
  ++frames_;
  lastStamp_ = stamp;
  return writes;
}

void ApplyWrite(Bytes& image, const RurWrite& write, size_t length) {
  if (write.kind == RurWrite::kMinuteIndex) {
    // An extension cut to zero length leaves the image alone. Any non-zero length applies it
    // whole, and the image never shrinks.
    if (length > 0 && image.size() < write.extendTo) image.resize(write.extendTo, 0);
    return;
  }
  // length caps how much of the write lands, modelling a write interrupted part way.
  const size_t n = std::min(length, write.bytes.size());
  if (n == 0) return;
  if (image.size() < write.offset + n) image.resize(write.offset + n, 0);
  std::copy(write.bytes.begin(), write.bytes.begin() + static_cast<std::ptrdiff_t>(n),
            image.begin() + static_cast<std::ptrdiff_t>(write.offset));
}

RurFileSink::~RurFileSink() { Close(); }

bool RurFileSink::Open(const std::string& path) {
  Close();
  // O_EXCL makes Open fail on an existing file instead of truncating it.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void RurFileSink::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RurFileSink::Apply(const RurWrite& write) {
  if (fd_ < 0) return false;
  if (write.kind == RurWrite::kMinuteIndex) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    // As in ApplyWrite, an extension never shrinks a file that is already longer.
    if (static_cast<uint64_t>(st.st_size) >= write.extendTo) return true;
    return ::ftruncate(fd_, static_cast<off_t>(write.extendTo)) == 0;
  }
  size_t done = 0;
  // pwrite may write fewer bytes than asked, so the loop continues from where it stopped and
  // retries on EINTR.
  while (done < write.bytes.size()) {
    const ssize_t n = ::pwrite(fd_, write.bytes.data() + done, write.bytes.size() - done,
                               static_cast<off_t>(write.offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
