// DrawDib: drawing packed DIBs onto device contexts, stretched when asked.
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"

struct HandleTag_HDRAWDIB;
using HDRAWDIB = PlatformHandle<HandleTag_HDRAWDIB>;

constexpr UINT DDF_SAME_HDC = 0x0004;
constexpr UINT DDF_SAME_DRAW = 0x0008;
constexpr UINT DDF_NOTKEYFRAME = 0x0400;
constexpr UINT DDF_HALFTONE = 0x1000;

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB drawDib);
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int x, int y, int width, int height, BITMAPINFOHEADER* header, LPVOID bits,
                 int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags);

// AVIFile: reading AVI files' streams and decoding their video frames.
// Uncompressed DIBs of 1 to 32 bits (bottom-up and top-down), RLE8, RLE4
// and Motion JPEG decode; any other codec fails AVIStreamGetFrameOpen.
// Module "msvfw32.dll" exports VideoForWindowsVersion as ordinal 2.

constexpr HRESULT MakeAviError(DWORD code) { return MakeHresult(0x80044000u + code); }
constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_UNSUPPORTED = MakeAviError(101);
constexpr HRESULT AVIERR_BADFORMAT = MakeAviError(102);
constexpr HRESULT AVIERR_MEMORY = MakeAviError(103);
constexpr HRESULT AVIERR_BADPARAM = MakeAviError(106);
constexpr HRESULT AVIERR_FILEREAD = MakeAviError(109);
constexpr HRESULT AVIERR_FILEOPEN = MakeAviError(111);
constexpr HRESULT AVIERR_NODATA = MakeAviError(115);
constexpr HRESULT AVIERR_BUFFERTOOSMALL = MakeAviError(116);

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) | static_cast<DWORD>(static_cast<BYTE>(b)) << 8 |
         static_cast<DWORD>(static_cast<BYTE>(c)) << 16 | static_cast<DWORD>(static_cast<BYTE>(d)) << 24;
}
constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
constexpr DWORD streamtypeAUDIO = mmioFOURCC('a', 'u', 'd', 's');
constexpr DWORD streamtypeMIDI = mmioFOURCC('m', 'i', 'd', 's');

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;

struct AVISTREAMINFOA {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;  // dwRate / dwScale samples a second
  DWORD dwStart;
  DWORD dwLength;
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;  // the format's size when the file stores it empty
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  char szName[64];
};
static_assert(sizeof(AVISTREAMINFOA) == 140);
struct AVISTREAMINFOW {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;
  DWORD dwStart;
  DWORD dwLength;
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  WCHAR szName[64];
};
static_assert(sizeof(AVISTREAMINFOW) == 204);

constexpr IID IID_IAVIFile = {0x00020020, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IAVIStream = {0x00020021, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IGetFrame = {0x00020023, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The slots in their documented order.
class IAVIStream : public IUnknown {
 public:
  virtual HRESULT Create(LPARAM first, LPARAM second) = 0;
  virtual HRESULT Info(AVISTREAMINFOW* info, LONG size) = 0;
  virtual LONG FindSample(LONG position, LONG flags) = 0;
  virtual HRESULT ReadFormat(LONG position, LPVOID format, LONG* size) = 0;
  virtual HRESULT SetFormat(LONG position, LPVOID format, LONG size) = 0;
  // A null buffer answers the bytes and samples the read would give.
  virtual HRESULT Read(LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytesRead, LONG* samplesRead) = 0;
  virtual HRESULT Write(LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags, LONG* samplesWritten,
                        LONG* bytesWritten) = 0;
  virtual HRESULT Delete(LONG start, LONG samples) = 0;
  virtual HRESULT ReadData(DWORD id, LPVOID data, LONG* size) = 0;
  virtual HRESULT WriteData(DWORD id, LPVOID data, LONG size) = 0;
  virtual HRESULT SetInfo(AVISTREAMINFOW* info, LONG size) = 0;
};
using PAVISTREAM = IAVIStream*;

struct AVIFILEINFOW;
class IAVIFile : public IUnknown {
 public:
  virtual HRESULT Info(AVIFILEINFOW* info, LONG size) = 0;
  // The lParam'th stream of the type (0: of any type), with its own reference.
  virtual HRESULT GetStream(PAVISTREAM* stream, DWORD type, LONG lParam) = 0;
  virtual HRESULT CreateStream(PAVISTREAM* stream, AVISTREAMINFOW* info) = 0;
  virtual HRESULT WriteData(DWORD id, LPVOID data, LONG size) = 0;
  virtual HRESULT ReadData(DWORD id, LPVOID data, LONG* size) = 0;
  virtual HRESULT EndRecord() = 0;
  virtual HRESULT DeleteStream(DWORD type, LONG lParam) = 0;
};
using PAVIFILE = IAVIFile*;

class IGetFrame : public IUnknown {
 public:
  // A packed DIB (header, palette, bits) that stays valid until the next
  // call; null when the frame cannot be decoded.
  virtual LPVOID GetFrame(LONG position) = 0;
  virtual HRESULT Begin(LONG start, LONG end, LONG rate) = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT SetFormat(BITMAPINFOHEADER* format, LPVOID bits, int x, int y, int width, int height) = 0;
};
using PGETFRAME = IGetFrame*;

void AVIFileInit();
void AVIFileExit();
// mode OF_READ; a damaged file gives AVIERR_BADFORMAT or AVIERR_FILEREAD.
HRESULT AVIFileOpenA(PAVIFILE* file, LPCSTR path, UINT mode, const CLSID* handler);
ULONG AVIFileRelease(PAVIFILE file);
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG lParam);
HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size);
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size);
HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytesRead,
                      LONG* samplesRead);
ULONG AVIStreamRelease(PAVISTREAM stream);
// Every frame in exactly the asked format: null or 24-bit BI_RGB of the
// stream's size, bottom-up. Null for any other, and for a codec not listed.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted);
LPVOID AVIStreamGetFrame(PGETFRAME reader, LONG position);
HRESULT AVIStreamGetFrameClose(PGETFRAME reader);

// Writing: AVISaveVA pulls every stream's samples through its IAVIStream
// slots and writes them interleaved into a temporary file in the target's
// folder, renamed over the target only when the whole file is written.
constexpr HRESULT AVIERR_FILEWRITE = MakeAviError(110);
constexpr HRESULT AVIERR_USERABORT = MakeAviError(198);
constexpr HRESULT AVIERR_ERROR = MakeAviError(199);

constexpr DWORD AVICOMPRESSF_KEYFRAMES = 0x00000004;
constexpr DWORD AVICOMPRESSF_VALID = 0x00000008;

struct AVICOMPRESSOPTIONS {
  DWORD fccType;
  DWORD fccHandler;  // 0 or "DIB ": full frames; "MJPG": Motion JPEG
  DWORD dwKeyFrameEvery;
  DWORD dwQuality;  // 0 to 10000; -1 for the codec's default
  DWORD dwBytesPerSecond;
  DWORD dwFlags;
  LPVOID lpFormat;
  DWORD cbFormat;
  LPVOID lpParms;
  DWORD cbParms;
  DWORD dwInterleaveEvery;
};
static_assert(offsetof(AVICOMPRESSOPTIONS, dwInterleaveEvery) + sizeof(DWORD) <= sizeof(AVICOMPRESSOPTIONS));
using LPAVICOMPRESSOPTIONS = AVICOMPRESSOPTIONS*;

// Called with the percentage done; a nonzero answer cancels the save.
using AVISAVECALLBACK = BOOL(CALLBACK*)(int percent);

// Streams other than the first video stream are copied unchanged. The
// video stream is written as its options say, from uncompressed frames of
// its source. AVIERR_USERABORT after a cancel and AVIERR_FILEWRITE after a
// failed write leave no file behind.
HRESULT AVISaveVA(LPCSTR file, const CLSID* handler, AVISAVECALLBACK callback, int count, PAVISTREAM* streams,
                  LPAVICOMPRESSOPTIONS* options);

// AVISaveOptions: the codec dialog for the video stream; every other
// stream's options are cleared (copied unchanged). Runs modally on the
// calling thread. TRUE when confirmed, FALSE when cancelled.
constexpr UINT ICMF_CHOOSE_KEYFRAME = 0x0001;
constexpr UINT ICMF_CHOOSE_DATARATE = 0x0002;
constexpr UINT ICMF_CHOOSE_PREVIEW = 0x0004;
BOOL AVISaveOptions(HWND owner, UINT flags, int count, PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options);

// Ids of the dialog's controls.
constexpr int kAviCodecControl = 100;
constexpr int kAviQualityControl = 101;
constexpr int kAviKeyFrameControl = 102;
constexpr int kAviDataRateControl = 103;
constexpr int kAviPreviewControl = 104;
