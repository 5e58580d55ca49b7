// AVISaveVA: the streams' samples pulled through their slots, the video
// coded as its options ask, all interleaved into a file written beside the
// target and renamed over it when whole.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "com/ComText.h"
#include "kernel/ReplacingFile.h"
#include "video/AviWriter.h"
#include "video/FrameDecoder.h"
#include "video/JpegFrames.h"
#include "video/RleFrames.h"
#include "video/SaveCodecs.h"

namespace platform {
namespace {

// How much of a sampled stream goes into one chunk: at 44100 samples a second, 44100 * 500 / 1000
// gives blocks of 22050 samples.
constexpr DWORD kAudioBlockMilliseconds = 500;

// One input stream with what it told of itself. The pointer takes no reference here, so the
// caller's streams must live until the save returns; `position` is the next sample to read.
struct Source {
  PAVISTREAM stream;
  AVISTREAMINFOW info;
  std::vector<uint8_t> format;
  LONG position = 0;
};

// Asks for the format twice, first without a buffer to learn its size, then for the bytes. A
// stream that reports success but no size is refused with AVIERR_BADFORMAT.
HRESULT ReadSource(PAVISTREAM stream, Source* source) {
  source->stream = stream;
  std::memset(&source->info, 0, sizeof source->info);
  HRESULT answer = stream->Info(&source->info, sizeof source->info);
  if (answer != AVIERR_OK) return answer;
  LONG size = 0;
  answer = stream->ReadFormat(0, nullptr, &size);
  if (answer != AVIERR_OK || size <= 0) return answer != AVIERR_OK ? answer : AVIERR_BADFORMAT;
  source->format.resize(static_cast<size_t>(size));
  return stream->ReadFormat(0, source->format.data(), &size);
}

// Of the frame only width and height are kept, measured from a zero corner. A zero scale or rate
// becomes 1. The length and buffer size stay zero here because AviWriter::Finish fills them from
// what was really written.
AviStreamHeader HeaderOf(const AVISTREAMINFOW& info) {
  AviStreamHeader header{};
  header.type = info.fccType;
  header.handler = info.fccHandler;
  header.priority = info.wPriority;
  header.language = info.wLanguage;
  header.scale = info.dwScale != 0 ? info.dwScale : 1;
  header.rate = info.dwRate != 0 ? info.dwRate : 1;
  header.start = info.dwStart;
  header.quality = info.dwQuality;
  header.sampleSize = info.dwSampleSize;
  header.frame[2] = static_cast<int16_t>(info.rcFrame.right - info.rcFrame.left);
  header.frame[3] = static_cast<int16_t>(info.rcFrame.bottom - info.rcFrame.top);
  return header;
}

// The next sample (or block of samples) of a stream; false at its end.
HRESULT ReadNext(Source& source, LONG samples, std::vector<uint8_t>* data, LONG* got) {
  LONG bytes = 0;
  *got = 0;
  // Without a buffer this call only learns how many bytes the samples take; the second one fetches
  // them from the same position.
  HRESULT answer = source.stream->Read(source.position, samples, nullptr, 0, &bytes, got);
  if (answer != AVIERR_OK) return answer;
  data->resize(static_cast<size_t>(std::max<LONG>(bytes, 0)));
  if (bytes > 0) {
    answer = source.stream->Read(source.position, samples, data->data(), bytes, &bytes, got);
    if (answer != AVIERR_OK) return answer;
  }
  // The second call may report another count than the first, and the vector must end where the
  // data does, since its size becomes the chunk's size.
  data->resize(static_cast<size_t>(bytes));
  // Moves on by at least one even when the stream reports no samples, so a loop over the position
  // cannot stand still.
  source.position += std::max<LONG>(*got, 1);
  return AVIERR_OK;
}

// Runs one save. The first video stream sets the pace, and after each of its frames the other
// streams catch up to the same time. The three buffers at the end are members so that their memory
// is reused from frame to frame.
class Saver {
 public:
  Saver(AVISAVECALLBACK callback, std::vector<Source> sources, const AVICOMPRESSOPTIONS& videoOptions)
      : callback_(callback), sources_(std::move(sources)), videoOptions_(videoOptions) {}

  HRESULT Save(const std::string& target) {
    size_t video = sources_.size();
    for (size_t i = 0; i < sources_.size(); ++i) {
      if (sources_[i].info.fccType == streamtypeVIDEO) {
        video = i;
        break;
      }
    }
    std::vector<AviWriterStream> streams;
    for (size_t i = 0; i < sources_.size(); ++i) {
      AviWriterStream stream{HeaderOf(sources_[i].info), sources_[i].format,
                             Utf16ToUtf8(std::u16string(sources_[i].info.szName,
                                                        std::char_traits<char16_t>::length(sources_[i].info.szName)))};
      if (i == video) {
        // Must come before the writer is built, because the writer's constructor already puts the
        // headers into the file. Coming before the open as well, a refused codec or format ends
        // the save with no file begun.
        HRESULT coded = PrepareVideo(&stream);
        if (coded != AVIERR_OK) return coded;
      }
      streams.push_back(std::move(stream));
    }
    ReplacingFile file;
    if (!file.Open(target)) return AVIERR_FILEOPEN;
    const AVISTREAMINFOW* videoInfo = video < sources_.size() ? &sources_[video].info : nullptr;
    // How long a frame lasts: scale 1001 and rate 30000 give 33366. The product is taken in 64
    // bits because a scale above 4294 would overflow 32.
    auto microSeconds = static_cast<uint32_t>(
        videoInfo ? static_cast<uint64_t>(videoInfo->dwScale) * 1000000 / std::max<DWORD>(videoInfo->dwRate, 1) : 0);
    AviWriter writer(file.Descriptor(), std::move(streams), microSeconds);
    LONG frames = videoInfo ? static_cast<LONG>(videoInfo->dwLength) : 0;
    for (LONG frame = 0; frame < frames; ++frame) {
      // Reports whole percents, so frame 30 of 120 gives 25. A nonzero answer stops the save, and
      // as Commit is not reached the target is not replaced.
      if (callback_ != nullptr && callback_(static_cast<int>(static_cast<int64_t>(frame) * 100 / frames))) {
        return AVIERR_USERABORT;
      }
      HRESULT answer = WriteVideo(writer, video, frame);
      // The others are written up to the end of this frame: after frame 0 at 25 frames a second
      // that is 0.04 seconds, or 1764 samples at 44100 a second.
      if (answer == AVIERR_OK) answer = WriteOthers(writer, video, static_cast<double>(frame + 1) / Rate(*videoInfo));
      if (answer != AVIERR_OK) return answer;
    }
    // Writes what outlasts the video. Without a video stream the loop above does not run and this
    // call writes everything.
    HRESULT answer = WriteOthers(writer, video, -1);
    if (answer == AVIERR_OK) answer = writer.Finish();
    if (answer != AVIERR_OK) return answer;
    if (callback_ != nullptr && callback_(100)) return AVIERR_USERABORT;
    return file.Commit() ? AVIERR_OK : AVIERR_FILEWRITE;
  }

 private:
  static double Rate(const AVISTREAMINFOW& info) {
    return static_cast<double>(std::max<DWORD>(info.dwRate, 1)) / std::max<DWORD>(info.dwScale, 1);
  }

  // Sets up `codec_` and `decode_` for WriteVideo and rewrites the stream's header and format to
  // describe the coded frames. Full frames keep the source's format untouched, so its samples are
  // copied as they come; the other two codecs need uncompressed input.
  HRESULT PrepareVideo(AviWriterStream* stream) {
    DWORD handler = videoOptions_.fccHandler;
    if (handler == 0 || handler == kFullFramesHandler) {
      stream->header.handler = kFullFramesHandler;
      return AVIERR_OK;
    }
    if (handler != kMjpgHandler && handler != kRle8Handler) return AVIERR_UNSUPPORTED;
    std::optional<VideoFormat> source = VideoFormat::Of(stream->format);
    if (!source || source->compression != BI_RGB || !source->Decodable()) return AVIERR_BADFORMAT;
    // Taken before the format is rewritten, so it goes on describing the source's layout,
    // including rows stored from the top.
    decode_ = *source;
    stream->header.handler = handler;
    codec_ = handler;
    if (handler == kRle8Handler) {
      if (decode_.bits != 8) return AVIERR_BADFORMAT;
      // The palette stays; the rows run from the bottom and each frame has
      // a size of its own.
      BITMAPINFOHEADER header;
      std::memcpy(&header, stream->format.data(), sizeof header);
      header.biCompression = BI_RLE8;
      header.biHeight = decode_.height;
      header.biSizeImage = 0;
      std::memcpy(stream->format.data(), &header, sizeof header);
      return AVIERR_OK;
    }
    picture_.assign(decode_.PictureStride() * static_cast<size_t>(decode_.height), 0);
    DWORD quality = videoOptions_.dwQuality;
    if (quality > 10000) quality = kDefaultQuality;
    // Options count quality to 10000 and the encoder to 100, so 7500 becomes 75; anything below
    // 100 becomes 1.
    quality_ = std::clamp<int>(static_cast<int>(quality / 100), 1, 100);
    BITMAPINFOHEADER header = decode_.PictureHeader();
    header.biCompression = kMjpgHandler;
    // The new format is the bare header: a palette the source had is dropped, since the JPEG is
    // made from the decoded picture.
    stream->format.assign(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
    return AVIERR_OK;
  }

  // RLE rows run from the bottom, whichever way the source stores them.
  HRESULT EncodeRle() {
    // Rows are padded to four bytes, so a width of 5 takes 8.
    size_t stride = (static_cast<size_t>(decode_.width) + 3) & ~size_t{3};
    size_t rows = static_cast<size_t>(decode_.height);
    if (sample_.size() < stride * rows) return AVIERR_BADFORMAT;
    if (decode_.topDown) {
      // Swaps rows from both ends towards the middle, in place; with an odd count the middle row
      // stays where it is.
      for (size_t y = 0; y < rows / 2; ++y) {
        std::swap_ranges(sample_.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         sample_.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         sample_.begin() + static_cast<std::ptrdiff_t>((rows - 1 - y) * stride));
      }
    }
    EncodeRle8(sample_.data(), decode_.width, decode_.height, stride, &coded_);
    return AVIERR_OK;
  }

  HRESULT WriteVideo(AviWriter& writer, size_t video, LONG frame) {
    Source& source = sources_[video];
    // Each frame is read by its own number, so it does not matter how far ReadNext moved the
    // position for the one before.
    source.position = frame;
    LONG got = 0;
    HRESULT answer = ReadNext(source, 1, &sample_, &got);
    if (answer != AVIERR_OK) return answer;
    if (codec_ == kFullFramesHandler) {
      return writer.Add(video, sample_.data(), static_cast<uint32_t>(sample_.size()), true, 1);
    }
    if (codec_ == kRle8Handler) {
      answer = EncodeRle();
      if (answer != AVIERR_OK) return answer;
    } else if (!DecodeSample(decode_, sample_.data(), sample_.size(), picture_.data()) ||
               !EncodeJpeg(decode_, picture_.data(), quality_, &coded_)) {
      return AVIERR_ERROR;
    }
    return writer.Add(video, coded_.data(), static_cast<uint32_t>(coded_.size()), true, 1);
  }

  // Every other stream's samples up to `until` seconds (all with -1).
  HRESULT WriteOthers(AviWriter& writer, size_t video, double until) {
    for (size_t i = 0; i < sources_.size(); ++i) {
      if (i == video) continue;
      Source& source = sources_[i];
      double rate = Rate(source.info);
      LONG end = static_cast<LONG>(source.info.dwStart + source.info.dwLength);
      // Adding 0.5 rounds to the nearest sample, and `end` keeps a stream shorter than the video
      // from being read past its length.
      LONG upTo = until < 0 ? end : std::min<LONG>(end, static_cast<LONG>(until * rate + 0.5));
      // A sample size of zero means samples differ in size, so each gets a chunk of its own.
      LONG block = source.info.dwSampleSize == 0
                       ? 1
                       : std::max<LONG>(1, static_cast<LONG>(rate * kAudioBlockMilliseconds / 1000));
      while (source.position < upTo) {
        LONG got = 0;
        HRESULT answer = ReadNext(source, std::min(block, upTo - source.position), &sample_, &got);
        if (answer != AVIERR_OK) return answer;
        // No data and no samples means the stream gave out before its stated length. An empty
        // sample that is counted still gets a chunk, which keeps later ones at their time.
        if (sample_.empty() && got == 0) break;
        answer = writer.Add(i, sample_.data(), static_cast<uint32_t>(sample_.size()), true,
                            static_cast<uint32_t>(std::max<LONG>(got, 1)));
        if (answer != AVIERR_OK) return answer;
      }
    }
    return AVIERR_OK;
  }

  AVISAVECALLBACK callback_;
  std::vector<Source> sources_;
  AVICOMPRESSOPTIONS videoOptions_;
  DWORD codec_ = kFullFramesHandler;
  VideoFormat decode_;
  int quality_ = 75;
  std::vector<uint8_t> sample_;
  std::vector<uint8_t> picture_;
  std::vector<uint8_t> coded_;
};

}  // namespace
}  // namespace platform

HRESULT AVISaveVA(LPCSTR file, const CLSID*, AVISAVECALLBACK callback, int count, PAVISTREAM* streams,
                  LPAVICOMPRESSOPTIONS* options) {
  using namespace platform;
  if (file == nullptr || count <= 0 || streams == nullptr) return AVIERR_BADPARAM;
  // Nothing thrown inside gets out to a caller that cannot take it.
  try {
    // All streams are read before anything is written, so one bad stream ends the call early.
    std::vector<Source> sources(static_cast<size_t>(count));
    // Only the video stream is coded; the others are copied as they are.
    AVICOMPRESSOPTIONS videoOptions{};
    bool videoSeen = false;
    for (int i = 0; i < count; ++i) {
      if (streams[i] == nullptr) return AVIERR_BADPARAM;
      Source& source = sources[static_cast<size_t>(i)];
      HRESULT answer = ReadSource(streams[i], &source);
      if (answer != AVIERR_OK) return answer;
      // Options count for the first video stream only; a later one is copied like sound. With no
      // options given, the handler stays zero, which PrepareVideo takes as full frames.
      if (source.info.fccType == streamtypeVIDEO && !videoSeen) {
        videoSeen = true;
        if (options != nullptr && options[i] != nullptr) videoOptions = *options[i];
      }
    }
    Saver saver(callback, std::move(sources), videoOptions);
    return saver.Save(file);
  } catch (const std::bad_alloc&) {
    return AVIERR_MEMORY;
  } catch (...) {
    return AVIERR_ERROR;
  }
}
