/*
 * Stores the state of the Export Frames dialog as one little-endian binary value of fixed size,
 * and holds the helpers for its base name and preview text. Loading begins with the defaults and
 * replaces them only when the stored value can be read and unpacked; saving writes the whole
 * record. The base name is kept as zero-terminated wide characters, which BaseNameOf and
 * SetBaseName convert from and to String.
 */
#include "app/dialogs/frames/ExportFramesSettings.h"

#include "app/dialogs/common/DialogKey.h"
#include "app/dialogs/common/LittleEndian.h"
#include "framework/core/io/FilePath.h"

namespace {

constexpr char kKeyName[] = "DlgExportFrames";
constexpr UINT kDefaultBaseName = 5068;
constexpr size_t kBaseNameChars = 260;
constexpr size_t kPreviewNames = 25;
constexpr int kPreviewChars = 260;
// The field offsets in the struct are also the offsets in the stored bytes, so moving or resizing
// a field makes values already stored unreadable or wrong.
constexpr size_t kNaming = offsetof(ExportFramesRecord, useFrameNames);
constexpr size_t kBaseName = offsetof(ExportFramesRecord, baseName);
constexpr size_t kFrames = offsetof(ExportFramesRecord, framesMode);
constexpr size_t kPlugin = offsetof(ExportFramesRecord, filterIndex);

}  // namespace

ExportFramesRecord DefaultExportFramesRecord() {
  ExportFramesRecord record{};
  record.useFrameNames = 1;
  String name;
  name.LoadString(kDefaultBaseName);
  SetBaseName(record, name);
  record.framesMode = 1;
  record.filterIndex = -2;
  return record;
}

ExportFramesBytes PackExportFramesRecord(const ExportFramesRecord& record) {
  ExportFramesBytes bytes{};
  PutLittleEndian(bytes.data(), kNaming, record.useFrameNames);
  for (size_t i = 0; i < kBaseNameChars; ++i) {
    // Two bytes are written for each character whatever the size of WCHAR: character 3 goes to
    // kBaseName + 6.
    PutLittleEndian(bytes.data(), kBaseName + 2 * i, static_cast<uint16_t>(record.baseName[i]));
  }
  PutLittleEndian(bytes.data(), kFrames, record.framesMode);
  PutLittleEndian(bytes.data(), kPlugin, record.filterIndex);
  return bytes;
}

bool UnpackExportFramesRecord(const uint8_t* bytes, size_t size, ExportFramesRecord& record) {
  // Only the exact size is accepted, and the record is untouched otherwise.
  if (bytes == nullptr || size != kExportFramesRecordSize) return false;
  record.useFrameNames = GetLittleEndian<uint32_t>(bytes, kNaming);
  for (size_t i = 0; i < kBaseNameChars; ++i) {
    record.baseName[i] = static_cast<WCHAR>(GetLittleEndian<uint16_t>(bytes, kBaseName + 2 * i));
  }
  // The stored bytes may lack a terminator, so the last character is given up for one.
  record.baseName[kBaseNameChars - 1] = 0;
  record.framesMode = GetLittleEndian<int32_t>(bytes, kFrames);
  record.filterIndex = GetLittleEndian<int32_t>(bytes, kPlugin);
  return true;
}

ExportFramesRecord LoadExportFramesRecord() {
  ExportFramesRecord record = DefaultExportFramesRecord();
  ExportFramesBytes bytes{};
  const DialogKey key(kKeyName, DialogKey::Access::kRead);
  if (key.ReadBinary("Data", bytes.data(), kExportFramesRecordSize)) {
    // The result can be ignored, because a refused value leaves the defaults in the record.
    UnpackExportFramesRecord(bytes.data(), bytes.size(), record);
  }
  return record;
}

void SaveExportFramesRecord(const ExportFramesRecord& record) {
  const ExportFramesBytes bytes = PackExportFramesRecord(record);
  DialogKey key(kKeyName, DialogKey::Access::kWrite);
  key.WriteBinary("Data", bytes.data(), kExportFramesRecordSize);
}

String BaseNameOf(const ExportFramesRecord& record) {
  WCHAR wide[kBaseNameChars];
  for (size_t i = 0; i < kBaseNameChars; ++i) wide[i] = record.baseName[i];
  wide[kBaseNameChars - 1] = 0;
  return String(wide);
}

void SetBaseName(ExportFramesRecord& record, const String& name) {
  // Cleared to the end so that no tail of a longer earlier name remains in the bytes that are
  // stored.
  for (WCHAR& c : record.baseName) c = 0;
  MultiByteToWide(record.baseName, name, static_cast<int>(kBaseNameChars));
}

String ExportPreviewText(const std::vector<String>& names) {
  String text;
  int length = 0;
  size_t shown = 0;
  for (const String& name : names) {
    // The length is tested before a name is added and leaves out the separators, so the name that
    // crosses the limit is still shown whole. With names of 100 characters the sum is 300 after
    // the third, and the fourth is replaced by the dots.
    if (shown == kPreviewNames || length > kPreviewChars) break;
    if (shown > 0) text += ", ";
    text += name;
    length += name.GetLength();
    ++shown;
  }
  if (shown < names.size()) text += "...";
  return text;
}

bool IsValidExportBaseName(const String& name) { return IsValidFileName(name) != 0; }

bool PlaceBaseNameInFolder(ExportFramesRecord& record, const String& folder) {
  String path(folder);
  // The slash is added only where it is missing: "/out" and "/out/" both give "/out/walk" for the
  // base name "walk".
  if (path.IsEmpty() || path[path.GetLength() - 1] != '/') path += "/";
  path += BaseNameOf(record);
  WCHAR wide[kBaseNameChars] = {};
  // Converted into a separate buffer, so the record keeps its plain base name when the conversion
  // fails.
  if (MultiByteToWide(wide, path, static_cast<int>(kBaseNameChars)) == 0) return false;
  for (size_t i = 0; i < kBaseNameChars; ++i) record.baseName[i] = wide[i];
  return true;
}
