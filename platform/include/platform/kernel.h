// Kernel services: threads, synchronisation objects, waits, last-error.
#pragma once

#include <pthread.h>

#include <cstdarg>

#include "platform/errors.h"
#include "platform/types.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Last error, one per thread.
DWORD GetLastError();
void SetLastError(DWORD error);

// Threads
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

using ThreadStartRoutine = unsigned (*)(void*);

// Starts a thread at once and answers its handle value; 0 on failure, with
// errno and the last error set. No creation flags are supported.
uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start, void* arg, unsigned initFlags,
                         unsigned* threadId);
// Priorities are recorded and answered back; the scheduler is not asked.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
void Sleep(DWORD milliseconds);

// Waits
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_ABANDONED = WAIT_ABANDONED_0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// Events and mutexes. Events have no names. A named mutex is shared by every
// process of the user; one whose holder died is handed on as abandoned.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Critical sections are recursive.
struct CRITICAL_SECTION {
  pthread_mutex_t Lock;
  DWORD OwningThread;
  LONG RecursionCount;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// Interlocked operations answer the new value (Increment, Decrement) or the
// previous one (Exchange, ExchangeAdd, CompareExchange), all sequentially
// consistent.
inline LONG InterlockedIncrement(LONG volatile* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline void* InterlockedExchangePointer(void* volatile* target, void* value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline void* InterlockedCompareExchangePointer(void* volatile* target, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// a * b / c through 64 bits, rounded half away from zero; -1 when c is 0
// or the result does not fit.
int MulDiv(int a, int b, int c);
// The code page of 8-bit text of unknown origin: 1252, RTF's default. The
// layer's own 8-bit strings stay UTF-8.
UINT GetACP();

// Time
DWORD GetTickCount();
ULONGLONG GetTickCount64();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTimeAsFileTime(FILETIME* time);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// Files and folders. Paths are POSIX paths. Share modes are recorded only:
// POSIX lets others open a file whatever this process asked for.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// Opening a file that exists with CREATE_ALWAYS or OPEN_ALWAYS succeeds and
// sets ERROR_ALREADY_EXISTS. Overlapped I/O is not supported: the last
// argument of ReadFile and WriteFile must be null.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped);
// Success sets the last error to NO_ERROR, so a position whose low part is
// 0xFFFFFFFF can be told from a failure.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileA(LPCSTR name);
BOOL MoveFileA(LPCSTR existing, LPCSTR target);
// MOVEFILE_WRITE_THROUGH answers once the file and its new name are on disk.
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryA(LPCSTR path);
DWORD GetFileAttributesA(LPCSTR name);
// FILE_ATTRIBUTE_READONLY clears the owner's write bit, its absence sets it;
// the other bits are accepted and change nothing.
BOOL SetFileAttributesA(LPCSTR name, DWORD attributes);
// Renames the replacement over the replaced file, which must exist; the
// result keeps the replaced file's permission bits and is on disk (file and
// folder) before it answers. No backup is made: backup must be null.
BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID exclude, LPVOID reserved);

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATAA) == 320 && offsetof(WIN32_FIND_DATAA, cFileName) == 44);
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// The pattern's last part may hold * (any run of characters) and ? (one
// character); a final ".*" also matches names without a dot.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE search);

// The temporary folder is private to this process (mode 0700, inside
// $TMPDIR or /tmp) and is removed when the process ends; folders left by
// processes that died are removed when the next one makes its own.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// The layer's own: the same kind of private folder of this process inside
// the given absolute folder, made at the first call and removed at exit;
// those of this user's dead processes there are removed when it is made.
// Answered like GetTempPathA; 0 with ERROR_INVALID_PARAMETER for a relative
// or null parent.
DWORD PlatformPrivateFolderIn(LPCSTR parent, LPSTR buffer, DWORD bufferLength);
// With unique 0 a new empty file is created exclusively and its number
// answered; otherwise only the name is made.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName);
DWORD GetFullPathNameA(LPCSTR name, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters);
BOOL GetDiskFreeSpaceExA(LPCSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFreeBytes);

// Memory status of the machine. Every byte count is 64-bit here, also in
// MEMORYSTATUS, whose fields were 32-bit and wrapped past 4 GiB.
struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  ULONGLONG dwTotalPhys;
  ULONGLONG dwAvailPhys;
  ULONGLONG dwTotalPageFile;
  ULONGLONG dwAvailPageFile;
  ULONGLONG dwTotalVirtual;
  ULONGLONG dwAvailVirtual;
};
struct MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  ULONGLONG ullTotalPhys;
  ULONGLONG ullAvailPhys;
  ULONGLONG ullTotalPageFile;
  ULONGLONG ullAvailPageFile;
  ULONGLONG ullTotalVirtual;
  ULONGLONG ullAvailVirtual;
  ULONGLONG ullAvailExtendedVirtual;
};
static_assert(sizeof(MEMORYSTATUS) == 56 && sizeof(MEMORYSTATUSEX) == 64);
void GlobalMemoryStatus(MEMORYSTATUS* status);
// dwLength must be sizeof(MEMORYSTATUSEX).
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

// The processor and memory layout of the machine; only in memory, so it
// keeps the natural 64-bit layout.
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr DWORD PROCESSOR_AMD_X8664 = 8664;
struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  // The CPUID family, and the model in the high byte over the stepping.
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
void GetSystemInfo(SYSTEM_INFO* info);

// Modules. A bare name such as "CorvMain.dll" (or a control, "HHCtrl.ocx") is libCorvMain.so in the
// program's folder ($CORV_BIN_DIR when set); a name with a slash is a path.
// A module's DllMain, when it exports one, is called on first load and last
// free.
// void(*)() rather than a function answering INT_PTR: the compiler accepts
// casts from it to any function type without a warning.
using FARPROC = void(WINAPI*)();
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
using DllMainProc = BOOL(WINAPI*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// GetProcAddress takes a name, or an ordinal (a "name" pointer below
// 0x10000). An ordinal is mapped to its export's name through the table the
// module exports under the symbol PlatformOrdinalTable (default visibility),
// ended by a row with ordinal 0:
//   extern "C" const PlatformOrdinalExport PlatformOrdinalTable[] = {{4, "DllRegisterServer"}, {0, nullptr}};
struct PlatformOrdinalExport {
  WORD ordinal;
  const char* name;
};
constexpr const char* PLATFORM_ORDINAL_TABLE_SYMBOL = "PlatformOrdinalTable";

HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// Null: the program itself.
HMODULE GetModuleHandleA(LPCSTR name);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

// Global memory blocks. Every block, fixed ones too, is a handle and is
// reached through GlobalLock. A locked block never moves.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = GMEM_DDESHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked; FALSE with NO_ERROR once unlocked.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null on success, the block on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// Texts of error numbers. Only FROM_SYSTEM is served; with ALLOCATE_BUFFER
// the buffer argument receives a block that LocalFree releases. Answers the
// text's length, or 0 with ERROR_MR_MID_NOT_FOUND for an unknown number.
constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD LANG_USER_DEFAULT = 0x0400;
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);
// Local blocks are addressed by their pointer. Null on success, the block
// (with ERROR_INVALID_HANDLE) when it is not a local block.
LPVOID LocalFree(LPVOID block);

// The logon name of the user; FALSE with ERROR_INSUFFICIENT_BUFFER (and the
// size needed, terminator included) when the buffer is too small.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);

// Another process's memory is never read: while a message sent by another
// process of this user is served, its carried block (see FindWindowA) can
// be opened with that process's id and read, inside the block only.
// Otherwise OpenProcess fails with ERROR_ACCESS_DENIED; a read outside the
// block or after the message fails with ERROR_PARTIAL_COPY.
constexpr DWORD PROCESS_VM_READ = 0x0010;
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* read);

// Profile files: "[section]" lines and "key=value" lines below them; names
// compare without regard to case, blanks around names and values and one
// pair of quotes around a value are dropped, lines starting with ';' are
// comments. A null key lists the section's keys and a null section lists the
// sections, each ended by a zero, with one more zero after the last. A
// missing file is read as an empty one. The file name is a POSIX path.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
