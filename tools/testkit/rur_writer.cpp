/*
 * Assembles complete recording files in memory from frames added in any order, writes them to
 * disk, and provides helpers that overwrite chosen fields of such a file. RurWriter only checks
 * and stores frames and second flags; Build does all layout in one pass over the frames sorted by
 * time. It lays out the header, then for each minute with frames its index followed by each
 * frame's record and data block. The rur_damage functions find structures by following the file's
 * own minute table and second entries, checking that the minute table entry, minute index or frame
 * record they read through lies inside the file. They therefore rely on the offsets Build wrote.
 */
#include "rur_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <stdexcept>
#include <tuple>

#include "store/rur_format.h"

namespace {

void CheckStamp(int minute, int second, int ms) {
  if (minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
    throw std::invalid_argument("frame stamp out of range");
}

void Put32(Bytes& b, size_t at, uint32_t v) { WriteLe32(b.data() + at, v); }
void Put16(Bytes& b, size_t at, uint16_t v) { WriteLe16(b.data() + at, v); }

// Eight filler bytes precede every part in a data block.
constexpr size_t kPartFiller = 8;

}  // namespace

void RurWriter::AddFrame(int minute, int second, int ms, Bytes jpeg) {
  std::vector<Bytes> parts;
  parts.push_back(std::move(jpeg));
  AddFrameParts(minute, second, ms, std::move(parts), 0);
}

void RurWriter::AddFrameParts(int minute, int second, int ms, std::vector<Bytes> parts,
                              int partIndex) {
  CheckStamp(minute, second, ms);
  // kMaxParts bounds the parts so their offsets and sizes fit the record's fixed arrays, and
  // partIndex must name one of them.
  if (parts.empty() || parts.size() > kMaxParts || partIndex < 0 ||
      partIndex >= static_cast<int>(parts.size()))
    throw std::invalid_argument("bad parts");
  // The per-second limit is checked by scanning every frame added so far, because frames arrive
  // unsorted.
  const auto inSecond = std::count_if(frames_.begin(), frames_.end(), [&](const Frame& f) {
    return f.minute == minute && f.second == second;
  });
  if (inSecond >= kMaxFramesPerSecond) throw std::invalid_argument("more than 64 frames in a second");
  frames_.push_back(Frame{minute, second, ms, std::move(parts), partIndex});
}

void RurWriter::SetSecondFlags(int minute, int second, uint16_t flags) {
  CheckStamp(minute, second, 0);
  // Flags are kept as a list and applied in order after the frames, so a later call for the same
  // second wins.
  flags_.emplace_back(minute * 60 + second, flags);
}

Bytes RurWriter::Build() const {
  std::vector<const Frame*> order;
  for (const auto& f : frames_) order.push_back(&f);
  // stable_sort keeps frames with identical stamps in the order they were added.
  std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
    return std::tie(a->minute, a->second, a->ms) < std::tie(b->minute, b->second, b->ms);
  });

  Bytes out(kRurHeaderSize, 0);
  size_t i = 0;
  while (i < order.size()) {
    const int minute = order[i]->minute;
    // The minute index starts at the current end, right after the previous minute's last data
    // block or after the header.
    const size_t indexAt = out.size();
    Put32(out, kMinuteTableOffset + 4 * minute, static_cast<uint32_t>(indexAt));
    out.resize(out.size() + kMinuteIndexSize, 0);
    int countInSecond[60] = {};
    for (; i < order.size() && order[i]->minute == minute; ++i) {
      const Frame& f = *order[i];
      const size_t entry = indexAt + kMinuteIndexHeadSize + f.second * kSecondEntrySize;
      // k is the frame's slot in its second. The count byte is rewritten with k + 1 on every
      // frame, so it ends at the total.
      const int k = countInSecond[f.second]++;
      out[entry] = static_cast<uint8_t>(countInSecond[f.second]);
      Put16(out, kSecondTableOffset + 2 * (minute * 60 + f.second), 1);

      // The record comes first, then the data block. For one 1000-byte part with the record at R,
      // data starts at R + kFrameRecordSize, the part offset is 8 and the block size is 1008.
      const size_t record = out.size();
      Put32(out, entry + kSecondEntryRecordOffsets + 4 * k, static_cast<uint32_t>(record));
      out[entry + kSecondEntryPartNumbers + k] = static_cast<uint8_t>(f.partIndex);
      Put16(out, entry + kSecondEntryFrameTimes + 2 * k, static_cast<uint16_t>(f.ms));

      out.resize(out.size() + kFrameRecordSize, 0);
      const size_t data = out.size();
      for (size_t p = 0; p < f.parts.size(); ++p) {
        out.insert(out.end(), kPartFiller, static_cast<uint8_t>(0xA5));
        // Part offsets are relative to the start of the data block and measured after each part's
        // filler.
        Put32(out, record + kFrameRecordPartOffsets + 4 * p, static_cast<uint32_t>(out.size() - data));
        Put32(out, record + kFrameRecordPartSizes + 4 * p, static_cast<uint32_t>(f.parts[p].size()));
        out.insert(out.end(), f.parts[p].begin(), f.parts[p].end());
      }
      // The block's offset and size are filled in after the parts, once the size is known.
      Put32(out, record, static_cast<uint32_t>(data));
      Put32(out, record + 4, static_cast<uint32_t>(out.size() - data));
    }
  }
  // Flags are written last, so they override the 1 set for recorded seconds and also reach seconds
  // without frames.
  for (const auto& [secondOfHour, value] : flags_) Put16(out, kSecondTableOffset + 2 * secondOfHour, value);
  return out;
}

bool RurWriter::WriteTo(const std::string& path) const { return WriteBytes(path, Build()); }

std::string RurFileName(char prefix, int hour, int minute, int second) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%02d%02d%02d.rur", prefix, hour, minute, second);
  return name;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path p(path);
  std::error_code ec;
  // Errors from creating directories are ignored; a failure then shows up when the file is opened.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

namespace rur_damage {
namespace {
void Need(const Bytes& file, size_t at, size_t size) {
  // The check is written as a subtraction so that at + size cannot overflow.
  if (at > file.size() || size > file.size() - at) throw std::out_of_range("structure outside the file");
}
}  // namespace

size_t MinuteIndexOffset(const Bytes& file, int minute) {
  if (minute < 0 || minute > 59) throw std::out_of_range("minute");
  Need(file, kMinuteTableOffset + 4 * minute, 4);
  const size_t at = ReadLe32(file.data() + kMinuteTableOffset + 4 * minute);
  // An offset of 0 means the minute has no index.
  if (at == 0) throw std::out_of_range("no minute index");
  Need(file, at, kMinuteIndexSize);
  return at;
}

size_t SecondEntryOffset(const Bytes& file, int minute, int second) {
  if (second < 0 || second > 59) throw std::out_of_range("second");
  // No bounds check is needed here, because MinuteIndexOffset has already verified that the whole
  // minute index lies in the file.
  return MinuteIndexOffset(file, minute) + kMinuteIndexHeadSize + second * kSecondEntrySize;
}

size_t FrameRecordOffset(const Bytes& file, int minute, int second, int frame) {
  // Here frame may go up to kMaxRecordOffsets, while SetPartNumber and SetFrameTime stop at
  // kMaxFramesPerSecond.
  if (frame < 0 || frame >= kMaxRecordOffsets) throw std::out_of_range("frame");
  const size_t entry = SecondEntryOffset(file, minute, second);
  // The record offset is taken from the file as it stands, so an earlier damaged value is followed
  // and then checked against the file size.
  const size_t at = ReadLe32(file.data() + entry + kSecondEntryRecordOffsets + 4 * frame);
  Need(file, at, kFrameRecordSize);
  return at;
}

void SetMinuteOffset(Bytes& file, int minute, uint32_t offset) {
  if (minute < 0 || minute > 59) throw std::out_of_range("minute");
  Need(file, kMinuteTableOffset + 4 * minute, 4);
  Put32(file, kMinuteTableOffset + 4 * minute, offset);
}

void SetSecondFlags(Bytes& file, int minute, int second, uint16_t flags) {
  CheckStamp(minute, second, 0);
  Need(file, kSecondTableOffset + 2 * (minute * 60 + second), 2);
  Put16(file, kSecondTableOffset + 2 * (minute * 60 + second), flags);
}

void SetFrameCount(Bytes& file, int minute, int second, int8_t count) {
  // The count is stored as its byte value, so -1 is written as 255.
  file[SecondEntryOffset(file, minute, second)] = static_cast<uint8_t>(count);
}

void SetFrameRecordOffset(Bytes& file, int minute, int second, int frame, uint32_t offset) {
  if (frame < 0 || frame >= kMaxRecordOffsets) throw std::out_of_range("frame");
  Put32(file, SecondEntryOffset(file, minute, second) + kSecondEntryRecordOffsets + 4 * frame, offset);
}

void SetPartNumber(Bytes& file, int minute, int second, int frame, uint8_t part) {
  if (frame < 0 || frame >= kMaxFramesPerSecond) throw std::out_of_range("frame");
  file[SecondEntryOffset(file, minute, second) + kSecondEntryPartNumbers + frame] = part;
}

void SetFrameTime(Bytes& file, int minute, int second, int frame, uint16_t ms) {
  if (frame < 0 || frame >= kMaxFramesPerSecond) throw std::out_of_range("frame");
  Put16(file, SecondEntryOffset(file, minute, second) + kSecondEntryFrameTimes + 2 * frame, ms);
}

void SetDataBlock(Bytes& file, int minute, int second, int frame, uint32_t offset, uint32_t size) {
  const size_t record = FrameRecordOffset(file, minute, second, frame);
  Put32(file, record, offset);
  Put32(file, record + 4, size);
}

void SetPartExtent(Bytes& file, int minute, int second, int frame, int part, uint32_t offset,
                   uint32_t size) {
  if (part < 0 || part >= kMaxParts) throw std::out_of_range("part");
  const size_t record = FrameRecordOffset(file, minute, second, frame);
  Put32(file, record + kFrameRecordPartOffsets + 4 * part, offset);
  Put32(file, record + kFrameRecordPartSizes + 4 * part, size);
}

// A length past the end returns a full copy.
Bytes CutAt(const Bytes& file, size_t length) {
  return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(length, file.size())));
}

}  // namespace rur_damage
