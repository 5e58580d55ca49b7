/*
 * Decides which copy of a data file the program works with: the one installed beside it or the
 * user's own. ResolveIniFile and ResolvePresetFile feed the kernel settings to a UserFileLocator
 * through ResolveWith, which returns both the path and the user folder. Inside Resolve the order
 * matters: the program folder comes first, then the default user folder, then the choice between
 * the files, and last the existence check and the read-only question about the chosen file.
 */
#include "framework/core/presets/UserFiles.h"

#include <cstdlib>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/io/FilePath.h"
#include "framework/core/io/FileSystem.h"
#include "framework/core/presets/AppServices.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

constexpr int kMakerString = 8;
constexpr int kDefaultString = 35;
constexpr UINT kPresetQuestionText = 28341;
constexpr UINT kPresetFailureText = 28342;
constexpr uint32_t kQuestionFlags = 15;  // centred, offered and remembered, topmost, centred text
constexpr uint32_t kFailureFlags = 13;   // centred, topmost, centred text
constexpr uint32_t kReadOnlyBoxId = 11;
constexpr UINT kMsgFrameNotice = 2125;
constexpr DWORD kUserNameLength = 257;

// The per-user data folder stands where the system kept "Application Data".
String UserDataFolder() {
  String folder = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as it would depend on the current directory; HOME gets the same
  // test.
  if (!IsAbsolutePath(folder)) {
    String home = std::getenv("HOME");
    folder = IsAbsolutePath(home) ? home + "/.local/share" : String();
  }
  // A folder too long for a MAX_PATH buffer counts as none, which leaves the user folder empty.
  if (folder.GetLength() >= static_cast<int>(MAX_PATH)) folder.Empty();
  return folder;
}

String UserName() {
  // The buffer is one byte longer than the size passed on, so the name stays terminated.
  char name[kUserNameLength + 1] = {};
  DWORD size = kUserNameLength;
  if (GetUserNameA(name, &size) && name[0] != '\0') return String(name);
  return CommonStrings::Module().Get(kDefaultString);
}

// The folder must not be empty, or the result would land in the root: "" and "a.ini" give
// "/a.ini". Both callers check this first. A trailing slash is not doubled.
String Joined(const String& folder, const String& name) {
  return folder.GetLength() > 0 && folder[folder.GetLength() - 1] == '/' ? folder + name : folder + "/" + name;
}

Status ResolveWith(AppServices& services, String& path, const char* fileName, uint32_t useFlag, String& folder,
                   uint32_t kind, UINT question, UINT failure) {
  UserFileLocator locator(fileName, useFlag, folder, kind, question, failure);
  Status status = locator.Resolve(services);
  path = locator.GetResult();
  // The folder parameter is the kernel setting itself, so a default worked out here is what the
  // next KernelSettings::Save stores.
  folder = locator.GetUserFolder();
  return status;
}

}  // namespace

Status GetModuleDirectory(String& directory) {
  char name[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
  // A name that does not fit is cut off and reported with the full buffer size, so a length of
  // MAX_PATH means failure.
  if (length == 0 || length >= MAX_PATH) return kStatusFailed;
  return GetDirectoryPart(name, directory) == 0 ? 0 : kStatusFailed;
}

UserFileLocator::UserFileLocator(const char* fileName, uint32_t useUserFolder, const String& userFolder,
                                 uint32_t kind, UINT questionTextId, UINT failureTextId)
    : m_fileName(fileName),
      m_useUserFolder(useUserFolder),
      m_userFolder(userFolder),
      m_kind(kind),
      m_questionTextId(questionTextId),
      m_failureTextId(failureTextId) {}

void UserFileLocator::BuildDefaultFolder(AppServices& services) {
  // A folder from the registry that is not absolute would land wherever the
  // program happens to run.
  if (!IsAbsolutePath(m_userFolder)) m_userFolder.Empty();
  if (!m_userFolder.IsEmpty()) return;
  String base = UserDataFolder();
  if (base.IsEmpty()) return;
  m_userFolder = Joined(base, CommonStrings::Module().Get(kMakerString)) + "/" + services.GetShortName() + "/" +
                 UserName();
}

Status UserFileLocator::ChooseFile(const String& programFolder) {
  // Plain joining is enough because the program folder ends in '/'.
  String installed = programFolder + m_fileName;
  if (m_useUserFolder == 0) {
    m_result = installed;
    return 0;
  }
  if (m_userFolder.IsEmpty()) return kStatusFailed;
  if (!DirectoryExists(m_userFolder) && !CreateDirectoryTree(m_userFolder, nullptr)) {
    m_result = installed;
    return kStatusInstalledFileUsed;
  }
  String own = Joined(m_userFolder, m_fileName);
  // An empty user file does not count as a copy and falls through to the copying step.
  if (FileExists(own) && GetFileSize64(own) > 0) {
    m_result = own;
    return 0;
  }
  // TRUE forbids overwriting, so an existing file of the user's is never replaced; if the copy
  // fails for that or another reason, the installed file is used.
  if (CopyFileA(installed, own, TRUE)) {
    m_result = own;
    return 0;
  }
  m_result = installed;
  return kStatusInstalledFileUsed;
}

void UserFileLocator::AskAboutReadOnly(AppServices& services) {
  DWORD attributes = GetFileAttributesA(m_result);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      m_questionTextId == 0) {
    return;
  }
  String question;
  question.LoadString(m_questionTextId);
  String text;
  text.Format(question, m_result);
  // Any answer but Yes leaves the file read-only, and PresetStore::Save then refuses to write it.
  if (services.ShowMessageBox(nullptr, text, services.GetTitle(), MB_YESNO | MB_ICONQUESTION, kQuestionFlags,
                              kReadOnlyBoxId) != IDYES) {
    return;
  }
  // Only the read-only bit is cleared and the other attributes survive: 0x21 becomes 0x20.
  if (SetFileAttributesA(m_result, attributes & ~FILE_ATTRIBUTE_READONLY) || m_failureTextId == 0) return;
  String failure;
  failure.LoadString(m_failureTextId);
  text.Format(failure, m_result);
  services.ShowMessageBox(nullptr, text, services.GetTitle(), MB_ICONEXCLAMATION, kFailureFlags, 0);
}

Status UserFileLocator::Resolve(AppServices& services) {
  m_result.Empty();
  String programFolder;
  if (GetModuleDirectory(programFolder) != 0) return kStatusFailed;
  BuildDefaultFolder(services);
  Status status = ChooseFile(programFolder);
  // Without a chosen file the status already says why; with one, a missing file overrides even
  // kStatusInstalledFileUsed, while m_result keeps the path for the caller.
  if (m_result.IsEmpty()) return status;
  if (!FileExists(m_result)) return kStatusDataFileMissing;
  if ((m_kind & kNoReadOnlyQuestion) == 0) AskAboutReadOnly(services);
  return status;
}

Status ResolveIniFile(String& path, const char* fileName) {
  AppServices* services = AppServices::Get();
  if (services == nullptr) return kStatusFailed;
  KernelSettings& settings = services->GetKernelSettings();
  return ResolveWith(*services, path, fileName, settings.userKeyFile, settings.keyFileFolder,
                     UserFileLocator::kNoReadOnlyQuestion, 0, 0);
}

Status ResolvePresetFile(String& path, const char* fileName) {
  AppServices* services = AppServices::Get();
  // Without services the path is left as the caller passed it.
  if (services == nullptr) return kStatusFailed;
  KernelSettings& settings = services->GetKernelSettings();
  return ResolveWith(*services, path, fileName, settings.userPresetFile, settings.presetFileFolder, 0, kPresetQuestionText,
                     kPresetFailureText);
}

void PostFrameNotice() {
  AppServices* services = AppServices::Get();
  // Posting returns at once, so the notice is handled later by the window's message loop.
  if (services != nullptr) PostMessageA(services->GetMainWnd(), kMsgFrameNotice, 0, 0);
}
