// Every filter refuses a path it cannot hold whole, rather than open a cut
// one that may name another file.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/MemorySource.h"

namespace {

TEST(FilterPathTest, PathsThatDoNotFitAreRefused) {
  TemporaryFolder folder;
  // Short in UTF-16, but each character takes two bytes in UTF-8.
  const std::string base = folder.Path("");
  std::u16string wide(base.begin(), base.end());
  wide += std::u16string(300, u'\u00e9');
  MemorySource source;
  for (const CLSID* clsid : {&CLSID_CRVExport, &CLSID_BMPExport, &CLSID_PNGExport}) {
    IExportWriter* writer = MakeExport(*clsid);
    EXPECT_EQ(writer->Open(&source, nullptr), E_INVALIDARG);
    EXPECT_EQ(writer->Open(&source, wide.c_str()), E_FAIL);
    writer->Close();
    writer->Release();
  }
  for (const CLSID* clsid : {&CLSID_CRVImport, &CLSID_BMPImport, &CLSID_PNGImport}) {
    IImportReader* reader = MakeImport(*clsid);
    EXPECT_EQ(reader->Open(nullptr), E_INVALIDARG);
    EXPECT_EQ(reader->Open(wide.c_str()), E_FAIL);
    reader->Release();
  }
  EXPECT_TRUE(std::filesystem::is_empty(base));
}

}  // namespace
