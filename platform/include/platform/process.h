// Processes and command lines. A command line is split into an argument
// vector by the documented rules: blanks and tabs separate arguments outside
// double quotes; 2n backslashes before a quote stand for n backslashes and
// the quote opens or closes quoting; 2n+1 backslashes before a quote stand
// for n backslashes and a literal quote; other backslashes are literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel.h"

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// The program is applicationName when given, else the first argument of the
// command line: a name holding '/' is a path, a bare name is looked for on
// PATH. It starts with posix_spawn, never through a shell, and inherits no
// handles or descriptors beyond standard input, output and error. Creation
// flags and an environment block are not supported (ERROR_INVALID_PARAMETER).
// The process handle is waitable; the thread handle stands for the same
// process.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the child runs, then its exit status; a child killed by
// a signal answers 128 + the signal number.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// The process's own arguments joined by the quoting rules, so that splitting
// the line gives them back.
LPSTR GetCommandLineA();

// The layer's own helpers behind the two calls above.
std::vector<std::string> PlatformSplitCommandLine(std::string_view line);
std::string PlatformQuoteArgument(std::string_view argument);
