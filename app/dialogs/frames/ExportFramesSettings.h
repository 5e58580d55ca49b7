// What the Export Frames dialog keeps and shows: its 532-byte record under
// "Dialogs\DlgExportFrames" (written field by field, the base name as
// UTF-16), the preview line of the names the export writes, the check of a
// typed base name, and the record's base name made absolute in the chosen
// folder, so the export never depends on the process's current folder.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "operations/params/FrameParams.h"

constexpr size_t kExportFramesRecordSize = sizeof(ExportFramesRecord);
using ExportFramesBytes = std::array<uint8_t, kExportFramesRecordSize>;

// Naming by frame names, base name string 5068 "Frame", the selected frames, no plug-in.
ExportFramesRecord DefaultExportFramesRecord();
ExportFramesBytes PackExportFramesRecord(const ExportFramesRecord& record);
// False, the record unchanged, unless size is exactly 532; the base name always ends in a zero.
bool UnpackExportFramesRecord(const uint8_t* bytes, size_t size, ExportFramesRecord& record);

ExportFramesRecord LoadExportFramesRecord();
void SaveExportFramesRecord(const ExportFramesRecord& record);

String BaseNameOf(const ExportFramesRecord& record);
void SetBaseName(ExportFramesRecord& record, const String& name);

// The first 25 names joined by ", " while the joined names stay within 260
// characters (the name that passes it still shown), "..." when names were left out.
String ExportPreviewText(const std::vector<String>& names);

// False when the base name holds a character no file name may hold.
bool IsValidExportBaseName(const String& name);

// The folder and the base name as the export command takes them; false when
// the result does not fit the record's 260 characters.
bool PlaceBaseNameInFolder(ExportFramesRecord& record, const String& folder);
