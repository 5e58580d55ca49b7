/*
 * Converts between a command line and its arguments by the Windows quoting rules.
 * PlatformQuoteArgument writes an argument so that PlatformSplitCommandLine reads the same text
 * back, and GetCommandLineA uses it to rebuild this process's line.
 */
#include "platform/process.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> PlatformSplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string argument;
    // Quotes may open and close inside an argument: a" "b is one argument, and "" alone gives an
    // empty one. An unclosed quote runs to the end of the line.
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        // Two backslashes and a quote give one backslash and toggle quoting; three give one
        // backslash and a literal quote.
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
        continue;
      }
      argument.append(backslashes, '\\');
      // After backslashes the next character goes back to the loop test, as it may be a blank that
      // ends the argument.
      if (backslashes == 0) argument += line[i++];
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::string PlatformQuoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string quoted = "\"";
  // The run length is kept until the next character decides it: one backslash before a quote
  // becomes three and the quote, but before a letter it stays one.
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Backslashes before the closing quote are doubled.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

LPSTR GetCommandLineA() {
  // Built once and never freed, so all callers share one buffer that stays valid until the process
  // ends.
  static std::once_flag once;
  static std::string* line = new std::string;
  std::call_once(once, [] {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < raw.size()) {
      size_t end = raw.find('\0', start);
      // Takes the rest as the last argument when no terminating null follows it.
      if (end == std::string::npos) end = raw.size();
      if (!line->empty()) *line += ' ';
      *line += PlatformQuoteArgument(std::string_view(raw).substr(start, end - start));
      start = end + 1;
    }
  });
  return line->data();
}
