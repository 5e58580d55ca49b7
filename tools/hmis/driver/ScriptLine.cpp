/*
 * Turns a line of script text into a name with typed arguments, and those arguments into machine
 * words for a call. ParseScriptLine splits the line and leaves strings to ParseQuoted and other
 * words to ParseWord. Word then gives out integers or pointers into the argument itself, and
 * PrintOutput reads the same storage after the call, so the arguments must not be moved or changed
 * in between.
 */
#include "tools/hmis/driver/ScriptLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

uintptr_t ScriptArgument::Word() {
  switch (kind) {
    case Kind::Text:
    case Kind::OutText:
      return reinterpret_cast<uintptr_t>(text.data());
    case Kind::Integer:
      return integer;
    case Kind::OutWord:
      return reinterpret_cast<uintptr_t>(&word);
    case Kind::Null:
      break;
  }
  return 0;
}

void ScriptArgument::PrintOutput(std::ostream& out) const {
  // Going through c_str ends the text at its first zero byte, so the unused rest of the buffer is
  // not printed.
  if (kind == Kind::OutText) out << "  out \"" << std::string(text.c_str()) << "\"\n";
  if (kind == Kind::OutWord) out << "  out " << word << "\n";
}

namespace {

// On entry i is at the opening quote, on success just past the closing one. A backslash escapes
// only a quote or another backslash; before any other character it is kept, so \n stays two
// characters.
bool ParseQuoted(const std::string& text, size_t& i, std::string& out) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '"') {
      ++i;
      return true;
    }
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    out += text[i];
  }
  return false;
}

bool ParseWord(const std::string& word, ScriptArgument& argument, std::string& error) {
  if (word == "null") {
    argument.kind = ScriptArgument::Kind::Null;
    return true;
  }
  if (word == "out32") {
    argument.kind = ScriptArgument::Kind::OutWord;
    return true;
  }
  if (word.rfind("out[", 0) == 0 && word.back() == ']') {
    unsigned long size = std::strtoul(word.c_str() + 4, nullptr, 10);
    if (size == 0 || size > kMaxOutputBuffer) {
      error = "bad buffer size in " + word;
      return false;
    }
    argument.kind = ScriptArgument::Kind::OutText;
    argument.text.assign(size, '\0');
    return true;
  }
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it. Base 0 takes the radix from the prefix:
  // 0x10 is 16 and 010 is 8.
  errno = 0;
  long long value = std::strtoll(word.c_str(), &end, 0);
  if (word.empty() || *end != '\0' || errno != 0) {
    error = "not an argument: " + word;
    return false;
  }
  argument.kind = ScriptArgument::Kind::Integer;
  // A negative number wraps: -1 becomes a word with all bits set.
  argument.integer = static_cast<uintptr_t>(value);
  return true;
}

}  // namespace

bool ParseScriptLine(const std::string& text, ScriptLine& line, std::string& error) {
  line = ScriptLine{};
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
  };
  skipBlanks();
  if (i == text.size() || text[i] == '#') return true;
  size_t start = i;
  while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
  line.name = text.substr(start, i - start);
  // '#' starts a comment only where an argument could begin; inside a word or string it is
  // ordinary text.
  for (skipBlanks(); i < text.size() && text[i] != '#'; skipBlanks()) {
    if (line.arguments.size() == kMaxScriptArguments) {
      error = "more than six arguments";
      return false;
    }
    ScriptArgument argument;
    if (text[i] == '"') {
      argument.kind = ScriptArgument::Kind::Text;
      if (!ParseQuoted(text, i, argument.text)) {
        error = "unterminated string";
        return false;
      }
    } else {
      start = i;
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
      if (!ParseWord(text.substr(start, i - start), argument, error)) return false;
    }
    line.arguments.push_back(std::move(argument));
  }
  return true;
}
