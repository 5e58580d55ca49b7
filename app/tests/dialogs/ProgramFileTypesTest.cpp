// The program's take-over of an extension in HKEY_CLASSES_ROOT and which
// extensions count as free for it.
#include "app/dialogs/preferences/ProgramFileTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tests/helpers/RegistryValues.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr const char* kProgram = "/opt/corvane/Corv";

// A missing value comes back as nullopt and an empty one as "", a difference the HmPrevious checks
// depend on.
std::optional<std::string> ClassesText(const std::string& key, const char* name) {
  return corvtest::RegistryText(HKEY_CLASSES_ROOT, key, name);
}

struct Case {
  const char* name;
  const char* handlerBefore;  // null: the extension has no key
  bool unused;
  const char* previousAfter;  // "HmPrevious" after the take-over, null: none written
};

// A missing key and an empty handler both count as unused and leave an empty HmPrevious. Another
// program's handler is saved there by name. When the program already owns the extension nothing is
// written, so it is not recorded as its own predecessor.
const Case kCases[] = {
    {"no key", nullptr, true, ""},
    {"empty handler", "", true, ""},
    {"another program's", "OtherViewer.tga", false, "OtherViewer.tga"},
    {"this program's", "HarrowmereCorvaneFile.tga", true, nullptr},
};

class ProgramFileTypesTest : public testing::TestWithParam<Case> {
 protected:
  // A member, so each case starts with its own registry and sees nothing of the one before.
  TemporaryRegistry registry;
};

TEST_P(ProgramFileTypesTest, TakingOverRegistersTheTypeAndKeepsAnyOtherHandler) {
  const Case& c = GetParam();
  // Null skips the write altogether, which keeps "no key" distinct from an empty handler.
  if (c.handlerBefore) corvtest::SetRegistryText(HKEY_CLASSES_ROOT, ".tga", "", c.handlerBefore);
  EXPECT_EQ(ExtensionUnusedByOthers("tga"), c.unused);
  ASSERT_TRUE(TakeOverExtension("tga", kProgram));
  EXPECT_EQ(ClassesText(".tga", ""), "HarrowmereCorvaneFile.tga");
  EXPECT_EQ(ClassesText(".tga", "HmPrevious"),
            c.previousAfter ? std::optional<std::string>(c.previousAfter) : std::nullopt);
  EXPECT_EQ(ClassesText("HarrowmereCorvaneFile.tga", ""), "Harrowmere Corvane File");
  EXPECT_EQ(ClassesText("HarrowmereCorvaneFile.tga\\DefaultIcon", ""), std::string(kProgram) + ",2");
  // Now the handler is the program's own, which counts as unused by others.
  EXPECT_TRUE(ExtensionUnusedByOthers("tga"));
}

INSTANTIATE_TEST_SUITE_P(Handlers, ProgramFileTypesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // GoogleTest accepts only letters, digits and underscores here:
                           // "another program's" becomes "another_program_s".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ' || ch == '\'') ch = '_';
                           }
                           return name;
                         });

TEST(ProgramFileTypesTest, AProgramPathThatIsEmptyTakesNothing) {
  TemporaryRegistry registry;
  EXPECT_FALSE(TakeOverExtension("tga", ""));
  EXPECT_EQ(ClassesText(".tga", ""), std::nullopt);
}

}  // namespace
