// The AVIFile objects of a file opened for reading: the file, its streams
// (which keep the file's index alive after the file is released) and the
// frame readers that decode a video stream.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "com/ComText.h"
#include "platform/window.h"
#include "video/AviFileIndex.h"
#include "video/FrameDecoder.h"

namespace platform {
namespace {

// Owns the descriptor and the index read from it. The file object and its streams share it through
// shared_ptr, so the descriptor closes when the last of them goes. Copying is deleted because two
// copies would close the same descriptor twice.
struct OpenAvi {
  explicit OpenAvi(int descriptor) : file(descriptor) {}
  ~OpenAvi() { close(file); }
  OpenAvi(const OpenAvi&) = delete;
  OpenAvi& operator=(const OpenAvi&) = delete;
  int file;
  std::vector<AviStreamIndex> streams;
};

// Reference counting for the objects below. The count starts at 1, and that reference belongs to
// whoever asked for the object, so the functions that create one return it without AddRef. The
// destructor is protected, which leaves Release as the way to end an object.
template <typename Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // Kept in a local, because no member may be touched after the delete.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~Counted() = default;
  // Knows IUnknown and the one interface of the object. Success counts a reference that the caller
  // must release; another id sets the result to null.
  HRESULT Answer(REFIID riid, const IID& own, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == own) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  std::atomic<ULONG> references_{1};
};

class AviStream final : public Counted<IAVIStream> {
 public:
  AviStream(std::shared_ptr<OpenAvi> file, size_t index) : file_(std::move(file)), index_(index) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IAVIStream, object); }
  HRESULT Create(LPARAM, LPARAM) override { return AVIERR_UNSUPPORTED; }
  // Fills a complete structure first and then copies as many bytes as the caller has room for, so
  // a smaller size gets the leading fields and size 0 gets nothing.
  HRESULT Info(AVISTREAMINFOW* info, LONG size) override {
    if (info == nullptr || size < 0) return AVIERR_BADPARAM;
    const AviStreamHeader& header = Stream().header;
    AVISTREAMINFOW full{};
    full.fccType = header.type;
    full.fccHandler = header.handler;
    full.dwFlags = header.flags;
    full.wPriority = header.priority;
    full.wLanguage = header.language;
    full.dwScale = header.scale;
    full.dwRate = header.rate;
    full.dwStart = header.start;
    // A stream of chunks reports the number of samples indexed, not the header's claim, so the
    // length agrees with what FindSample and Read accept.
    full.dwLength = header.sampleSize == 0 ? static_cast<DWORD>(Stream().samples.size()) : header.length;
    full.dwInitialFrames = header.initialFrames;
    full.dwSuggestedBufferSize = header.suggestedBufferSize;
    full.dwQuality = header.quality;
    full.dwSampleSize = header.sampleSize;
    full.rcFrame = RECT{header.frame[0], header.frame[1], header.frame[2], header.frame[3]};
    // Some headers leave the frame rectangle empty; the picture size then comes from the stream's
    // format.
    if (IsRectEmpty(&full.rcFrame)) {
      if (auto format = VideoFormat::Of(Stream().format); format && header.type == streamtypeVIDEO) {
        full.rcFrame = RECT{0, 0, format->width, format->height};
      }
    }
    std::u16string name = Utf8ToUtf16(Stream().name);
    // At most 63 units, so the zeroed structure still ends the name.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 63), full.szName);
    std::memcpy(info, &full, std::min<size_t>(static_cast<size_t>(size), sizeof full));
    return AVIERR_OK;
  }
  LONG FindSample(LONG position, LONG) override {
    return position >= 0 && static_cast<size_t>(position) < Length() ? position : -1;
  }
  // A null buffer asks for the size alone. A buffer too small gets what fits and the full size:
  // with a format of 40 bytes and room for 16, 16 are copied, *size becomes 40 and the answer is
  // AVIERR_BUFFERTOOSMALL.
  HRESULT ReadFormat(LONG, LPVOID format, LONG* size) override {
    if (size == nullptr) return AVIERR_BADPARAM;
    const std::vector<uint8_t>& own = Stream().format;
    auto needed = static_cast<LONG>(own.size());
    if (format == nullptr) {
      *size = needed;
      return AVIERR_OK;
    }
    // Must be decided before *size is overwritten with the needed size.
    bool fits = *size >= needed;
    std::memcpy(format, own.data(), static_cast<size_t>(std::min(*size, needed)));
    *size = needed;
    return fits ? AVIERR_OK : AVIERR_BUFFERTOOSMALL;
  }
  HRESULT SetFormat(LONG, LPVOID, LONG) override { return AVIERR_UNSUPPORTED; }
  // Both counts are cleared first, so a failed call reports nothing read. A sample size of 0 means
  // one chunk per call, whatever number of samples is asked for; otherwise samples are fixed units
  // that may span chunks. A start at or past the end is an error, not an empty read.
  HRESULT Read(LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytesRead, LONG* samplesRead) override {
    if (bytesRead != nullptr) *bytesRead = 0;
    if (samplesRead != nullptr) *samplesRead = 0;
    if (start < 0 || samples < 0 || static_cast<size_t>(start) >= Length()) return AVIERR_BADPARAM;
    DWORD sampleSize = Stream().header.sampleSize;
    return sampleSize == 0 ? ReadChunk(static_cast<size_t>(start), buffer, size, bytesRead, samplesRead)
                           : ReadBytes(static_cast<size_t>(start), static_cast<size_t>(samples), sampleSize, buffer,
                                       size, bytesRead, samplesRead);
  }
  HRESULT Write(LONG, LONG, LPVOID, LONG, DWORD, LONG*, LONG*) override { return AVIERR_UNSUPPORTED; }
  HRESULT Delete(LONG, LONG) override { return AVIERR_UNSUPPORTED; }
  HRESULT ReadData(DWORD, LPVOID, LONG*) override { return AVIERR_NODATA; }
  HRESULT WriteData(DWORD, LPVOID, LONG) override { return AVIERR_UNSUPPORTED; }
  HRESULT SetInfo(AVISTREAMINFOW*, LONG) override { return AVIERR_UNSUPPORTED; }

  const AviStreamIndex& Stream() const { return file_->streams[index_]; }
  int File() const { return file_->file; }

 private:
  // Samples: chunks for video, sampleSize-byte units across chunks for audio.
  size_t Length() const {
    const AviStreamIndex& stream = Stream();
    if (stream.header.sampleSize == 0) return stream.samples.size();
    uint64_t bytes = 0;
    for (const AviSample& sample : stream.samples) bytes += sample.size;
    // Bytes short of a whole sample at the end are dropped: chunks of 1001 and 1002 bytes with
    // 4-byte samples give 2003 / 4 = 500.
    return static_cast<size_t>(bytes / stream.header.sampleSize);
  }
  // A chunk is read whole or not at all. Without a buffer nothing is read and only the chunk's
  // size is reported.
  HRESULT ReadChunk(size_t index, LPVOID buffer, LONG size, LONG* bytesRead, LONG* samplesRead) {
    const AviSample& sample = Stream().samples[index];
    if (buffer != nullptr) {
      if (size < 0 || static_cast<uint32_t>(size) < sample.size) return AVIERR_BUFFERTOOSMALL;
      if (!ReadFileAt(File(), sample.offset, buffer, sample.size)) return AVIERR_FILEREAD;
    }
    if (bytesRead != nullptr) *bytesRead = static_cast<LONG>(sample.size);
    if (samplesRead != nullptr) *samplesRead = 1;
    return AVIERR_OK;
  }
  // Treats the chunks as one run of bytes, where from is the first byte wanted and done the count
  // handled so far. With 4-byte samples and 500-byte chunks, start 100 and 50 samples give from
  // 400 and wanted 200: 100 bytes come from offset 400 of the first chunk and 100 from the start
  // of the second. Without a buffer the same walk only counts.
  HRESULT ReadBytes(size_t start, size_t samples, DWORD sampleSize, LPVOID buffer, LONG size, LONG* bytesRead,
                    LONG* samplesRead) {
    uint64_t from = static_cast<uint64_t>(start) * sampleSize;
    uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(samples) * sampleSize,
                                         static_cast<uint64_t>(Length() - start) * sampleSize);
    // Rounded down to whole samples: 150 bytes of room for 4-byte samples take 148.
    if (buffer != nullptr)
      wanted = std::min<uint64_t>(wanted, static_cast<uint64_t>(std::max(size, 0)) / sampleSize * sampleSize);
    // No room for even one sample is an error, while asking for zero samples succeeds with zero.
    if (buffer != nullptr && wanted == 0 && samples > 0) return AVIERR_BUFFERTOOSMALL;
    uint64_t done = 0;
    uint64_t chunkStart = 0;
    for (const AviSample& sample : Stream().samples) {
      if (done == wanted) break;
      uint64_t chunkEnd = chunkStart + sample.size;
      // Passes over empty chunks and those before the next wanted byte. It also keeps inside below
      // sample.size, so the subtraction below cannot wrap.
      if (chunkEnd > from + done) {
        uint64_t inside = from + done - chunkStart;
        uint64_t take = std::min<uint64_t>(sample.size - inside, wanted - done);
        if (buffer != nullptr && !ReadFileAt(File(), sample.offset + inside, static_cast<uint8_t*>(buffer) + done,
                                             static_cast<size_t>(take))) {
          return AVIERR_FILEREAD;
        }
        done += take;
      }
      chunkStart = chunkEnd;
    }
    if (bytesRead != nullptr) *bytesRead = static_cast<LONG>(done);
    if (samplesRead != nullptr) *samplesRead = static_cast<LONG>(done / sampleSize);
    return AVIERR_OK;
  }

  std::shared_ptr<OpenAvi> file_;
  size_t index_;
};

class AviFile final : public Counted<IAVIFile> {
 public:
  explicit AviFile(std::shared_ptr<OpenAvi> file) : file_(std::move(file)) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IAVIFile, object); }
  HRESULT Info(AVIFILEINFOW*, LONG) override { return AVIERR_UNSUPPORTED; }
  // lParam counts only streams of the wanted type, and type 0 takes all of them. In a file of
  // video, audio, audio, asking for audio with lParam 1 gives the third stream. The caller owns
  // the reference to the new stream.
  HRESULT GetStream(PAVISTREAM* stream, DWORD type, LONG lParam) override {
    if (stream == nullptr) return AVIERR_BADPARAM;
    *stream = nullptr;
    LONG seen = 0;
    for (size_t i = 0; i < file_->streams.size(); ++i) {
      if (type != 0 && file_->streams[i].header.type != type) continue;
      if (seen++ == lParam) {
        *stream = new AviStream(file_, i);
        return AVIERR_OK;
      }
    }
    return AVIERR_NODATA;
  }
  HRESULT CreateStream(PAVISTREAM*, AVISTREAMINFOW*) override { return AVIERR_UNSUPPORTED; }
  HRESULT WriteData(DWORD, LPVOID, LONG) override { return AVIERR_UNSUPPORTED; }
  HRESULT ReadData(DWORD, LPVOID, LONG*) override { return AVIERR_NODATA; }
  HRESULT EndRecord() override { return AVIERR_UNSUPPORTED; }
  HRESULT DeleteStream(DWORD, LONG) override { return AVIERR_UNSUPPORTED; }

 private:
  std::shared_ptr<OpenAvi> file_;
};

// Decodes frames of a stream of this reader into one 24-bit packed DIB.
// Delta frames are decoded on from the last key frame, so any frame may be
// asked for in any order.
class FrameReader final : public Counted<IGetFrame> {
 public:
  // Takes its own reference to the stream, given back in the destructor, so the caller may release
  // the stream first. The buffer is laid out as a packed DIB: the header, then the pixels, which
  // start as zeros.
  FrameReader(AviStream* stream, VideoFormat format) : stream_(stream), format_(std::move(format)) {
    stream_->AddRef();
    BITMAPINFOHEADER header = format_.PictureHeader();
    dib_.assign(sizeof header + header.biSizeImage, 0);
    std::memcpy(dib_.data(), &header, sizeof header);
  }
  HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IGetFrame, object); }
  // The pointer returned leads into the reader's single buffer: a later call may overwrite the
  // picture, and releasing the reader frees it. A position out of range or a failed read gives
  // null.
  LPVOID GetFrame(LONG position) override {
    const std::vector<AviSample>& samples = stream_->Stream().samples;
    if (position < 0 || static_cast<size_t>(position) >= samples.size()) return nullptr;
    auto target = static_cast<size_t>(position);
    size_t start = target;
    if (format_.Delta()) {
      while (start > 0 && !samples[start].key) --start;
      // Going on from the frame decoded last is the same picture, sooner.
      if (decoded_ >= 0 && static_cast<size_t>(decoded_) >= start && static_cast<size_t>(decoded_) <= target) {
        // With key frame 10 and frame 12 decoded last, asking for 15 decodes 13 to 15, and asking
        // for 12 again decodes nothing. Asking for 11 takes the other branch and starts from 10,
        // as deltas cannot be undone.
        start = static_cast<size_t>(decoded_) + 1;
      } else {
        // Cleared so that no pixel the decoder leaves alone keeps the older picture.
        std::fill(Picture(), dib_.data() + dib_.size(), 0);
      }
    } else {
      // An empty chunk shows the frame before it again.
      while (start > 0 && samples[start].size == 0) --start;
      // With frame 3 decoded last and chunks 4 and 5 empty, asking for 5 steps back to 3 and needs
      // no read.
      if (decoded_ >= 0 && static_cast<size_t>(decoded_) == start) return dib_.data();
    }
    // Unset while the buffer changes. If a read or decode fails midway, the next call starts
    // afresh instead of building on a half-made picture.
    decoded_ = -1;
    for (size_t i = start; i <= target; ++i) {
      const AviSample& sample = samples[i];
      if (sample.size == 0) continue;
      // Bottom-up 24-bit rows are the picture already: read straight into it.
      size_t pictureBytes = dib_.size() - sizeof(BITMAPINFOHEADER);
      // A chunk shorter than the picture goes through DecodeSample instead; bytes beyond the
      // picture are ignored.
      if (format_.compression == BI_RGB && format_.bits == 24 && !format_.topDown && sample.size >= pictureBytes) {
        if (!ReadFileAt(stream_->File(), sample.offset, Picture(), pictureBytes)) return nullptr;
        break;
      }
      sampleBytes_.resize(sample.size);
      if (!ReadFileAt(stream_->File(), sample.offset, sampleBytes_.data(), sample.size) ||
          !DecodeSample(format_, sampleBytes_.data(), sample.size, Picture())) {
        return nullptr;
      }
      // Without deltas one chunk holds the whole picture, and the ones after it up to the target
      // are empty.
      if (!format_.Delta()) break;
    }
    decoded_ = position;
    return dib_.data();
  }
  HRESULT Begin(LONG, LONG, LONG) override { return AVIERR_OK; }
  HRESULT End() override { return AVIERR_OK; }
  HRESULT SetFormat(BITMAPINFOHEADER*, LPVOID, int, int, int, int) override { return AVIERR_UNSUPPORTED; }

 private:
  ~FrameReader() override { stream_->Release(); }
  uint8_t* Picture() { return dib_.data() + sizeof(BITMAPINFOHEADER); }

  AviStream* stream_;
  VideoFormat format_;
  std::vector<uint8_t> dib_;
  // Kept between calls so its memory is reused.
  std::vector<uint8_t> sampleBytes_;
  // The position the buffer was last decoded for, or -1 when there is no picture to go on from.
  LONG decoded_ = -1;
};

// A stream of this reader, or null for one made elsewhere.
AviStream* OwnStream(PAVISTREAM stream) { return dynamic_cast<AviStream*>(stream); }

}  // namespace
}  // namespace platform

using namespace platform;

void AVIFileInit() {}
void AVIFileExit() {}

HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, const CLSID*) {
  if (file == nullptr || path == nullptr) return AVIERR_BADPARAM;
  *file = nullptr;
  // Only the access bits are looked at; sharing flags pass without effect.
  if ((mode & 0x3) != OF_READ) return AVIERR_UNSUPPORTED;
  int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return AVIERR_FILEOPEN;
  // From here the descriptor belongs to this object, so the error returns below close it.
  auto open = std::make_shared<OpenAvi>(descriptor);
  HRESULT read = ReadAviIndex(descriptor, &open->streams);
  if (read != AVIERR_OK) return read;
  for (const AviStreamIndex& stream : open->streams) {
    // One video stream with a format that cannot be parsed refuses the whole file.
    if (stream.header.type == streamtypeVIDEO && !VideoFormat::Of(stream.format)) return AVIERR_BADFORMAT;
  }
  *file = new AviFile(std::move(open));
  return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE file) { return file ? file->Release() : 0; }

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG lParam) {
  return file ? file->GetStream(stream, type, lParam) : AVIERR_BADPARAM;
}

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size) {
  if (stream == nullptr || info == nullptr) return AVIERR_BADPARAM;
  AVISTREAMINFOW wide{};
  HRESULT answer = stream->Info(&wide, sizeof wide);
  if (answer != AVIERR_OK) return answer;
  AVISTREAMINFOA narrow{};
  // Relies on both structures having the same layout up to the name, which alone needs converting.
  std::memcpy(&narrow, &wide, offsetof(AVISTREAMINFOA, szName));
  std::u16string_view name(wide.szName, std::char_traits<char16_t>::length(wide.szName));
  std::string text = Utf16ToUtf8(name);
  // One byte is left over, so the zeroed structure still ends the name.
  std::memcpy(narrow.szName, text.data(), std::min<size_t>(text.size(), sizeof narrow.szName - 1));
  std::memcpy(info, &narrow, std::min<size_t>(static_cast<size_t>(std::max(size, 0)), sizeof narrow));
  return AVIERR_OK;
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size) {
  return stream ? stream->ReadFormat(position, format, size) : AVIERR_BADPARAM;
}

HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytesRead,
                      LONG* samplesRead) {
  return stream ? stream->Read(start, samples, buffer, size, bytesRead, samplesRead) : AVIERR_BADPARAM;
}

ULONG AVIStreamRelease(PAVISTREAM stream) { return stream ? stream->Release() : 0; }

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted) {
  // The frame reader needs the sample list and the descriptor, which IAVIStream does not offer, so
  // a stream of another class is refused. A null stream ends here too, as the cast gives null.
  AviStream* own = OwnStream(stream);
  if (own == nullptr || own->Stream().header.type != streamtypeVIDEO) return nullptr;
  std::optional<VideoFormat> format = VideoFormat::Of(own->Stream().format);
  if (!format || !format->Decodable()) return nullptr;
  if (wanted != nullptr) {
    // There is no scaling or conversion: a caller that names a format must name exactly the one
    // the reader produces.
    bool exact = wanted->biBitCount == 24 && wanted->biCompression == BI_RGB && wanted->biWidth == format->width &&
                 wanted->biHeight == format->height && wanted->biPlanes == 1;
    if (!exact) return nullptr;
  }
  return new FrameReader(own, std::move(*format));
}

LPVOID AVIStreamGetFrame(PGETFRAME reader, LONG position) { return reader ? reader->GetFrame(position) : nullptr; }

HRESULT AVIStreamGetFrameClose(PGETFRAME reader) {
  if (reader) reader->Release();
  return AVIERR_OK;
}
