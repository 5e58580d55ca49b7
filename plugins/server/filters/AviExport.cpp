/*
 * Exports a document in two steps: Open prepares the streams and shows the compression dialog,
 * then Write hands them to the AVIFile save engine. The arrays streams_, options_ and
 * optionPointers_ share one index, with the document's video at 0 and any copied streams after it.
 * Write fails while video_ is null, so a successful Open has to come first. Close, a new Open and
 * the destructor release the streams.
 */
#include "plugins/server/filters/AviExport.h"

#include <cstring>
#include <mutex>

#include "framework/core/windows/ModuleContext.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/server/filters/AviDocStream.h"
#include "plugins/server/filters/AviExportPage.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"

namespace {

constexpr size_t kPathBytes = 520;
constexpr DWORD kKeyFrameEvery = 4;
constexpr DWORD kMinimumVideoVersion = 0x010A0000;  // 1.10
constexpr WORD kVersionOrdinal = 2;
constexpr UINT kOptionFlags = ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE | ICMF_CHOOSE_PREVIEW;

// The engine's progress callback carries no context, so one save runs at a
// time and its target is kept here.
std::mutex gSaveLock;
IDocumentSource* gSaveTarget = nullptr;

BOOL CALLBACK SaveProgress(int percent) {
  // TRUE tells the engine to cancel, which happens when the target answers with a negative value.
  // A percent of 50 is passed on as 0.5.
  return gSaveTarget != nullptr && gSaveTarget->Progress(static_cast<float>(percent) * 0.01f) < 0 ? TRUE : FALSE;
}

bool VideoForWindowsRecentEnough() {
  HMODULE module = LoadLibraryA("msvfw32.dll");
  if (module == nullptr) return false;
  using VersionProc = DWORD(WINAPI*)();
  // The function is found by its ordinal, and a library that lacks it counts as too old. It has to
  // be called before FreeLibrary, while its code is still loaded.
  const auto version = reinterpret_cast<VersionProc>(GetProcAddress(module, MAKEINTRESOURCEA(kVersionOrdinal)));
  const bool recent = version != nullptr && version() >= kMinimumVideoVersion;
  FreeLibrary(module);
  return recent;
}

}  // namespace

AVIExport::AVIExport(IUnknown* outer) : ExportFilterBase(outer, kAVIExportDescriptor, params_) {
  AVIFileInit();
  SetReductionDefaults(params_, kAVIExportDescriptor.reduction);
  params_[kParamVideoOnly].SetType(kParamInt);
  params_[kParamVideoOnly].i = {0, 0, 1};
}

AVIExport::~AVIExport() {
  // The streams belong to the AVIFile library, so they are released before AVIFileExit ends the
  // use begun in the constructor.
  Close();
  AVIFileExit();
}

PluginPage* AVIExport::MakePage(IHostUI* site) {
  return MakeAviExportPage(site);
}

void AVIExport::ReleaseStreams() {
  for (int n = 0; n < streamCount_; ++n) {
    if (streams_[n] != nullptr) streams_[n]->Release();
    streams_[n] = nullptr;
    options_[n] = {};
    optionPointers_[n] = nullptr;
  }
  // This is a second pointer to streams_[0] without a reference of its own, so it is cleared and
  // not released.
  video_ = nullptr;
  streamCount_ = 0;
}

HRESULT AVIExport::Close() {
  ReleaseStreams();
  return S_OK;
}

HRESULT AVIExport::Open(IDocumentSource* source, const WCHAR* path) {
  if (source == nullptr || path == nullptr) return E_INVALIDARG;
  Close();
  if (!VideoForWindowsRecentEnough()) return E_FAIL;
  const HRESULT converted = PathToOpen(path, kPathBytes, path_);
  if (FAILED(converted)) return converted;
  ImageInfo info{};
  const HRESULT described = source->GetImageInfo(&info);
  if (FAILED(described)) return described;
  const uint32_t format = AviPixelFormat(IntParam(kParamPixelFormat));
  target_ = AviTargetHeader(info, format, static_cast<uint32_t>(IntParam(kParamPaletteColors)));

  options_[0] = {};
  options_[0].fccType = streamtypeVIDEO;
  options_[0].dwKeyFrameEvery = kKeyFrameEvery;
  // The value -1 asks the compressor for its default quality.
  options_[0].dwQuality = static_cast<DWORD>(-1);
  options_[0].dwFlags = AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_VALID;
  // The options keep this pointer until the save, so the header is a member and not a local of
  // Open.
  options_[0].lpFormat = &target_;
  options_[0].cbFormat = sizeof(target_);
  optionPointers_[0] = &options_[0];

  AviDocStreamSetup setup{streamtypeVIDEO, 0, 0, "Video #1", source, {}, DoubleParam(kParamDitherAmount),
                          CurrentServerSettings().aviPaletteMaxFrames};
  for (int32_t n = 0; n < kParamDitherAmount; ++n) setup.reduction[n] = IntParam(n);
  video_ = new AviDocStream();
  streams_[0] = video_;
  // Counted before Create runs, so that ReleaseStreams also frees the video stream when Create
  // fails.
  streamCount_ = 1;
  if (FAILED(video_->Create(reinterpret_cast<LPARAM>(&setup), 0))) {
    ReleaseStreams();
    return E_ABORT;
  }

  if (IntParam(kParamVideoOnly) == 0) {
    SourceStreams sound{};
    // A source that cannot supply its streams is no error: the file is then written with video
    // alone.
    if (SUCCEEDED(source->GetSourceStreams(0, kSourceStreamsSound, &sound, sizeof(sound)))) {
      for (uint32_t n = 0; n < sound.count && n < SourceStreams::kMaxStreams; ++n) {
        // The array takes over the reference received with each stream, and ReleaseStreams gives
        // it back. The loop limit plus the video's slot matches kMaxStreams.
        streams_[streamCount_] = sound.streams[n];
        options_[streamCount_] = {};
        optionPointers_[streamCount_] = &options_[streamCount_];
        ++streamCount_;
      }
    }
  }

  ModuleContext* module = ModuleContext::Get();
  const HWND owner = module != nullptr ? module->GetMainWnd() : nullptr;
  if (!AVISaveOptions(owner, kOptionFlags, streamCount_, streams_, optionPointers_)) {
    // The old file stays: nothing has been written yet.
    ReleaseStreams();
    return E_ABORT;
  }
  return S_OK;
}

HRESULT AVIExport::Write(IDocumentSource* source) {
  if (source == nullptr) return E_INVALIDARG;
  if (video_ == nullptr) return E_FAIL;
  ImageInfo info{};
  const HRESULT described = source->GetImageInfo(&info);
  if (FAILED(described)) return described;
  // The frame count is taken afresh, since it may differ from the one seen at Open.
  video_->SetLength(info.frameCount);
  std::lock_guard<std::mutex> lock(gSaveLock);
  gSaveTarget = source;
  HRESULT result = E_FAIL;
  // Turning an exception into E_FAIL lets the code below clear gSaveTarget before the lock is
  // released, so no later callback meets a stale target.
  try {
    result = AVISaveVA(path_.c_str(), nullptr, SaveProgress, streamCount_, streams_, optionPointers_);
  } catch (...) {
    result = E_FAIL;
  }
  gSaveTarget = nullptr;
  return result;
}
