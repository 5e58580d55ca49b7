// The import sources blocks are filled from, and the fill itself.
#include "framework/core/base/Memory.h"
#include "imaging/buffers/BoundaryRows.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/Dib.h"

namespace {

constexpr uint32_t kMaxSourceLayers = 100;
// Checked before any pixel memory is requested: at the limit, 10000 x 10000 pixels of 4 bytes take
// 400,000,000 bytes, which still fits a signed 32-bit size.
constexpr uint32_t kMaxSourceSide = 10000;
// Starting here keeps source ids away from 0, which a block uses to say it has no source.
constexpr uint32_t kSourceFirstId = 0x1000000;
// ImageInfo flag: every pixel is opaque whatever the file's alpha says.
constexpr uint32_t kImageForceOpaque = 16;

}  // namespace

BufferSource::~BufferSource() {
  if (reader) {
    reader->Release();
  }
}

void BufferSource::Detach() {
  if (reader) {
    // Closing comes before the deletion below, because Windows normally can't delete a file that
    // is still held open. Clearing the pointer keeps the destructor from releasing the reader
    // again.
    reader->Close();
    reader->Release();
    reader = nullptr;
  }
  if ((flags & kSourceDeleteFile) && !path.empty()) {
    DeleteFileA(path.c_str());
  }
}

void BufferSource::Adopt(IImportReader* newReader, uint32_t newFlags, const char* newPath) {
  // The new reference is taken before the old one is dropped, so adopting the reader already held
  // can't destroy it.
  if (newReader) {
    newReader->AddRef();
  }
  if (reader) {
    reader->Release();
  }
  reader = newReader;
  flags = newFlags;
  path = newPath ? newPath : "";
}

// The caller must hold m_lock, as the list may change otherwise.
BufferSource* BufferManager::FindSource(uint32_t id) {
  for (auto& source : m_sources) {
    if (source->id == id) {
      return source.get();
    }
  }
  return nullptr;
}

// The record takes its own reference, so the caller keeps and releases its own. A null reader is
// accepted, but fills fail until one is supplied.
Status BufferManager::RegisterSource(uint32_t* id, IImportReader* reader, uint32_t flags, const char* path) {
  auto source = std::make_unique<BufferSource>();
  source->flags = flags;
  source->uses = 1;
  source->reader = reader;
  if (reader) {
    reader->AddRef();
  }
  source->path = path ? path : "";
  std::lock_guard<std::mutex> guard(m_lock);
  source->id = kSourceFirstId + m_counter++;
  *id = source->id;
  m_sources.push_back(std::move(source));
  return kStatusOk;
}

Status BufferManager::ReleaseSource(uint32_t id) {
  // Declared ahead of the guards so that it is destroyed last, after the record's own mutex has
  // been unlocked.
  std::unique_ptr<BufferSource> gone;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
      BufferSource& source = **it;
      if (source.id != id) {
        continue;
      }
      // A source without a reader goes at the first release, whatever its count.
      if (--source.uses > 0 && source.reader) {
        return kStatusOk;
      }
      gone = std::move(*it);
      m_sources.erase(it);
      break;
    }
  }
  if (!gone) {
    return kStatusFailed;
  }
  // Nobody can reach the record any more; a fill still reading holds its lock.
  std::lock_guard<std::mutex> reading(gone->lock);
  gone->Detach();
  return kStatusOk;
}

// The order is m_lock, then the source's lock. A fill holds the source's lock while reading, so it
// must not take m_lock there, or the two could deadlock.
template <typename Change>
Status BufferManager::ChangeSource(uint32_t id, Change&& change) {
  std::lock_guard<std::mutex> guard(m_lock);
  BufferSource* source = FindSource(id);
  if (!source) {
    return kStatusFailed;
  }
  std::lock_guard<std::mutex> reading(source->lock);
  change(*source);
  return kStatusOk;
}

Status BufferManager::ReplaceSource(uint32_t id, IImportReader* reader, uint32_t flags, const char* path) {
  return ChangeSource(id, [&](BufferSource& source) {
    // Detach has to run first, while flags and path still describe the old file.
    source.Detach();
    source.Adopt(reader, flags, path);
  });
}

Status BufferManager::SetSource(uint32_t id, IImportReader* reader, uint32_t flags, const char* path) {
  return ChangeSource(id, [&](BufferSource& source) { source.Adopt(reader, flags, path); });
}

Status BufferManager::DetachSource(uint32_t id) {
  return ChangeSource(id, [](BufferSource& source) { source.Detach(); });
}

Status BufferManager::MarkSourceTemporary(uint32_t id, const char* path) {
  return ChangeSource(id, [&](BufferSource& source) {
    source.flags |= kSourceDeleteFile;
    source.path = path ? path : "";
  });
}

// The reader is handed out without an added reference, so it is good only while the source keeps
// it.
Status BufferManager::FindSourceReader(uint32_t id, IImportReader** reader) {
  std::lock_guard<std::mutex> guard(m_lock);
  BufferSource* source = FindSource(id);
  if (!source) {
    return kStatusFailed;
  }
  *reader = source->reader;
  return kStatusOk;
}

// Readers call this from inside ReadPixels with the source's lock held, so it takes no lock. Any
// status but success, a cancel included, becomes E_FAIL to tell the reader to stop.
HRESULT BufferManager::Progress(float fraction) {
  if (m_fileProgress && m_fileProgress->ReportProgress(fraction) != kStatusOk) {
    return E_FAIL;
  }
  return S_OK;
}

Status BufferManager::SetFileStep(uint32_t step) {
  return m_fileProgress ? m_fileProgress->SetStep(step) : kStatusOk;
}

HRESULT BufferManager::GetIgnoreGamma(BOOL* ignore) {
  *ignore = m_ignoreGamma ? TRUE : FALSE;
  return S_OK;
}

// Expects the block to be busy and its bitmap created, as Lock arranges. The image is read into a
// temporary Dib, then copied into the tiles.
Status BufferManager::FillFromSource(BufferBlock& block) {
  BufferSource* source = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    source = FindSource(block.source);
    if (!source || !source->reader) {
      return kStatusFailed;
    }
  }
  // The block holds a use of the source, so the record outlives this read.
  Dib dib;
  ImageInfo info{};
  {
    std::lock_guard<std::mutex> reading(source->lock);
    // Looked at again because DetachSource may have run between the two locks.
    if (!source->reader) {
      return kStatusFailed;
    }
    if (FAILED(source->reader->GetImageInfo(&info)) || info.layerCount < 1 || info.layerCount > kMaxSourceLayers ||
        info.width > kMaxSourceSide || info.height > kMaxSourceSide) {
      return kStatusSourceFailed;
    }
    if (dib.Create(static_cast<PixelFormat>(info.pixelFormat), static_cast<int32_t>(info.width),
                   static_cast<int32_t>(info.height), false, info.xDpi, info.yDpi) != kStatusOk) {
      return kStatusOutOfMemory;
    }
    // Formats without palette entries pass null instead of a table to fill.
    void* palette = dib.PaletteEntries() ? dib.Palette() : nullptr;
    if (FAILED(source->reader->ReadPixels(this, static_cast<uint32_t>(block.frame), static_cast<uint32_t>(block.layer),
                                          dib.Pixels(), dib.ImageSize(), palette))) {
      return kStatusSourceFailed;
    }
  }
  // The reader's first row is the bottom row of the image.
  ReverseRows(dib.Pixels(), dib.Stride(), dib.Height());
  return block.bitmap->CopyFromDib(&dib, nullptr, (info.flags & kImageForceOpaque) != 0);
}
