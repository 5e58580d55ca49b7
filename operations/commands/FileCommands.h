// Opening files through the command processor: code 164 per file, and a
// list of files opened one after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "operations/commands/DocCommandProcessor.h"
#include "operations/files/DocumentLoader.h"

void InstallFileCommands(DocCommandProcessor& processor, DocumentLoader& loader);

// Code 164: 0, or 0x60001 when this file failed.
Status OpenFile(DocCommandProcessor& processor, const char* path, uint32_t flags);
// After a failed file with files left, asks whether to go on.
Status OpenFiles(DocCommandProcessor& processor, const std::vector<String>& paths, uint32_t flags,
                 QuestionBox& boxes, HWND owner);
