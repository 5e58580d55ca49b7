// The RTF reader: one table of documents and their runs, and a hostile set
// that must end in runs or 0x40002 within bounded memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/base/String.h"
#include "plugins/tools/text/RtfReader.h"

namespace {

// A copy of a run with its own strings, so the collected runs can be compared after the reader is
// gone.
struct ReadRun {
  std::string text;
  std::string face;
  int32_t size;
  int32_t bold, italic, underline;
  uint16_t charset;
  bool operator==(const ReadRun& o) const {
    return text == o.text && face == o.face && size == o.size && bold == o.bold && italic == o.italic &&
           underline == o.underline && charset == o.charset;
  }
};

// Lets a failed comparison print the runs in readable form.
std::ostream& operator<<(std::ostream& out, const ReadRun& r) {
  return out << "{\"" << r.text << "\" " << r.face << " " << r.size << " b" << r.bold << " i" << r.italic << " u"
             << r.underline << " cs" << r.charset << "}";
}

// Parses a document and appends its runs to the list, which is not cleared first. The runs are
// collected even when Parse fails, because the tests also check what was read before the failure.
// The result is the one from Parse.
int Read(const std::string& document, std::vector<ReadRun>* runs) {
  RtfReader reader;
  RtfSource source(document.data(), document.size());
  const int result = reader.Parse(&source);
  TextRun run;
  int first = 1;
  // Ends at the first answer other than 0, which is also how the reader reports that no run is
  // left.
  while (reader.NextRun(&run, &first) == 0) {
    runs->push_back({run.text.c_str(), run.face, run.size, run.bold, run.italic, run.underline, run.charset});
  }
  return result;
}

// The smaller size comes before \\par, so the line break forms a run of its own at size 8 while
// the text has 16. Sizes in the document are in half points.
const char kDefaultDocument[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
    "\\pard\\f0\\fs32 Enter text on \"Tool Page\"\\fs16\\par\n}";

TEST(RtfReaderTest, DocumentsAndTheirRuns) {
  struct Case {
    const char* what;
    std::string document;
    int result;
    std::vector<ReadRun> runs;
  };
  // Leaves the outer group open, so each case adds its own closing brace. Text that names no font
  // or size comes out in font 0 at size 12.
  const std::string table = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset238 Tahoma;}}";
  // In the bin case the three bytes after the space are {, } and x. They are taken as text and do
  // not open or close a group; y is then read normally and the last brace ends the document. The
  // cases that end in 0x40002 still give the text read before the fault.
  const Case cases[] = {
      {"the default document", kDefaultDocument, 0,
       {{"Enter text on \"Tool Page\"", "Arial", 16, 0, 0, 0, 0}, {"\n", "Arial", 8, 0, 0, 0, 0}}},
      {"a closed group gives its style back", table + "{\\b bold} plain}", 0,
       {{"bold", "Arial", 12, 1, 0, 0, 0}, {" plain", "Arial", 12, 0, 0, 0, 0}}},
      {"a group that changes nothing starts no run", table + "a{b}c}", 0, {{"abc", "Arial", 12, 0, 0, 0, 0}}},
      {"face and size leak no more", table + "{\\f1\\fs40 x}y}", 0,
       {{"x", "Tahoma", 20, 0, 0, 0, 238}, {"y", "Arial", 12, 0, 0, 0, 0}}},
      {"fs without parameter", table + "\\fs a}", 0, {{"a", "Arial", 0, 0, 0, 0, 0}}},
      {"a negative size", table + "\\fs-20 a}", 0, {{"a", "Arial", -10, 0, 0, 0, 0}}},
      {"a hexadecimal byte", table + "\\'e9t\\'C9}", 0, {{"\xe9t\xc9", "Arial", 12, 0, 0, 0, 0}}},
      {"an unknown starred group is skipped", table + "a{\\*\\unknown hidden}b}", 0, {{"ab", "Arial", 12, 0, 0, 0, 0}}},
      {"a starred known word is not", table + "a{\\*\\li20 shown}b}", 0, {{"ashownb", "Arial", 12, 0, 0, 0, 0}}},
      {"bin takes its bytes as text", table + "\\bin3 {}xy}", 0, {{"{}xy", "Arial", 12, 0, 0, 0, 0}}},
      {"skipped destinations", table + "{\\info{\\title t}}{\\stylesheet s}text}", 0,
       {{"text", "Arial", 12, 0, 0, 0, 0}}},
      {"tabs, quotes and symbols", table + "\\tab\\ldblquote\\{\\}\\\\}", 0, {{"\t\"{}\\", "Arial", 12, 0, 0, 0, 0}}},
      // Every property word starts a run, even one that changes nothing.
      {"italic, underline and plain", table + "\\i\\ul a\\plain b\\ul0 c}", 0,
       {{"a", "Arial", 12, 0, 1, 1, 0}, {"b", "Arial", 12, 0, 0, 0, 0}, {"c", "Arial", 12, 0, 0, 0, 0}}},
      {"a font without an entry", table + "\\f7 z}", 0, {{"z", "", 12, 0, 0, 0, 0}}},
      {"an unbalanced close", table + "a}}", 0x40002, {{"a", "Arial", 12, 0, 0, 0, 0}}},
      {"an open group at the end", table + "a\\b", 0x40002, {{"a", "Arial", 12, 0, 0, 0, 0}}},
      {"a backslash at the end", table + "a\\", 0x40002, {{"a", "Arial", 12, 0, 0, 0, 0}}},
      {"not hexadecimal", table + "a\\'zz}", 0x40002, {{"a", "Arial", 12, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ReadRun> runs;
    EXPECT_EQ(Read(c.document, &runs), c.result);
    EXPECT_EQ(runs, c.runs);
  }
}

// The code page comes from the charset of the font in use: 0 gives 1252 and 128 gives 932.
TEST(RtfReaderTest, RunsKnowTheirCodePages) {
  const std::string document =
      "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset128 Gothic;}}a\\f1 b}";
  RtfReader reader;
  RtfSource source(document.data(), document.size());
  ASSERT_EQ(reader.Parse(&source), 0);
  TextRun run;
  int first = 1;
  ASSERT_EQ(reader.NextRun(&run, &first), 0);
  EXPECT_EQ(run.codePage, 1252);
  ASSERT_EQ(reader.NextRun(&run, &first), 0);
  EXPECT_EQ(run.codePage, 932);
  // After the last run the reader answers 0x40002, the same number that Parse uses for a bad
  // document.
  EXPECT_EQ(reader.NextRun(&run, &first), 0x40002);
}

TEST(RtfReaderTest, HostileDocumentsEndInRunsOrAFailure) {
  // Covers nesting depth, font numbers that are huge or negative, an endless control word, numbers
  // too long for an integer, byte counts from 2147483648 upwards, which no longer fit a signed 32
  // bit value, and a font name of 5000 letters. Two of these are used again by index at the end of
  // the test, so their places matter.
  std::vector<std::string> hostile = {
      std::string(200000, '{') + "x" + std::string(200000, '}'),
      "{\\rtf1{\\fonttbl{\\f2000000000\\fcharset0 Huge;}}\\f2000000000 a}",
      "{\\rtf1{\\fonttbl{\\f-5\\fcharset0 Minus;}}\\f-5 a}",
      "{\\" + std::string(1 << 20, 'k') + " a}",
      "{\\fs" + std::string(100, '9') + " a\\fs-" + std::string(100, '9') + " b}",
      "{\\bin2147483648 ab}",
      "{\\bin99999999999999999999 ab}",
      "{\\rtf1{\\fonttbl{\\f0 " + std::string(5000, 'N') + ";}}\\f0 a}",
  };
  // The default document cut at every byte.
  const std::string whole = kDefaultDocument;
  // Runs from the empty document to one that lacks only its last byte, so the input stops inside
  // every word, number and group once.
  for (size_t n = 0; n < whole.size(); ++n) hostile.push_back(whole.substr(0, n));
  for (const std::string& document : hostile) {
    std::vector<ReadRun> runs;
    const int result = Read(document, &runs);
    EXPECT_TRUE(result == 0 || result == 0x40002) << result;
    size_t text = 0;
    for (const ReadRun& run : runs) {
      text += run.text.size();
      // A face name has to fit the 32 characters of a LOGFONT with its terminator, so the name of
      // 5000 letters must come out shortened.
      EXPECT_LT(run.face.size(), 32u);
    }
    // No input may yield more text than it has bytes, which also rules out a bin count that runs
    // past the end.
    EXPECT_LE(text, document.size());
  }
  std::vector<ReadRun> runs;
  // The document with font -5. Its entry must be found by that number, so a font number cannot
  // serve as a plain table index.
  EXPECT_EQ(Read(hostile[2], &runs), 0);
  EXPECT_EQ(runs[0].face, "Minus");
  // Read appends, so the runs of the earlier document are removed first.
  runs.clear();
  EXPECT_EQ(Read(hostile[0], &runs), 0x40002) << "deeper than 1000 groups";
}

}  // namespace
