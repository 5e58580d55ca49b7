/*
 * Loads the files of an import list and reports the ones that failed. For an entry, the import
 * filters are probed in catalogue order until one gives an answer other than Skipped, and that
 * answer decides the result. A loaded image is stored in the entry and noted in the list; a
 * failure sets the entry's flag.
 */
#include "operations/files/FileListLoader.h"

#include <new>

#include "operations/files/ImportProbe.h"
#include "operations/files/WidePath.h"
#include "platform/window.h"

namespace {

constexpr Status kStatusTooManyFrames = 0x80001;
constexpr uint32_t kFailureBox = 11;
constexpr uint32_t kFailureFlags = 0x4012;

}  // namespace

Status LoadFileListEntry(PluginCatalog& catalog, BufferManager& manager, FileList& list, size_t index,
                         uint32_t frameLimit) {
  FileEntry& entry = list.Entry(index);
  WCHAR widePath[kWidePathUnits];
  Status status = kStatusFailed;
  if (ToWidePath(entry.name, widePath)) {
    int32_t cursor = PluginCatalog::kNoEntry;
    IPlugin* kept = nullptr;
    while (catalog.Next(&cursor, kCategoryImport, 7, &kept) == kStatusOk) {
      // Only the cursor is needed, as the probe creates its own instance, so the reference handed
      // out by Next is given back at once.
      kept->Release();
      ImageInfo info{};
      uint32_t kind = 0;
      PluginRef<IImportReader> reader;
      // Without an erase flag and a page, the probe neither initialises the filter nor makes its
      // settings page.
      const ImportProbe probed = ProbeImportFilter(catalog, cursor, widePath, nullptr, nullptr, info, kind, reader);
      if (probed == ImportProbe::Skipped) {
        continue;
      }
      // The limit itself is already too many: with a limit of 100, a file of 99 frames loads and
      // one of 100 is refused.
      if (probed == ImportProbe::Accepted && info.frameCount >= frameLimit) {
        reader->Close();
        status = kStatusTooManyFrames;
      } else if (probed == ImportProbe::Accepted) {
        RefPtr<DocData> image(new (std::nothrow) DocData(manager));
        status = image ? image->LoadFromReader(reader.get(), 0) : kStatusOutOfMemory;
        if (status == kStatusOk) {
          image->SetSourcePlugin(cursor);
          entry.image = image;
          list.NoteLoaded(*image);
        }
      }
      // An Unsupported answer also ends the search here, with the status still kStatusFailed.
      break;
    }
  }
  if (status != kStatusOk) {
    entry.flags |= FileEntry::kFailed;
  }
  return status;
}

int32_t ReportFileListFailures(const FileList& list, QuestionBox& boxes, HWND owner) {
  const String text = list.FailureText();
  if (!text.IsEmpty()) {
    boxes.Ask(owner, text, kProgramTitle, MB_ICONEXCLAMATION, kFailureBox, kFailureFlags);
  }
  return list.LoadedCount();
}
