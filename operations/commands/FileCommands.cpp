/*
 * Registers the open-file handler and sends files to it through the processor, one command per
 * path. OpenFile passes its values as variadic arguments and the handler reads them back by
 * position; the status that returns decides whether a list goes on.
 */
#include "operations/commands/FileCommands.h"

#include "framework/core/io/FileSystem.h"
#include "operations/commands/CmdCalls.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

constexpr char kContinueQuestion[] =
    "There are still %d files remaining the open queue.\n\nContinue loading these files?  ";
constexpr uint32_t kContinueBox = 11;
constexpr uint32_t kContinueFlags = 0x400b;

// Tests the two lowest bits only: 0x60001 and 0x40002 are errors, 0 is not.
bool HasErrorBits(Status status) { return (status & 3) != 0; }

// The name as the folder lists it, or the path's last component.
String TitleOf(const String& path) {
  String title;
  if (FindFirstFileName(path.c_str(), title) == 1) {
    return title;
  }
  // For "a/b.png" the slash is at 1 and the length is 7, so the last 5 characters remain.
  const int slash = path.ReverseFindChar('/');
  return slash < 0 ? path : path.Right(path.GetLength() - slash - 1);
}

}  // namespace

void InstallFileCommands(DocCommandProcessor& processor, DocumentLoader& loader) {
  processor.SetHandler(CmdCode::OpenFile, [&loader](CmdContext& context) {
    const String& path = context.args[0].text;
    return loader.LoadDocument(path, TitleOf(path), static_cast<uint32_t>(context.args.Integer(1)));
  });
}

Status OpenFile(DocCommandProcessor& processor, const char* path, uint32_t flags) {
  CmdRecord record = MakeCommand(CmdCode::OpenFile);
  return processor.Execute(&record, 3, path, static_cast<uintptr_t>(flags), uint32_t{0});
}

Status OpenFiles(DocCommandProcessor& processor, const std::vector<String>& paths, uint32_t flags,
                 QuestionBox& boxes, HWND owner) {
  const size_t n = paths.size();
  for (size_t i = 0; i < n; ++i) {
    const Status status = OpenFile(processor, paths[i].c_str(), flags);
    if (!HasErrorBits(status)) {
      continue;
    }
    // Any other error ends the list without a question.
    if (status != kStatusFileFailed) {
      return status;
    }
    if (i + 1 < n) {
      String question;
      // With five paths and a failure at index 1, this reports 3 remaining.
      question.Format(kContinueQuestion, static_cast<int32_t>(n - 1 - i));
      if (boxes.Ask(owner, question, kProgramTitle, MB_YESNOCANCEL | MB_ICONQUESTION, kContinueBox, kContinueFlags) !=
          IDYES) {
        return status;
      }
    }
  }
  // Also reached when the user chose to go on after a failure, or when the last file failed.
  return kStatusOk;
}
