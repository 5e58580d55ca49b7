/*
 * Checks which name the frame name dialog starts with, which characters and how many it keeps, and
 * what it stores on confirming. TypeAndConfirm() plays one complete visit to the dialog, while
 * StoredData() reads the raw bytes from the registry to compare with a packed record. The three
 * visits share one registry, so each leaves its name for the next and their order matters.
 */
#include "app/dialogs/commands/DlgFrameName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

std::string StoredData() {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Harrowmere\\CorvTest\\Dialogs\\DlgFrameName", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return "";
  }
  char buffer[100] = {};
  DWORD size = sizeof buffer;
  // The size goes in as the buffer's capacity and comes back as the number of bytes stored. The
  // string is built from that count, so zeros inside the record survive.
  const bool found = RegQueryValueExA(key, "Data", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) ==
                     ERROR_SUCCESS;
  RegCloseKey(key);
  return found ? std::string(buffer, size) : "";
}

std::string NameField() {
  char text[100] = {};
  GetDlgItemTextA(GetActiveWindow(), DlgFrameName::kNameField, text, sizeof text);
  return text;
}

class FrameNameDialog : public ::testing::Test {
 protected:
  void SetUp() override { SetDesktopSize(800, 600); }

  // Opens the dialog on the selection, notes the name shown, types, and confirms.
  FrameNameRecord TypeAndConfirm(std::vector<String> selected, const std::string& typed, std::string& shown) {
    // The steps hold references to the arguments. That works because ChooseFrameName() returns
    // only after the dialog is closed, while they are still alive.
    ModalScript script({
        [&] { shown = NameField(); },
        [&] {
          SendDlgItemMessageA(GetActiveWindow(), DlgFrameName::kNameField, EM_SETSEL, 0, -1);
          InjectText(typed.c_str());
        },
        [] { PressKey(VK_RETURN); },
    });
    script.Start();
    FrameNameRecord result;
    EXPECT_EQ(ChooseFrameName(HWND{}, std::move(selected), result), 0u);
    return result;
  }

  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(FrameNameDialog, SelectedNamesColonsAndTheLength) {
  std::string shown;
  FrameNameRecord result = TypeAndConfirm({String("Walk"), String("Walk")}, "Run:1", shown);
  EXPECT_EQ(shown, "Walk") << "the selected frames' common name";
  EXPECT_EQ(std::string(result.name.data()), "Run1") << "a colon has no effect";
  EXPECT_EQ(result.frames, 1u);
  // A string of kSize zeros serves as the buffer for Pack(), so the whole record is compared and
  // not just the name.
  std::string stored(FrameNameRecord::kSize, '\0');
  result.Pack(reinterpret_cast<uint8_t*>(stored.data()));
  EXPECT_EQ(StoredData(), stored);

  // Typing 45 characters leaves 39.
  result = TypeAndConfirm({String("Walk"), String("walk")}, std::string(45, 'n'), shown);
  EXPECT_EQ(shown, "") << "names that differ, even in case only";
  EXPECT_EQ(std::string(result.name.data()), std::string(39, 'n')) << "the field keeps what the record keeps";

  // Depends on the visit before, whose 39 characters are the remembered name here.
  result = TypeAndConfirm({}, "x", shown);
  EXPECT_EQ(shown, std::string(39, 'n')) << "without a selection the remembered name";
}

}  // namespace
