/*
 * Plans the files of a frame export and writes one planned frame at a time. The plan comes from
 * names and frame numbers alone, so name clashes are settled among the planned frames and not
 * against what the folder already holds. Writing a frame copies it into a document of its own,
 * saves that through a new export writer into a temporary file, and puts the file in the target's
 * place once the writer has closed without error. A failure on the way deletes the temporary file
 * and leaves the target as it was.
 */
#include "operations/files/ExportPlan.h"

#include <new>

#include "framework/core/io/FilePath.h"
#include "framework/core/io/FileStatus.h"
#include "framework/core/io/FileSystem.h"
#include "operations/files/ReplaceTarget.h"
#include "operations/files/WidePath.h"
#include "platform/kernel.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/tools/PluginRef.h"

namespace {

constexpr char kUnnamed[] = "Unnamed";

}  // namespace

String SafeFileName(const String& name) {
  // Stays true for an empty name because the loop never runs, so "" and ".." both end as
  // "Unnamed", while "a." is kept.
  bool dotsOnly = true;
  String safe;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The character is tested as a one-character name, so a refused one is replaced where it
    // stands and the length does not change.
    const char one[2] = {name[i], 0};
    dotsOnly = dotsOnly && c == '.';
    safe += (c < 0x20 || c == 0x7f || !IsValidFileName(one)) ? '_' : name[i];
  }
  return dotsOnly ? String(kUnnamed) : safe;
}

std::vector<ExportEntry> BuildExportPlan(const DocData& content, const FrameLayerSelection& selection,
                                         const String& extension, uint32_t mode, const String& baseName,
                                         uint32_t minDigits) {
  std::vector<ExportEntry> plan;
  const String folder = FolderOf(baseName);
  for (int32_t k = 0; k < selection.Frames().Count(); ++k) {
    const uint32_t f = selection.Frames().At(k);
    // A selected frame past the end of the content gets no entry, so the plan can be shorter than
    // the selection.
    if (f >= content.FrameCount()) continue;
    ExportEntry entry;
    entry.frame = f;
    const String raw = (mode & kExportBaseName) ? baseName.Right(baseName.GetLength() - folder.GetLength())
                                                : String(content.GetFrameName(f));
    const bool unnamed = raw.IsEmpty();
    entry.name = SafeFileName(raw);
    if (mode & kExportNumbered) {
      String number;
      // Names count from 1: frame index 6 with minDigits 3 becomes "007", and index 1233 stays
      // "1234", since padding never cuts.
      number.Format("%u", f + 1);
      while (number.GetLength() < static_cast<int>(minDigits)) number = "0" + number;
      entry.file = folder + entry.name + number + "." + extension;
    } else {
      // The last earlier match decides, so three frames named "a" get occurrences 0, 1 and 2 and
      // the files "a", "a (1)" and "a (2)". Cleaned names are compared, so two names that differ
      // only in replaced characters count as the same.
      for (const ExportEntry& earlier : plan) {
        if (earlier.name == entry.name) entry.occurrence = earlier.occurrence + 1;
      }
      // A frame without a name carries its number from the first one on, as in "Unnamed (0)".
      if (entry.occurrence == 0 && !unnamed) {
        entry.file.Format("%s%s.%s", folder, entry.name, extension);
      } else {
        entry.file.Format("%s%s (%u).%s", folder, entry.name, entry.occurrence, extension);
      }
    }
    plan.push_back(entry);
  }
  return plan;
}

Status ExportFrame(PluginCatalog& catalog, const DocData& content, const ExportEntry& entry, int32_t filterIndex,
                   const ParameterSet& options) {
  FrameLayerSelection one;
  one.AddFrame(entry.frame);
  one.SetCurrentFrame(static_cast<int32_t>(entry.frame));
  // The range includes its last index, so without layers the count minus one would wrap to a huge
  // unsigned value.
  if (content.LayerCount() > 0) one.AddLayerRange(0, static_cast<uint32_t>(content.LayerCount() - 1));
  RefPtr<DocData> frame(new (std::nothrow) DocData(content.Manager()));
  if (!frame) {
    return kStatusOutOfMemory;
  }
  Status status = content.CopySelectionTo(*frame, one, false);
  if (status != kStatusOk) {
    return status;
  }
  frame->SetExportPlugin(filterIndex);
  frame->SetProgressOwner(content.ProgressOwner());
  IExportWriter* made = nullptr;
  if (FAILED(catalog.CreateInstance(filterIndex, IID_IExportWriter, reinterpret_cast<void**>(&made))) || !made) {
    return kStatusFailed;
  }
  PluginRef<IExportWriter> writer;
  writer.Adopt(made);
  String temporary;
  WCHAR widePath[kWidePathUnits];
  // The temporary file sits in the target's folder, which lets ReplaceTarget rename it without
  // making another copy.
  if (MakeUniqueFileName(FolderOf(entry.file).c_str(), "PIO", 0, ExtensionOf(entry.file).c_str(), temporary) != 0) {
    return kFileWriteFailed;
  }
  if (!ToWidePath(temporary, widePath) || FAILED(writer->Open(frame.Get(), widePath))) {
    DeleteFileA(temporary.c_str());
    return kFileWriteFailed;
  }
  // Refused settings skip the save, but the writer is still closed below.
  status = options.count() > 0 && FAILED(writer->SetParams(options.values(), options.count(), FALSE))
               ? kStatusFailed
               : frame->SaveToWriter(writer.get());
  // Some writers put their file in place only when closed.
  if (FAILED(writer->Close()) && status == kStatusOk) {
    status = kStatusSourceFailed;
  }
  if (status == kStatusOk) {
    status = ReplaceTarget(temporary, entry.file);
  }
  if (status != kStatusOk) {
    // A failed replacement leaves the written file behind, so this covers that case as well as a
    // failed save.
    DeleteFileA(temporary.c_str());
  }
  return status;
}
