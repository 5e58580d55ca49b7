// The file filters the open, import and save tests run against, in a server
// module of their own: a raw import reader, readers that misbehave the ways
// real files make them, a raw writer that fails the ways writers do, and a
// colour filter that fails.
//
// The raw file: "CRAW", width and height as u32, then width x height Bgra32
// pixels in the order the reader's buffer takes them.
#pragma once

#include <cstdint>

#include "platform/com.h"

constexpr CLSID CLSID_TestRawImport = {0x6A1E0F20, 0x7C42, 0x4B19, {0x9D, 0x33, 0x51, 0xE8, 0x02, 0x7A, 0xC4, 0x10}};
// Writes the raw file of frame 0; its one value chooses how it misbehaves.
constexpr CLSID CLSID_TestRawExport = {0x6A1E0F21, 0x7C42, 0x4B19, {0x9D, 0x33, 0x51, 0xE8, 0x02, 0x7A, 0xC4, 0x10}};
enum TestWriterMode : int32_t {
  kWriterGood = 0,
  kWriterFailsOpen = 1,
  kWriterAbortsOpen = 2,
  // Writes half its bytes, then fails.
  kWriterFailsHalfway = 3,
  // Reports progress until the host answers a cancel.
  kWriterCrawls = 4,
  // Writes the whole file, then fails to close it.
  kWriterFailsClose = 5,
};
// Opens every file and describes no layers.
constexpr CLSID CLSID_TestNoLayers = {0x6A1E0F22, 0x7C42, 0x4B19, {0x9D, 0x33, 0x51, 0xE8, 0x02, 0x7A, 0xC4, 0x10}};
// Opens files named *.notimpl and answers E_NOTIMPL for their image information.
constexpr CLSID CLSID_TestNotImpl = {0x6A1E0F23, 0x7C42, 0x4B19, {0x9D, 0x33, 0x51, 0xE8, 0x02, 0x7A, 0xC4, 0x10}};

// A colour filter (Effect) whose Apply always fails, having written nothing.
constexpr CLSID CLSID_TestFailingFilter = {0x6A1E0F24, 0x7C42, 0x4B19, {0x9D, 0x33, 0x51, 0xE8, 0x02, 0x7A, 0xC4, 0x10}};
// The raw reader fails ReadPixels on files named *.badpixels.
constexpr const char* kBadPixelsSuffix = ".badpixels";
constexpr const char* kNotImplSuffix = ".notimpl";
constexpr uint32_t kRawHeaderBytes = 12;

constexpr const char* kTestFileFiltersFileName = "operations_test_filters.so";

struct TestFilterCounts {
  int live;
  int opened;
  int closed;
  int pagesMade;
  int pagesDestroyed;
  int pixelReads;
};
using GetTestFilterCounts = void (*)(TestFilterCounts* counts);
