/*
 * Checks reading, decoding and saving of AVI files through the AVIFile calls. Small files are
 * built byte by byte in memory, written to the test's own folder and decoded, and the frames are
 * compared with pictures worked out by hand; damaged variants come from changing single fields.
 * For larger files ffmpeg serves as the independent side: it writes clips for our reader and
 * decodes what we save. The tests of the options dialog queue key presses and looks at the screen
 * before the modal call, since that call returns after the dialog has closed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/tests/helpers/MissingTool.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Appends the lowest byte first, as RIFF files store numbers: 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Keeps the low 16 bits and drops the rest.
void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// Copies exactly four characters, without a closing zero, so the id must have at least four.
void PutId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }
// Odd data gets a padding byte that the size field does not count. Five bytes of data give a size
// of 5 and a chunk of 14 bytes: 8 of header, 5 of data and 1 of padding.
Bytes Chunk(const char* id, const Bytes& data) {
  Bytes out;
  PutId(out, id);
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) out.push_back(0);
  return out;
}
// The list type belongs to the payload, so the stored size is four more than the data.
Bytes List(const char* type, const Bytes& data) {
  Bytes inner;
  PutId(inner, type);
  inner.insert(inner.end(), data.begin(), data.end());
  return Chunk("LIST", inner);
}
// The left side is taken by value, so the caller's bytes stay as they were.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Format(int width, int height, int bits, DWORD compression, const std::vector<uint32_t>& palette,
             DWORD colorsUsed = 0) {
  // The result is a 40-byte bitmap header followed by the palette. A palette colour is 0x00RRGGBB,
  // which lands in the file as blue, green, red, zero. A negative height keeps its bit pattern
  // through the cast and marks rows stored from the top. A nonzero colorsUsed states a count that
  // differs from the palette really written.
  Bytes out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, compression);
  for (int i = 0; i < 3; ++i) Put32(out, 0);  // image size, resolution
  Put32(out, colorsUsed != 0 ? colorsUsed : static_cast<uint32_t>(palette.size()));
  Put32(out, 0);
  for (uint32_t color : palette) Put32(out, color);
  return out;
}

// A frame with key set to false is a delta that needs the frames before it, back to the last key
// frame.
struct Frame {
  Bytes data;
  bool key = true;
};

// A one-stream video file: the header list, the movie list and its index.
Bytes VideoFile(const Bytes& format, const std::vector<Frame>& frames, const char* handler = "DIB ") {
  Bytes avih;
  // Microseconds per frame; 100000 agrees with the stream's rate of 10 over a scale of 1.
  Put32(avih, 100000);
  // Together with the first field this makes 14 fields, 56 bytes. The one set to 1 is the number
  // of streams.
  for (int i = 0; i < 13; ++i) Put32(avih, i == 5 ? 1 : 0);
  Bytes strh;
  PutId(strh, "vids");
  PutId(strh, handler);
  for (int i = 0; i < 3; ++i) Put32(strh, 0);  // flags, priority and language, initial frames
  Put32(strh, 1);                              // scale
  Put32(strh, 10);                             // rate
  Put32(strh, 0);
  Put32(strh, static_cast<uint32_t>(frames.size()));
  for (int i = 0; i < 5; ++i) Put32(strh, 0);  // buffer, quality, sample size, an empty frame rectangle
  Bytes headers = Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", format));
  Bytes movie;
  Bytes index;
  for (const Frame& frame : frames) {
    Put32(index, 0x62643030);  // "00db"
    // 0x10 is the index flag for a key frame.
    Put32(index, frame.key ? 0x10 : 0);
    // Offsets count from the list type "movi", so the first chunk lies at 4. After an 8-byte
    // frame, which takes 16 bytes with its header, the next lies at 20.
    Put32(index, static_cast<uint32_t>(4 + movie.size()));
    Put32(index, static_cast<uint32_t>(frame.data.size()));
    movie = movie + Chunk("00db", frame.data);
  }
  Bytes body;
  PutId(body, "AVI ");
  // The index closes the file, so a test can reach the fields of its last entry by counting back
  // from the end.
  body = body + List("hdrl", headers) + List("movi", movie) + Chunk("idx1", index);
  return Chunk("RIFF", body);
}

// The 24 bytes that both kinds of index start with. Type 1 with two longs per entry lists frames;
// type 0 with four longs lists the indexes of the parts. The base is a 64-bit file position, low
// half first.
Bytes IndexHeader(uint16_t longsPerEntry, uint8_t type, size_t entries, uint64_t base) {
  Bytes out;
  Put16(out, longsPerEntry);
  out.push_back(0);  // whole frames
  out.push_back(type);
  Put32(out, static_cast<uint32_t>(entries));
  PutId(out, "00dc");
  Put32(out, static_cast<uint32_t>(base));
  Put32(out, static_cast<uint32_t>(base >> 32));
  Put32(out, 0);
  return out;
}

// A video file in RIFF parts ("AVI ", then "AVIX"), one per list of frames,
// indexed only by the stream's 'indx' and an 'ix00' chunk closing each
// movie list. The header list has a fixed size, so where each movie list
// lies is known before it is built.
Bytes OpenDmlFile(const Bytes& format, const std::vector<std::vector<Frame>>& parts) {
  Bytes avih;
  Put32(avih, 100000);
  for (int i = 0; i < 13; ++i) Put32(avih, i == 5 ? 1 : 0);
  size_t frames = 0;
  for (const auto& part : parts) frames += part.size();
  Bytes strh;
  PutId(strh, "vids");
  PutId(strh, "DIB ");
  for (int i = 0; i < 3; ++i) Put32(strh, 0);
  Put32(strh, 1);
  Put32(strh, 10);
  Put32(strh, 0);
  Put32(strh, static_cast<uint32_t>(frames));
  for (int i = 0; i < 5; ++i) Put32(strh, 0);
  // An id and a size.
  constexpr size_t kHeader = 8;
  // The same plus a type word, which fits a LIST header and a RIFF header alike.
  constexpr size_t kList = 12;
  size_t formatChunk = kHeader + format.size() + (format.size() & 1);
  size_t indxChunk = kHeader + 24 + 16 * parts.size();
  // Adds up, in file order, the RIFF header, the hdrl list header, avih, the strl list header,
  // strh, strf and indx. With a two-colour palette and two parts this is 12 + 12 + 64 + 12 + 64 +
  // 56 + 64 = 284. A change to the header layout below must be made here as well, or every index
  // position is off.
  uint64_t movieList = kList + kList + (kHeader + 56) + kList + (kHeader + 56) + formatChunk + indxChunk;
  std::vector<Bytes> movies;
  Bytes superEntries;
  for (const auto& part : parts) {
    uint64_t base = movieList + kHeader;  // the list's type, where ffmpeg counts from
    // The first frame chunk follows the list header: 296 when the list starts at 284.
    uint64_t chunk = movieList + kList;
    Bytes movie;
    Bytes entries;
    for (const Frame& frame : part) {
      // Entries point at a frame's data, past its chunk header, unlike those of idx1. For the
      // first frame this is 296 + 8 - 292 = 12.
      Put32(entries, static_cast<uint32_t>(chunk + kHeader - base));
      // The top bit marks a delta frame; the size takes the lower 31 bits.
      Put32(entries, static_cast<uint32_t>(frame.data.size()) | (frame.key ? 0 : 0x80000000u));
      movie = movie + Chunk("00dc", frame.data);
      // Steps over the header, the data and its padding byte, just as Chunk lays them out.
      chunk += kHeader + frame.data.size() + (frame.data.size() & 1);
    }
    Bytes ix = IndexHeader(2, 1, part.size(), base) + entries;
    // After the loop this is the position where the ix00 chunk goes. An entry holds that position
    // in 64 bits, the chunk's size with its header, and its number of frames: 16 bytes, as
    // indxChunk assumes.
    Put32(superEntries, static_cast<uint32_t>(chunk));
    Put32(superEntries, static_cast<uint32_t>(chunk >> 32));
    Put32(superEntries, static_cast<uint32_t>(kHeader + ix.size()));
    Put32(superEntries, static_cast<uint32_t>(part.size()));
    movie = movie + Chunk("ix00", ix);
    movies.push_back(movie);
    // With two 8-byte frames the list holds 2 * 16 bytes of frames and a 48-byte index, so the
    // next movie list starts at 284 + 12 + 80 + 12 = 388.
    movieList += kList + movie.size() + kList;  // past this list and the next part's RIFF header
  }
  Bytes indx = IndexHeader(4, 0, parts.size(), 0) + superEntries;
  Bytes body;
  PutId(body, "AVI ");
  body = body + List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", format) +
                                                                   Chunk("indx", indx))) +
         List("movi", movies[0]);
  // The first part carries the headers; the ones added below hold nothing but a movie list. At
  // least one part is needed.
  Bytes file = Chunk("RIFF", body);
  for (size_t p = 1; p < movies.size(); ++p) {
    Bytes more;
    PutId(more, "AVIX");
    file = file + Chunk("RIFF", more + List("movi", movies[p]));
  }
  return file;
}

// Gives the position of the first match, or the size of the bytes when there is none.
size_t Find(const Bytes& bytes, const char* id) {
  return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), id, id + 4) - bytes.begin());
}

// Overwrites in place, so the file keeps its length and other positions stay valid. All four bytes
// must lie inside it.
void Patch32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

const std::vector<uint32_t> kTwoColours = {0x00FF0000, 0x000000FF};  // red, blue

// Gives each test an initialised library and a folder of its own. Streams and readers have to be
// released in the test body, before TearDown shuts the library down.
class AviFile : public ::testing::Test {
 protected:
  void SetUp() override {
    AVIFileInit();
    char pattern[] = "/tmp/corv-avi-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
  }
  void TearDown() override {
    AVIFileExit();
    fs::remove_all(folder);
  }
  // Without a name, each call replaces the clip written before it.
  std::string Write(const Bytes& bytes, const std::string& name = "clip.avi") {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The first video stream's frames as they come out of the frame reader,
  // each the packed DIB's pixels; empty when the file or a frame fails.
  std::vector<Bytes> Frames(const std::string& path, const std::vector<int>& order) {
    PAVIFILE file = nullptr;
    if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK) return {};
    PAVISTREAM stream = nullptr;
    HRESULT got = AVIFileGetStream(file, &stream, streamtypeVIDEO, 0);
    // The stream keeps working after the file handle is released, so the handle is given up here
    // for both outcomes.
    AVIFileRelease(file);
    if (got != AVIERR_OK) return {};
    std::vector<Bytes> frames;
    // Without a wanted format the reader chooses one. The tests rely on it giving 24-bit pixels
    // that follow the header directly, with no palette between.
    if (PGETFRAME reader = AVIStreamGetFrameOpen(stream, nullptr)) {
      for (int position : order) {
        auto* dib = static_cast<const uint8_t*>(AVIStreamGetFrame(reader, position));
        if (dib == nullptr) {
          // A partial result could pass for a shorter clip, so one failed frame empties the list.
          frames.clear();
          break;
        }
        BITMAPINFOHEADER header;
        std::memcpy(&header, dib, sizeof header);
        // The pixels are copied because the reader may reuse its buffer for the next frame.
        frames.emplace_back(dib + sizeof header, dib + sizeof header + header.biSizeImage);
      }
      AVIStreamGetFrameClose(reader);
    }
    AVIStreamRelease(stream);
    return frames;
  }
  std::string folder;
};

// Rows of 24-bit pixels, bottom row first, each padded to four bytes.
Bytes Picture(int width, const std::vector<std::vector<uint32_t>>& rowsFromBottom) {
  Bytes out;
  for (const auto& row : rowsFromBottom) {
    for (uint32_t color : row) {
      out.push_back(static_cast<uint8_t>(color));
      out.push_back(static_cast<uint8_t>(color >> 8));
      out.push_back(static_cast<uint8_t>(color >> 16));
    }
    // Pads until the size is a multiple of the row length. Two pixels take 6 bytes and the row
    // length is (6 + 3) & ~3 = 8, so two zeros follow.
    while ((out.size() % 4) != 0 || out.size() % ((static_cast<size_t>(width) * 3 + 3) & ~size_t{3}) != 0) {
      out.push_back(0);
    }
  }
  return out;
}

// Colours are 0xRRGGBB and Picture writes the low byte first, so R comes out as 0, 0, 255.
constexpr uint32_t R = 0xFF0000;
constexpr uint32_t B = 0x0000FF;
constexpr uint32_t K = 0x000000;

TEST_F(AviFile, FramesOfEachCodecDecode) {
  struct Case {
    const char* what;
    Bytes format;
    std::vector<Frame> frames;
    // The positions asked for, in this order. Going back or repeating one shows that decoding does
    // not depend on the frame delivered last.
    std::vector<int> order;
    std::vector<Bytes> expected;
  };
  Bytes red = Picture(2, {{R, R}, {R, R}});
  Bytes blue = Picture(2, {{B, B}, {B, B}});
  // Blue lies on one diagonal, so this picture changes if rows are flipped, pixels are mirrored or
  // red and blue are swapped.
  Bytes mixed = Picture(2, {{R, B}, {B, R}});
  // Most cases code the mixed picture: index 0 is red, index 1 blue, and the bottom row is red,
  // blue. One bit per pixel puts the leftmost pixel in the top bit, so 0x40 is 0, 1 and 0x80 is 1,
  // 0. Four bits give 0x01 and 0x10 for the same rows. In 16 bits red is 0x7C00 and blue 0x001F.
  // The top-down case stores the blue, red row first and must still come out bottom-up.
  const Case cases[] = {
      {"8 bits bottom-up", Format(2, 2, 8, BI_RGB, kTwoColours), {{{0, 1, 0, 0, 1, 0, 0, 0}}}, {0}, {mixed}},
      {"8 bits top-down", Format(2, -2, 8, BI_RGB, kTwoColours), {{{1, 0, 0, 0, 0, 1, 0, 0}}}, {0}, {mixed}},
      {"1 bit", Format(2, 2, 1, BI_RGB, kTwoColours), {{{0x40, 0, 0, 0, 0x80, 0, 0, 0}}}, {0}, {mixed}},
      {"4 bits", Format(2, 2, 4, BI_RGB, kTwoColours), {{{0x01, 0, 0, 0, 0x10, 0, 0, 0}}}, {0}, {mixed}},
      {"16 bits", Format(2, 2, 16, BI_RGB, {}), {{{0x00, 0x7C, 0x1F, 0x00, 0x1F, 0x00, 0x00, 0x7C}}}, {0}, {mixed}},
      {"32 bits",
       Format(2, 2, 32, BI_RGB, {}),
       {{{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0}}},
       {0},
       {mixed}},
      {"an empty chunk repeats the frame before",
       Format(2, 2, 8, BI_RGB, kTwoColours),
       {{{0, 0, 0, 0, 0, 0, 0, 0}}, {{}}, {{1, 1, 0, 0, 1, 1, 0, 0}}},
       {1, 2, 1},
       {red, blue, red}},
      // A key frame paints red; the delta after it paints one pixel blue.
      {"RLE8 deltas from the last key frame, in any order",
       Format(2, 2, 8, BI_RLE8, kTwoColours),
       {{{2, 0, 0, 0, 2, 0, 0, 1}}, {{0, 2, 1, 0, 1, 1, 0, 1}, false}, {{2, 1, 0, 0, 2, 1, 0, 1}}},
       {1, 0, 2, 1},
       {Picture(2, {{R, B}, {R, R}}), red, blue, Picture(2, {{R, B}, {R, R}})}},
      {"RLE4 runs of two colours",
       Format(2, 2, 4, BI_RLE4, kTwoColours),
       {{{2, 0x01, 0, 0, 2, 0x10, 0, 1}}},
       {0},
       {mixed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Frames(Write(VideoFile(c.format, c.frames)), c.order), c.expected);
  }
}

// Delta frames on both sides of a RIFF part's end decode from their key
// frames, which only the parts' own indexes mark.
TEST_F(AviFile, PartedFilesReadThroughTheirStreamIndexes) {
  Bytes format = Format(2, 2, 8, BI_RLE8, kTwoColours);
  Bytes red = Picture(2, {{R, R}, {R, R}});
  Bytes blue = Picture(2, {{B, B}, {B, B}});
  // In RLE8 "2, 0" is a run of two pixels of index 0, "0, 0" ends the row and "0, 1" ends the
  // picture. "0, 2, 1, 0" moves one pixel right and no row up, so "1, 1" then paints one pixel
  // blue. Each part holds a key frame and such a delta; the second part starts all blue and gets
  // one red pixel.
  Bytes file = OpenDmlFile(format, {{{{2, 0, 0, 0, 2, 0, 0, 1}}, {{0, 2, 1, 0, 1, 1, 0, 1}, false}},
                                    {{{2, 1, 0, 0, 2, 1, 0, 1}}, {{0, 2, 1, 0, 1, 0, 0, 1}, false}}});
  // Frame 3 is asked for first, so the reader must go back to the key frame at 2 by itself and not
  // run into the first part.
  EXPECT_EQ(Frames(Write(file), {3, 1, 0, 2}),
            (std::vector<Bytes>{Picture(2, {{B, R}, {B, B}}), Picture(2, {{R, B}, {R, R}}), red, blue}));

  // The first match belongs to the first part, since its movie list comes first in the file.
  size_t firstIx = Find(file, "ix00");
  size_t indx = Find(file, "indx");
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    HRESULT expected;
  };
  // An index chunk has 8 bytes of header and then the 24 bytes of IndexHeader. So + 8 + 4 is the
  // number of entries, and + 8 + 24 is the first entry, whose first field is a position. The last
  // case overwrites the chunk's id. A position past the end of the file is a read error; the other
  // damage is a bad format.
  const Case cases[] = {
      {"a sample outside the movie lists", firstIx + 8 + 24, 0xFFFFFF00u, AVIERR_BADFORMAT},
      {"more entries than the chunk holds", firstIx + 8 + 4, 0x00FFFFFFu, AVIERR_BADFORMAT},
      {"more index parts than 'indx' holds", indx + 8 + 4, 0x00FFFFFFu, AVIERR_BADFORMAT},
      {"an index part past the end", indx + 8 + 24, 0x7FFFFFF0u, AVIERR_FILEREAD},
      {"an index part that is no 'ix' chunk", firstIx, 0x63643030u, AVIERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    // Starts from the intact file again, so each case has a single fault.
    Bytes damaged = file;
    Patch32(damaged, c.at, c.value);
    PAVIFILE opened = nullptr;
    EXPECT_EQ(AVIFileOpenA(&opened, Write(damaged).c_str(), OF_READ, nullptr), c.expected) << c.what;
    EXPECT_EQ(opened, nullptr);
  }
}

TEST_F(AviFile, DamagedFilesFailWithTheirCode) {
  Bytes good = VideoFile(Format(2, 2, 8, BI_RGB, kTwoColours), {{{0, 1, 0, 0, 1, 0, 0, 0}}});
  Bytes longer = good;
  // The low byte of the size turns 0x108, the 264 bytes that follow, into 0x1F0, which is 496.
  longer[4] = 0xF0;  // the RIFF size runs past the end
  // The format chunk has 20 bytes, half of a bitmap header.
  Bytes shortFormat = VideoFile(Bytes(20, 0), {{{0}}});
  // Width times height times four bytes is far beyond 32 bits, so the size must be checked before
  // memory is asked for.
  Bytes overflow = VideoFile(Format(0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, {}), {{{0}}});
  // The header claims 300 colours where two are stored and eight bits can select no more than 256.
  Bytes manyColours = VideoFile(Format(2, 2, 8, BI_RGB, kTwoColours, 300), {{{0, 1, 0, 0, 1, 0, 0, 0}}});
  // The last eight bytes of the file are the entry's offset and size. The change below turns
  // offset 4 into 240, while the movie list holds just 20 bytes from its type word on.
  Bytes outside = good;
  // The index entry's offset, moved past the movie list.
  outside[outside.size() - 8] = 0xF0;
  Bytes nested = Chunk("avih", Bytes(56, 0));
  // Each round wraps the list in another one, 20 levels in all, which a reader that follows lists
  // by recursion has to limit.
  for (int i = 0; i < 20; ++i) nested = List("JUNK", nested);
  Bytes deep;
  PutId(deep, "AVI ");
  deep = Chunk("RIFF", deep + List("hdrl", nested));
  Bytes notAvi = Chunk("RIFF", Bytes{'W', 'A', 'V', 'E', 0, 0, 0, 0});
  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  };
  const Case cases[] = {
      {"sizes past the end", longer, AVIERR_FILEREAD},
      {"a short strf", shortFormat, AVIERR_BADFORMAT},
      {"sizes that overflow", overflow, AVIERR_BADFORMAT},
      {"biClrUsed above 256", manyColours, AVIERR_BADFORMAT},
      {"index entries outside the movie", outside, AVIERR_BADFORMAT},
      {"deep list nesting", deep, AVIERR_BADFORMAT},
      {"not an AVI file", notAvi, AVIERR_BADFORMAT},
      {"cut short", Bytes(good.begin(), good.begin() + 40), AVIERR_FILEREAD},
  };
  for (const Case& c : cases) {
    PAVIFILE file = nullptr;
    EXPECT_EQ(AVIFileOpenA(&file, Write(c.bytes).c_str(), OF_READ, nullptr), c.expected) << c.what;
    EXPECT_EQ(file, nullptr);
  }
  PAVIFILE file = nullptr;
  // A file that isn't there has a code of its own, apart from those for damaged content.
  EXPECT_EQ(AVIFileOpenA(&file, (folder + "/missing.avi").c_str(), OF_READ, nullptr), AVIERR_FILEOPEN);
  // Damage inside a frame fails that frame only.
  Bytes runPastRow = VideoFile(Format(2, 2, 8, BI_RLE8, kTwoColours), {{{3, 0, 0, 1}}});
  // The run of three pixels does not fit a row of two. The file itself opens, as its headers and
  // index are sound.
  EXPECT_TRUE(Frames(Write(runPastRow), {0}).empty());
  // The data begins with the JPEG start marker FF D8, but no picture follows.
  Bytes badJpeg = VideoFile(Format(2, 2, 24, mmioFOURCC('M', 'J', 'P', 'G'), {}), {{{0xFF, 0xD8, 0xFF, 0x00, 1}}});
  EXPECT_TRUE(Frames(Write(badJpeg), {0}).empty());
  // The intact file does give its frame, so the empty answers above come from the damage and not
  // from the helper.
  EXPECT_EQ(Frames(Write(good), {0}).size(), 1u);
}

TEST_F(AviFile, StreamOutlivesItsFileAndTellsItsInfo) {
  std::string path = Write(VideoFile(Format(2, 2, 8, BI_RGB, kTwoColours), {{{0, 1, 0, 0, 1, 0, 0, 0}}}));
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr), AVIERR_OK);
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  PAVISTREAM none = nullptr;
  // The file has no sound, and asking for it must fail without disturbing the video stream.
  EXPECT_EQ(AVIFileGetStream(file, &none, streamtypeAUDIO, 0), AVIERR_NODATA);
  // The count reaches 0 although a stream is still held, so an open stream does not count as a
  // reference to the file.
  EXPECT_EQ(AVIFileRelease(file), 0u);
  AVISTREAMINFOA info{};
  ASSERT_EQ(AVIStreamInfoA(stream, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.fccType, streamtypeVIDEO);
  EXPECT_EQ(info.dwRate, 10u);
  EXPECT_EQ(info.dwLength, 1u);
  // The file stores an empty rectangle; the format gives the size.
  EXPECT_EQ(info.rcFrame.right, 2);
  EXPECT_EQ(info.rcFrame.bottom, 2);
  LONG size = 0;
  // Without a buffer the call just answers the size needed: 40 bytes of header and two palette
  // entries of 4 make 48.
  EXPECT_EQ(AVIStreamReadFormat(stream, 0, nullptr, &size), AVIERR_OK);
  EXPECT_EQ(size, 48);
  BITMAPINFOHEADER wanted{sizeof wanted, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  PGETFRAME reader = AVIStreamGetFrameOpen(stream, &wanted);
  ASSERT_NE(reader, nullptr);
  auto* dib = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(reader, 0));
  ASSERT_NE(dib, nullptr);
  // Two rows of 8 bytes, each with two bytes of padding.
  EXPECT_EQ(dib->biSizeImage, 16u);
  EXPECT_EQ(dib->biClrUsed, 0u);
  // The stream has one frame, so position 1 is past its end.
  EXPECT_EQ(AVIStreamGetFrame(reader, 1), nullptr);
  AVIStreamGetFrameClose(reader);
  // Frames can't be asked for in 8 bits, even though the stream itself has that depth.
  wanted.biBitCount = 8;
  EXPECT_EQ(AVIStreamGetFrameOpen(stream, &wanted), nullptr);
  EXPECT_EQ(AVIStreamRelease(stream), 0u);
}

// A file that can't be opened gives no bytes, so callers check the size before they compare.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// True when the command exits with 0. Its error output is dropped, so a missing tool stays quiet.
bool RunTool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// The largest and the mean difference of two pictures of the same size.
std::pair<int, double> Difference(const Bytes& a, const Bytes& b) {
  // The first picture must not be empty, as the mean divides by its size. The second is read at
  // the same positions.
  int largest = 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int difference = std::abs(a[i] - b[i]);
    largest = std::max(largest, difference);
    sum += difference;
  }
  return {largest, sum / static_cast<double>(a.size())};
}

TEST_F(AviFile, FilesFfmpegWritesReadAsFfmpegDecodesThem) {
  if (!RunTool("ffmpeg -version >/dev/null")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  constexpr int kFrames = 5;
  struct Case {
    const char* codec;
    int largestDifference;  // Motion JPEG decoders round their transforms apart
  };
  const Case cases[] = {
      {"-c:v rawvideo -pix_fmt bgr24", 0}, {"-c:v rawvideo -pix_fmt pal8", 0}, {"-c:v mjpeg -q:v 3", 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codec);
    std::string clip = folder + "/ffmpeg.avi";
    std::string reference = folder + "/frames.bgr";
    std::string sound = folder + "/sound.pcm";
    ASSERT_TRUE(
        RunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i "
                "sine=frequency=440:sample_rate=22050:duration=0.5 -t 0.5 " +
                std::string(c.codec) + " -c:a pcm_s16le " + clip));
    // This picture reference and the sound below are ffmpeg's own decoding of the very clip that
    // our reader gets.
    ASSERT_TRUE(RunTool("ffmpeg -v error -y -i " + clip + " -map 0:v -f rawvideo -pix_fmt bgr24 " + reference));
    ASSERT_TRUE(RunTool("ffmpeg -v error -y -i " + clip + " -map 0:a -f s16le -c:a pcm_s16le " + sound));
    Bytes expected = ReadAll(reference);
    // Half a second at 10 frames a second gives five frames. A wrong size here would put the
    // slices below outside the data.
    ASSERT_EQ(expected.size(), size_t{kWidth} * kHeight * 3 * kFrames);
    // The last frame comes first, so the reader has to jump forward and then back to the start.
    std::vector<Bytes> frames = Frames(clip, {4, 0, 1, 2, 3});
    ASSERT_EQ(frames.size(), size_t{kFrames});
    for (int f = 0; f < kFrames; ++f) {
      // ffmpeg's rows run from the top, ours from the bottom.
      Bytes flipped;
      // Undoes the order asked for above: frame 0 is at place 1 and frame 4 at place 0.
      const Bytes& ours = frames[static_cast<size_t>((f + 1) % kFrames)];
      // A row is 64 * 3 = 192 bytes, a multiple of four, so there is no padding to skip.
      for (int y = kHeight - 1; y >= 0; --y) {
        auto row = ours.begin() + y * kWidth * 3;
        flipped.insert(flipped.end(), row, row + kWidth * 3);
      }
      Bytes theirs(expected.begin() + f * kWidth * kHeight * 3, expected.begin() + (f + 1) * kWidth * kHeight * 3);
      auto [largest, mean] = Difference(flipped, theirs);
      EXPECT_LE(largest, c.largestDifference) << "frame " << f;
      // The raw formats must match exactly. Motion JPEG may be up to 24 off in single bytes but
      // has to stay close on average.
      EXPECT_LE(mean, c.largestDifference == 0 ? 0.0 : 1.5) << "frame " << f;
    }
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, clip.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM video = nullptr;
    PAVISTREAM audio = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
    AVIFileRelease(file);
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfoA(video, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.dwLength, static_cast<DWORD>(kFrames));
    EXPECT_EQ(info.dwRate / info.dwScale, 10u);
    ASSERT_EQ(AVIStreamInfoA(audio, &info, sizeof info), AVIERR_OK);
    // One sample is a single 16-bit value, as the sound is mono.
    EXPECT_EQ(info.dwSampleSize, 2u);
    EXPECT_EQ(info.dwRate / info.dwScale, 22050u);
    Bytes pcm = ReadAll(sound);
    // The extra room lets a read past the end of the sound show up as a longer result.
    Bytes read(pcm.size() + 64);
    LONG bytes = 0;
    LONG samples = 0;
    // Asks for about a million samples where half a second has some 11000, so the read has to stop
    // at the end and tell how much it got.
    ASSERT_EQ(AVIStreamRead(audio, 0, 1 << 20, read.data(), static_cast<LONG>(read.size()), &bytes, &samples),
              AVIERR_OK);
    read.resize(static_cast<size_t>(bytes));
    EXPECT_EQ(read, pcm);
    EXPECT_EQ(samples, bytes / 2);
    AVIStreamRelease(audio);
    AVIStreamRelease(video);
  }
}

// ffmpeg starts RIFF parts past 1 GiB and indexes each stream in them.
TEST_F(AviFile, LargeFilesFfmpegWritesReadThroughTheirIndexes) {
  if (!RunTool("ffmpeg -version >/dev/null")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  constexpr int kFrames = 1180;  // of 900 KiB each, past the first part
  std::string clip = folder + "/large.avi";
  std::string source = "-f lavfi -i testsrc=size=640x480:rate=25 ";
  // The sine has no duration of its own, so -shortest ends the sound with the video.
  ASSERT_TRUE(RunTool("ffmpeg -v error -y " + source + "-f lavfi -i sine=frequency=440:sample_rate=8000 -frames:v " +
                      std::to_string(kFrames) + " -shortest -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le " + clip));
  std::string reference = folder + "/frames.bgr";
  // The reference holds frames 0, 1170 and 1179 alone, taken from the source again and not from
  // the clip, which avoids a second file of this size.
  ASSERT_TRUE(RunTool("ffmpeg -v error -y " + source + "-vf \"select=eq(n\\,0)+eq(n\\,1170)+eq(n\\,1179)\" "
                      "-vsync 0 -frames:v 3 -f rawvideo -pix_fmt bgr24 " + reference));
  std::string sound = folder + "/sound.pcm";
  ASSERT_TRUE(RunTool("ffmpeg -v error -y -i " + clip + " -map 0:a -f s16le -c:a pcm_s16le " + sound));
  Bytes expected = ReadAll(reference);
  constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 3;
  ASSERT_EQ(expected.size(), kFrameBytes * 3);
  // 1 GiB holds about 1165 frames of 900 KiB, so 1170 and 1179 lie beyond it while 0 is in the
  // first part.
  std::vector<Bytes> frames = Frames(clip, {1179, 0, 1170});
  ASSERT_EQ(frames.size(), 3u);
  // Maps the order asked for to the order in the reference: 1179 is stored third, 0 first and 1170
  // second.
  const size_t kExpectedAt[] = {2, 0, 1};
  for (size_t f = 0; f < frames.size(); ++f) {
    // Our rows run from the bottom.
    Bytes flipped;
    for (int y = kHeight - 1; y >= 0; --y) {
      auto row = frames[f].begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * kWidth * 3);
      flipped.insert(flipped.end(), row, row + kWidth * 3);
    }
    auto theirs = expected.begin() + static_cast<std::ptrdiff_t>(kExpectedAt[f] * kFrameBytes);
    EXPECT_TRUE(std::equal(flipped.begin(), flipped.end(), theirs)) << "frame " << f;
  }
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, clip.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM video = nullptr;
  PAVISTREAM audio = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
  ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
  AVIFileRelease(file);
  AVISTREAMINFOA info{};
  ASSERT_EQ(AVIStreamInfoA(video, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.dwLength, static_cast<DWORD>(kFrames));
  Bytes pcm = ReadAll(sound);
  ASSERT_FALSE(pcm.empty());
  Bytes read(pcm.size() + 64);
  LONG bytes = 0;
  LONG samples = 0;
  // 1180 frames at 25 a second last 47.2 seconds, about 377600 samples, well below the four
  // million asked for.
  ASSERT_EQ(AVIStreamRead(audio, 0, 1 << 22, read.data(), static_cast<LONG>(read.size()), &bytes, &samples),
            AVIERR_OK);
  read.resize(static_cast<size_t>(bytes));
  EXPECT_EQ(read, pcm);
  AVIStreamRelease(audio);
  AVIStreamRelease(video);
}

// Collects what the command prints and does not look at its exit code. A command that fails may
// therefore give an empty text.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

int savedPercent = -1;
// Notes the last progress value and answers true from 50 percent on, which asks the save to stop.
BOOL CALLBACK CancelHalfway(int percent) {
  savedPercent = percent;
  return percent >= 50;
}

TEST_F(AviFile, SavedFilesReadInFfmpegWithTheSameFramesAndSound) {
  if (!RunTool("ffmpeg -version >/dev/null")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
  std::string source = folder + "/source.avi";
  ASSERT_TRUE(RunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i "
                      "sine=frequency=440:sample_rate=22050:duration=1 -t 1 -c:v rawvideo -pix_fmt bgr24 "
                      "-c:a pcm_s16le " + source));
  // The hash is taken over decoded frames or samples, so two files with different containers still
  // compare equal when their content is the same.
  std::string md5 = " -f md5 -";
  std::string sourceVideo = Output("ffmpeg -v error -i " + source + " -map 0:v -f rawvideo -pix_fmt bgr24" + md5);
  std::string sourceSound = Output("ffmpeg -v error -i " + source + " -map 0:a -c:a pcm_s16le -f s16le" + md5);
  // Two failed commands would both give an empty text and compare equal, so the reference must
  // hold something.
  ASSERT_FALSE(sourceSound.empty());
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, source.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM streams[2] = {};
  ASSERT_EQ(AVIFileGetStream(file, &streams[0], streamtypeVIDEO, 0), AVIERR_OK);
  ASSERT_EQ(AVIFileGetStream(file, &streams[1], streamtypeAUDIO, 0), AVIERR_OK);
  AVIFileRelease(file);
  struct Case {
    const char* name;
    DWORD handler;
    const char* codec;
  };
  const Case cases[] = {{"full.avi", mmioFOURCC('D', 'I', 'B', ' '), "rawvideo"},
                        {"jpeg.avi", mmioFOURCC('M', 'J', 'P', 'G'), "mjpeg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AVICOMPRESSOPTIONS video{};
    video.fccType = streamtypeVIDEO;
    video.fccHandler = c.handler;
    video.dwQuality = 9000;
    // The zeroed options leave the sound as it is; the checks below expect 16-bit PCM with the
    // same samples.
    AVICOMPRESSOPTIONS sound{};
    LPAVICOMPRESSOPTIONS options[2] = {&video, &sound};
    std::string saved = folder + "/" + c.name;
    ASSERT_EQ(AVISaveVA(saved.c_str(), nullptr, nullptr, 2, streams, options), AVIERR_OK);
    std::string probe = Output("ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames "
                               "-of csv=p=0 " + saved);
    // ffprobe prints one line per stream, codec and frame count. The video comes first with 10
    // frames, one second's worth.
    EXPECT_EQ(probe.substr(0, probe.find('\n')), std::string(c.codec) + ",10");
    // The leading line break makes sure that the sound is a later line, after the video's.
    EXPECT_NE(probe.find("\npcm_s16le,"), std::string::npos);
    EXPECT_EQ(Output("ffmpeg -v error -i " + saved + " -map 0:a -c:a pcm_s16le -f s16le" + md5), sourceSound);
    // Uncompressed video must come back bit for bit. Motion JPEG loses detail, so its first and
    // last frames are compared by their mean difference.
    if (c.handler == mmioFOURCC('D', 'I', 'B', ' ')) {
      EXPECT_EQ(Output("ffmpeg -v error -i " + saved + " -map 0:v -f rawvideo -pix_fmt bgr24" + md5), sourceVideo);
    } else {
      // Our own reader reads the Motion JPEG frames back close to the source.
      std::vector<Bytes> ours = Frames(saved, {0, 9});
      std::vector<Bytes> original = Frames(source, {0, 9});
      ASSERT_EQ(ours.size(), 2u);
      ASSERT_EQ(original.size(), 2u);
      for (size_t i = 0; i < 2; ++i) EXPECT_LE(Difference(ours[i], original[i]).second, 4.0);
    }
  }
  // A cancelled save leaves nothing, not even its temporary file.
  std::string cancelled = folder + "/cancelled.avi";
  EXPECT_EQ(AVISaveVA(cancelled.c_str(), nullptr, CancelHalfway, 2, streams, nullptr), AVIERR_USERABORT);
  // Progress reached 50 and the callback was not called again after it asked to stop.
  EXPECT_EQ(savedPercent, 50);
  EXPECT_FALSE(fs::exists(cancelled));
  // A name for which rfind answers 0 starts with ".corv", the prefix of the temporary file.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().rfind(".corv", 0), 0u) << entry.path();
  }
  // Streams may be saved again, over the file of an earlier save.
  std::string again = folder + "/full.avi";
  // Both the earlier saves and the cancelled one must leave the streams usable.
  EXPECT_EQ(AVISaveVA(again.c_str(), nullptr, nullptr, 2, streams, nullptr), AVIERR_OK);
  AVIStreamRelease(streams[0]);
  AVIStreamRelease(streams[1]);
}

TEST_F(AviFile, SavedRleReadsInFfmpegAsItsPalettedSource) {
  if (!RunTool("ffmpeg -version >/dev/null")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
  std::string md5 = " -map 0:v -f rawvideo -pix_fmt bgr24 -f md5 -";
  // Place 0 will hold the 8-bit source and place 1 the 24-bit one, in the order of the loop.
  std::vector<PAVISTREAM> streams;
  for (const char* format : {"pal8", "bgr24"}) {
    std::string source = folder + "/" + format + ".avi";
    ASSERT_TRUE(RunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v rawvideo -pix_fmt " +
                        std::string(format) + " " + source));
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, source.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    AVIFileRelease(file);
    streams.push_back(stream);
  }
  AVICOMPRESSOPTIONS rle{};
  rle.fccType = streamtypeVIDEO;
  rle.fccHandler = mmioFOURCC('R', 'L', 'E', ' ');
  LPAVICOMPRESSOPTIONS options[1] = {&rle};
  std::string saved = folder + "/rle.avi";
  ASSERT_EQ(AVISaveVA(saved.c_str(), nullptr, nullptr, 1, &streams[0], options), AVIERR_OK);
  std::string probe =
      Output("ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames -of csv=p=0 " + saved);
  // There is no sound stream, so this one line is the whole output.
  EXPECT_EQ(probe, "msrle,10\n");
  std::string source = folder + "/pal8.avi";
  // Run-length coding loses nothing, so the decoded frames must hash the same.
  EXPECT_EQ(Output("ffmpeg -v error -i " + saved + md5), Output("ffmpeg -v error -i " + source + md5));
  // Reading out of order checks our own reader too, which has to find the right starting frame for
  // each position.
  EXPECT_EQ(Frames(saved, {9, 0, 5}), Frames(source, {9, 0, 5}));
  // A file as large as the source would mean that the frames were not really compressed.
  EXPECT_LT(fs::file_size(saved), fs::file_size(source));
  // RLE codes only 8-bit video; the failed save leaves nothing.
  std::string refused = folder + "/refused.avi";
  EXPECT_EQ(AVISaveVA(refused.c_str(), nullptr, nullptr, 1, &streams[1], options), AVIERR_BADFORMAT);
  EXPECT_FALSE(fs::exists(refused));
  for (PAVISTREAM stream : streams) AVIStreamRelease(stream);
}

TEST(VideoForWindows, VersionByOrdinal) {
  HMODULE module = LoadLibraryA("msvfw32.dll");
  ASSERT_TRUE(module);
  using VersionProc = DWORD (*)();
  // The function is looked up by its number, 2, which is passed in place of a name.
  auto version = reinterpret_cast<VersionProc>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
  ASSERT_NE(version, nullptr);
  // The high half is the major version 1 and minor version 10, so anything from 1.10 on passes.
  EXPECT_GE(version(), 0x010A0000u);
  FreeLibrary(module);
}

}  // namespace

namespace {

TEST_F(AviFile, SaveOptionsChooseTheCodecByKeys) {
  // A 16 x 16 red frame, so the preview shows red.
  Bytes red;
  // Pixels are blue, green, red. A row of 16 takes 48 bytes, a multiple of four, so no padding is
  // needed.
  for (int i = 0; i < 16 * 16; ++i) red.insert(red.end(), {0, 0, 255});
  std::string path = Write(VideoFile(Format(16, 16, 24, BI_RGB, {}), {{red}}));
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM streams[2] = {};
  ASSERT_EQ(AVIFileGetStream(file, &streams[0], streamtypeVIDEO, 0), AVIERR_OK);
  // The same video stream is asked for twice to give the dialog two streams to fill in options
  // for.
  ASSERT_EQ(AVIFileGetStream(file, &streams[1], streamtypeVIDEO, 0), AVIERR_OK);
  AVIFileRelease(file);
  ASSERT_TRUE(SetDesktopSize(640, 480));
  struct Case {
    std::deque<ModalScript::Step> steps;
    BOOL confirmed;
    DWORD handler;
  };
  COLORREF previewColour = 0;
  bool qualityEnabled = true;
  // Moves the keyboard to the codec list, so that the Down key changes the choice there.
  auto focusCodec = [] { SetFocus(GetDlgItem(GetActiveWindow(), kAviCodecControl)); };
  // Runs as a step while the dialog is open and leaves its findings in the two variables above for
  // the checks after the dialog has closed.
  auto look = [&] {
    HWND dialog = GetActiveWindow();
    // Paints the dialog and its controls now; otherwise the pixel read below could still be an old
    // one.
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    qualityEnabled = IsWindowEnabled(GetDlgItem(dialog, kAviQualityControl));
    RECT preview;
    GetWindowRect(GetDlgItem(dialog, kAviPreviewControl), &preview);
    HDC screen = GetDC(nullptr);
    // The window rectangle is in screen coordinates and so is the screen's device context, so the
    // centre needs no conversion.
    previewColour = GetPixel(screen, (preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2);
    ReleaseDC(nullptr, screen);
    std::string picture = (fs::current_path() / "avi-save-options.png").string();
    SaveDesktopPng(picture.c_str());
  };
  // Uncompressed video is chosen when the dialog opens, so Return alone takes it and one Down
  // moves on to Motion JPEG. Escape must leave the handler at 0.
  Case cases[] = {
      {{focusCodec, [] { PressKey(VK_DOWN); }, look, [] { PressKey(VK_RETURN); }}, TRUE, mmioFOURCC('M', 'J', 'P', 'G')},
      {{look, [] { PressKey(VK_RETURN); }}, TRUE, mmioFOURCC('D', 'I', 'B', ' ')},
      {{[] { PressKey(VK_ESCAPE); }}, FALSE, 0},
  };
  for (Case& c : cases) {
    AVICOMPRESSOPTIONS video{};
    video.dwQuality = static_cast<DWORD>(-1);  // the codec's default
    AVICOMPRESSOPTIONS other{};
    // An old value that the call has to clear, even when the dialog is cancelled.
    other.fccHandler = 7;
    LPAVICOMPRESSOPTIONS options[2] = {&video, &other};
    ModalScript script(c.steps);
    script.Start();
    EXPECT_EQ(AVISaveOptions(nullptr, ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE | ICMF_CHOOSE_PREVIEW, 2, streams,
                             options),
              c.confirmed);
    EXPECT_EQ(video.fccHandler, c.handler);
    EXPECT_EQ(other.fccHandler, 0u);
    if (c.confirmed) {
      // The request for the default is replaced by a real number, 7500, also for uncompressed
      // video.
      EXPECT_EQ(video.dwQuality, 7500u);
      EXPECT_NE(video.dwFlags & AVICOMPRESSF_VALID, 0u);
      // Red, as close as the codec keeps it.
      EXPECT_GE(GetRValue(previewColour), 240) << std::hex << previewColour;
      EXPECT_LE(GetGValue(previewColour) + GetBValue(previewColour), 24) << std::hex << previewColour;
      // Uncompressed video has no quality to choose, so the control is enabled for Motion JPEG
      // alone.
      EXPECT_EQ(qualityEnabled, c.handler == mmioFOURCC('M', 'J', 'P', 'G'));
    }
  }
  AVIStreamRelease(streams[0]);
  AVIStreamRelease(streams[1]);
}

TEST_F(AviFile, SaveOptionsOfferRleOnlyForEightBitVideo) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  // One byte per pixel gives rows of 16 bytes, which need no padding.
  Bytes eightBit(16 * 16, 1);  // palette index 1, red
  Bytes truecolour(16 * 16 * 3, 0);
  struct Case {
    Bytes file;
    DWORD lastHandler;  // what the last entry of the list codes with
  };
  const Case cases[] = {
      {VideoFile(Format(16, 16, 8, BI_RGB, {0x00000000, 0x00FF0000}), {{eightBit}}), mmioFOURCC('R', 'L', 'E', ' ')},
      {VideoFile(Format(16, 16, 24, BI_RGB, {}), {{truecolour}}), mmioFOURCC('M', 'J', 'P', 'G')},
  };
  for (const Case& c : cases) {
    std::string path = Write(c.file);
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    AVIFileRelease(file);
    AVICOMPRESSOPTIONS video{};
    LPAVICOMPRESSOPTIONS options[1] = {&video};
    bool qualityEnabled = true;
    COLORREF previewColour = 0;
    // End jumps to the last entry of the codec list. That is RLE if it is offered and Motion JPEG
    // if not, so the confirmed handler tells what the list holds.
    ModalScript script({[] { SetFocus(GetDlgItem(GetActiveWindow(), kAviCodecControl)); }, [] { PressKey(VK_END); },
                        [&] {
                          HWND dialog = GetActiveWindow();
                          RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                          qualityEnabled = IsWindowEnabled(GetDlgItem(dialog, kAviQualityControl));
                          RECT preview;
                          GetWindowRect(GetDlgItem(dialog, kAviPreviewControl), &preview);
                          HDC screen = GetDC(nullptr);
                          previewColour =
                              GetPixel(screen, (preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2);
                          ReleaseDC(nullptr, screen);
                        },
                        [] { PressKey(VK_RETURN); }});
    script.Start();
    EXPECT_TRUE(AVISaveOptions(nullptr, ICMF_CHOOSE_PREVIEW, 1, &stream, options));
    EXPECT_EQ(video.fccHandler, c.lastHandler);
    if (c.lastHandler == mmioFOURCC('R', 'L', 'E', ' ')) {
      EXPECT_FALSE(qualityEnabled);
      // RLE keeps palette colours exactly, so the preview must be pure red and not just close to
      // it.
      EXPECT_EQ(previewColour, RGB(255, 0, 0));
    }
    AVIStreamRelease(stream);
  }
}

}  // namespace
