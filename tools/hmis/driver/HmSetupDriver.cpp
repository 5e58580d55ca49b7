// hmsetup: plays the installation engine. It runs a script of calls, one a
// line: an export name and up to six arguments (quoted strings, integers,
// null, out[N] for a text buffer of N bytes, out32 for an output word). It
// finds each export by name in the current library (HMIS.dll, or the one a
// use "<module>" line names), calls it, and prints the result and the
// output buffers. Started with -f <log> it plays the uninstaller instead:
// it loads HMUNIS.dll, calls UninstInitialize, runs the log as a script and
// calls UninstUnInitialize. Arguments after the script are not the
// driver's: they stand on its command line for the exports that read it.
// The line arguments "<file>" writes the arguments the driver was started
// with into the file, each ended by a zero byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tools/hmis/driver/ScriptLine.h"

namespace {

using Export = uintptr_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t);

class Driver {
 public:
  explicit Driver(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  ~Driver() {
    if (module_) FreeLibrary(module_);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  bool Use(const std::string& name) {
    if (module_) FreeLibrary(module_);
    module_ = LoadLibraryA(name.c_str());
    if (!module_) std::cout << "cannot load " << name << " (error " << GetLastError() << ")\n";
    return static_cast<bool>(module_);
  }

  bool RunScript(const char* path) {
    std::ifstream file(path);
    if (!file) {
      std::cout << "cannot read " << path << "\n";
      return false;
    }
    bool allRan = true;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
      ScriptLine line;
      std::string error;
      if (!ParseScriptLine(text, line, error)) {
        std::cout << path << ":" << number << ": " << error << "\n";
        allRan = false;
        continue;
      }
      if (!line.name.empty()) allRan = Run(line) && allRan;
    }
    return allRan;
  }

  // Calls an export without arguments but the given words.
  bool CallWords(const char* name, uintptr_t a, uintptr_t b, uintptr_t c) {
    ScriptLine line;
    line.name = name;
    for (uintptr_t word : {a, b, c}) line.arguments.push_back(ScriptArgument{ScriptArgument::Kind::Integer, {}, word, 0});
    return Run(line);
  }

 private:
  bool Run(ScriptLine& line) {
    bool oneText = line.arguments.size() == 1 && line.arguments[0].kind == ScriptArgument::Kind::Text;
    if (line.name == "use") return oneText && Use(line.arguments[0].text);
    if (line.name == "arguments") return oneText && WriteArguments(line.arguments[0].text);
    auto function = module_ ? reinterpret_cast<Export>(GetProcAddress(module_, line.name.c_str())) : nullptr;
    if (function == nullptr) {
      std::cout << line.name << " not found\n";
      return false;
    }
    uintptr_t words[kMaxScriptArguments] = {};
    for (size_t i = 0; i < line.arguments.size(); ++i) words[i] = line.arguments[i].Word();
    auto result = static_cast<int32_t>(function(words[0], words[1], words[2], words[3], words[4], words[5]));
    std::cout << line.name << " = " << result << "\n";
    for (const ScriptArgument& argument : line.arguments) argument.PrintOutput(std::cout);
    return true;
  }

  bool WriteArguments(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t i = 1; i < arguments_.size(); ++i) out << arguments_[i] << '\0';
    return static_cast<bool>(out);
  }

  std::vector<std::string> arguments_;
  HMODULE module_{};
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  Driver driver(arguments);
  const char* log = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (arguments[i] == "-f") {
      log = argv[i + 1];
      break;
    }
  }
  if (log != nullptr) {
    if (!driver.Use("HMUNIS.dll")) return 1;
    bool ran = driver.CallWords("UninstInitialize", 0, 0, 0);
    // The log names what the installer put in place; one that is gone
    // leaves nothing more to remove.
    if (std::ifstream(log)) {
      ran = driver.Use("HMIS.dll") && driver.RunScript(log) && ran;
      ran = driver.Use("HMUNIS.dll") && ran;
    }
    ran = driver.CallWords("UninstUnInitialize", 0, 0, 0) && ran;
    return ran ? 0 : 1;
  }
  if (argc < 2) {
    std::cerr << "usage: hmsetup <script> [command-line arguments] | hmsetup -f <log>\n";
    return 2;
  }
  if (!driver.Use("HMIS.dll")) return 1;
  return driver.RunScript(argv[1]) ? 0 : 1;
}
