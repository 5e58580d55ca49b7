// The list of files or images that frame import, Insert Special and frame
// drops insert into a document, with the insert dialogs' options, and what
// the loading found out about the images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/preferences/PreferenceRecords.h"
#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"

struct FileEntry {
  static constexpr uint32_t kFailed = 0x1;

  String name;
  RefPtr<DocData> image;
  uint32_t flags = 0;
};

class FileList : public RefObject {
 public:
  static constexpr int32_t kLargestSide = 4000;

  Status AddFile(const String& name);
  Status AddImage(DocData* image);
  void SetInsertOptions(const InsertOptions& options) { m_options = options; }
  const InsertOptions& Options() const { return m_options; }

  size_t Count() const { return m_entries.size(); }
  FileEntry& Entry(size_t index) { return m_entries[index]; }
  // After an image was loaded into an entry.
  void NoteLoaded(const DocData& image);

  // Fits the image to the target size by the options' fit method; 0x40002 for another method.
  Status FitImage(DocData& image) const;
  // Inserts the frames of every loaded image at the position into the layer,
  // reporting one step per entry to the owner (the target's, which it keeps);
  // the selection after names the frames inserted.
  Status InsertInto(ProgressReporter* owner, DocData& target, uint32_t position, uint32_t layer,
                    FrameLayerSelection& after);
  int32_t LoadedCount() const;
  // The text of the failure box; empty when nothing failed.
  String FailureText() const;

 private:
  std::vector<FileEntry> m_entries;
  InsertOptions m_options{};
  int32_t m_largestWidth = 1;
  int32_t m_largestHeight = 1;
  int32_t m_largestBits = 1;
  int32_t m_targetWidth = 0;
  int32_t m_targetHeight = 0;
};
