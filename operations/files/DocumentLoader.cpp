/*
 * Opens a document by offering its path to the import filters of the catalogue until one accepts
 * it or reports unsupported data. LoadDocument makes sure the file can be opened, and TryFilter
 * probes one filter and, on success, packs the open reader into a LoadJob posted to the file
 * thread. SetFileThread therefore has to be called before the first load. The free functions serve
 * callers that already know the filter index: one reads a file directly into given content, the
 * other looks up a file extension.
 */
#include "operations/files/DocumentLoader.h"

#include <sys/stat.h>

#include <algorithm>

#include "framework/core/app/SystemError.h"
#include "operations/base/OperationStatus.h"
#include "operations/files/ImportProbe.h"
#include "operations/files/LoadJob.h"
#include "operations/files/WidePath.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/FileTypeExtensions.h"

namespace {

constexpr uint32_t kKindOpen = 1;
constexpr uint32_t kAnyDocKind = 7;
constexpr uint32_t kWarningBox = 9;

constexpr char kCannotOpen[] = "The file %s could not be opened due to the following error:\n\n%s";
constexpr char kUnsupportedData[] = "The file (%s) cannot be loaded because it contains unsupported data.";
constexpr char kUnsupportedType[] = "The file %s is not a supported file type, or is corrupt.";

// A path inside a format string stands for itself.
String EscapePercent(const String& text) {
  String escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    // Doubling the sign makes "50%.gif" into "50%%.gif", which a later formatting pass turns back
    // into "50%.gif".
    if (text[i] == '%') escaped += '%';
    escaped += text[i];
  }
  return escaped;
}

// What exists under the path but is neither a file nor a folder.
bool IsNoRegularFile(const String& path) {
  struct stat info {};
  // A missing path gives false here, as does a folder, so the open that follows supplies the
  // actual system error.
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

DocumentLoader::DocumentLoader(PluginCatalog& catalog, ProgressManager& progress, QuestionBox& boxes,
                               IHostUI* hostUI, HWND mainWindow, uint32_t eraseFlag)
    : m_catalog(catalog),
      m_progress(progress),
      m_boxes(boxes),
      m_hostUI(hostUI),
      m_mainWindow(mainWindow),
      m_eraseFlag(eraseFlag) {}

void DocumentLoader::Tell(const char* format, const String& path) {
  String text;
  text.Format(format, path);
  m_boxes.Ask(m_mainWindow, text, kProgramTitle, MB_ICONEXCLAMATION, kWarningBox, 0);
}

Status DocumentLoader::LoadDocument(const String& path, const String& title, uint32_t flags) {
  const bool quiet = (flags & kLoadQuiet) != 0;
  // A pipe or a device would hold the open until someone writes to it.
  const bool notAFile = IsNoRegularFile(path);
  // A trial open that is closed again at once: it lets a system error be shown before a filter is
  // asked.
  const HANDLE file = notAFile ? INVALID_HANDLE_VALUE
                               : CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) {
    // For a pipe or device no open was tried, so GetLastError would hold an unrelated value;
    // access denied stands in for it.
    const DWORD error = notAFile ? DWORD{ERROR_ACCESS_DENIED} : GetLastError();
    if (!quiet) {
      String format;
      // The text is formatted twice. This pass inserts the path and leaves a new %s for the
      // system's message, which is why percent signs in the path must be escaped.
      format.Format(kCannotOpen, EscapePercent(path), "%s");
      ShowSystemError(error, &format);
    }
    return kStatusFileFailed;
  }
  CloseHandle(file);
  WCHAR widePath[kWidePathUnits];
  if (!ToWidePath(path, widePath)) {
    if (!quiet) Tell(kUnsupportedType, path);
    return kStatusFileFailed;
  }
  int32_t cursor = PluginCatalog::kNoEntry;
  IPlugin* kept = nullptr;
  while (m_catalog.Next(&cursor, kCategoryImport, kAnyDocKind, &kept) == kStatusOk) {
    // Next hands out a reference with each entry. Only the index in cursor is needed, so the
    // reference is given back at once.
    kept->Release();
    Status posted = kStatusFileFailed;
    // Accepted ends the search even when posting failed, and posted then carries that failure.
    // Unsupported also ends it, though filters may remain; only Skipped moves on to the next one.
    switch (TryFilter(cursor, path, widePath, title, quiet, posted)) {
      case ImportProbe::Accepted:
        return posted;
      case ImportProbe::Unsupported:
        if (!quiet) Tell(kUnsupportedData, path);
        return kStatusFileFailed;
      case ImportProbe::Skipped:
        break;
    }
  }
  if (!quiet) Tell(kUnsupportedType, path);
  return kStatusFileFailed;
}

void DocumentLoader::TellUnreadable(const LoadJob& job) {
  if (!job.quiet) Tell(kUnsupportedType, job.path);
}

ImportProbe DocumentLoader::TryFilter(int32_t index, const String& path, const WCHAR* widePath, const String& title,
                                      bool quiet, Status& posted) {
  const ProbePage page{m_hostUI, m_mainWindow};
  ImageInfo info{};
  uint32_t kind = 0;
  PluginRef<IImportReader> reader;
  const ImportProbe probed = ProbeImportFilter(m_catalog, index, widePath, &m_eraseFlag, &page, info, kind, reader);
  if (probed != ImportProbe::Accepted) {
    return probed;
  }
  RefPtr<LoadJob> job(new LoadJob);
  // Multiplied in 64 bits and capped below: 70,000 frames of 70,000 layers give 4,900,000,000
  // steps, more than 32 bits hold, so UINT32_MAX is passed instead of a wrapped number.
  const uint64_t steps = uint64_t{info.frameCount} * info.layerCount;
  job->progress = m_progress.AddFileTask(kKindOpen, path, static_cast<uint32_t>(std::min<uint64_t>(steps, UINT32_MAX)));
  job->filterIndex = index;
  job->title = title;
  job->path = path;
  job->docKind = kind;
  job->quiet = quiet;
  // From the post on only the file thread touches the filter.
  job->filter = reader;
  reader.Reset();
  LoadJob* handed = job.Get();
  // The message carries a bare pointer, so it travels with a reference of its own, which keeps the
  // job alive after this function returns.
  handed->AddRef();
  if (PostThreadMessageA(m_fileThread, MsgOpenFile, 0, reinterpret_cast<LPARAM>(handed))) {
    posted = kStatusOk;
    return ImportProbe::Accepted;
  }
  // The message was not queued, so its reference is taken back and the filter is shut down on this
  // thread: page first, then the file, then the filter itself. The progress task added above is
  // ended too.
  handed->Release();
  job->filter->DestroyPage();
  job->filter->Close();
  job->filter->Terminate();
  job->filter.Reset();
  m_progress.EndFileTask(job->progress.Get(), ProgressChannels::kStatusError);
  posted = kStatusFileFailed;
  return ImportProbe::Accepted;
}

Status LoadFileWithFilter(PluginCatalog& catalog, const String& path, int32_t index, DocData& target,
                          PluginRef<IImportReader>& holder, int32_t loadMode) {
  // Clearing comes before the first check, so after an error the former content is gone.
  // WriteDocument depends on this when it leaves rereadState at kNotReread.
  target.Clear();
  if (index == DocDataBase::kNoPlugin) {
    return kStatusInvalidArgument;
  }
  IImportReader* made = nullptr;
  if (FAILED(catalog.CreateInstance(index, IID_IImportReader, reinterpret_cast<void**>(&made))) || !made) {
    return kStatusFailed;
  }
  // The holder owns the instance before the file is opened, so later failures need no release
  // here, and made stays valid as long as the holder keeps it.
  holder.Adopt(made);
  WCHAR widePath[kWidePathUnits];
  uint32_t kind = 0;
  if (!ToWidePath(path, widePath) || FAILED(made->Open(widePath)) || FAILED(made->GetDocKind(&kind))) {
    return kStatusFailed;
  }
  return target.LoadFromReader(made, loadMode);
}

Status GetImportFilterExtension(PluginCatalog& catalog, int32_t index, String& extension) {
  extension.Empty();
  const PluginEntry* found = catalog.entry(index);
  if (!found) {
    return kStatusFailed;
  }
  if (found->category == kCategoryExport) {
    return kStatusUnsupported;
  }
  PluginRef<IImportFilter> filter;
  // This asks the instance the catalogue already has, whereas LoadFileWithFilter creates a new
  // one. The returned reference is owned by the local holder.
  filter.Adopt(QueryPlugin<IImportFilter>(found->instance, IID_IImportFilter));
  PluginFileType type{};
  if (!filter || FAILED(filter->GetFileType(&type))) {
    return kStatusFailed;
  }
  // The filter fills this array, so an end mark is forced into the last place before it is read as
  // a string; text filling the whole array loses its final character.
  type.extension[PluginFileType::kExtensionLength - 1] = 0;
  extension = FirstFileTypeExtension(type.extension);
  return kStatusOk;
}
