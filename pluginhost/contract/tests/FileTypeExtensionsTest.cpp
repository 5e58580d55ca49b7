/*
 * Checks that a semicolon-separated extension list is walked in its written order, and that the
 * helper for the first extension agrees with that walk.
 */
#include "pluginhost/contract/FileTypeExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Listed(const char* list) {
  std::vector<std::string> texts;
  for (const String& extension : FileTypeExtensions(list)) texts.emplace_back(extension.c_str());
  return texts;
}

// Leading, doubled and trailing separators produce no empty items: ";flc;;fli;" gives flc, then
// fli.
TEST(FileTypeExtensions, EachExtensionOfTheListInItsOrder) {
  const struct {
    const char* list;
    std::vector<std::string> extensions;
    const char* first;
  } cases[] = {
      {"png", {"png"}, "png"},
      {"flc;fli", {"flc", "fli"}, "flc"},
      {";flc;;fli;", {"flc", "fli"}, "flc"},
      {"", {}, ""},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Listed(row.list), row.extensions) << row.list;
    EXPECT_STREQ(FirstFileTypeExtension(row.list).c_str(), row.first) << row.list;
  }
}

}  // namespace
