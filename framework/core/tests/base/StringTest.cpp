/*
 * Covers a copy-on-write string whose copies share one counted block until one of them changes,
 * along with string table loading and conversion between UTF-8 and UTF-16. Equal c_str() pointers
 * are how the tests see sharing, and GetRefCount shows how many strings use a block. Two states
 * stand apart: the common empty block, which is not counted, and a locked buffer, which is not
 * shared. Pointers taken from a string hold only until a change moves it to another block.
 */
#include "framework/core/base/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"

namespace {

TEST(String, CopiesShareOneBlockUntilOneChanges) {
  String a("abc");
  String b(a);
  EXPECT_EQ(a.c_str(), b.c_str());
  EXPECT_EQ(a.GetRefCount(), 2);
  // The block is shared here, so the change must first move b to a copy of its own. The count of 2
  // splits into 1 and 1.
  b.MakeUpper();
  EXPECT_EQ(b, "ABC");
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(b.GetRefCount(), 1);
}

TEST(String, EmptyStringsShareTheEmptyBlockWithoutCounting) {
  String first;
  const char* emptyText = first.c_str();
  {
    std::vector<String> many(50, first);
    for (const String& s : many) {
      EXPECT_EQ(s.c_str(), emptyText);
    }
    String fromNull(static_cast<const char*>(nullptr));
    // By Windows convention a small integer cast to a pointer is a resource id, not an address, so
    // the constructor must not read characters through it.
    String fromResourceId(reinterpret_cast<const char*>(uintptr_t{123}));
    String repeatedNone('x', 0);
    EXPECT_EQ(fromNull.c_str(), emptyText);
    EXPECT_EQ(fromResourceId.c_str(), emptyText);
    EXPECT_EQ(repeatedNone.c_str(), emptyText);
  }
  // The count of the empty block is a fixed mark: fifty copies made and dropped leave it at -1.
  EXPECT_EQ(first.GetRefCount(), -1);
  EXPECT_EQ(String().c_str(), emptyText);
  EXPECT_STREQ(emptyText, "");
}

TEST(String, AssignmentSharesOrCopies) {
  String a("hello");
  String b("x");
  b = a;
  EXPECT_EQ(a.c_str(), b.c_str());
  b = b;
  EXPECT_EQ(b.GetRefCount(), 2);

  String locked("1234567890");
  locked.LockBuffer();
  // A locked buffer may be written through a raw pointer at any time, so a copy must take its own
  // characters instead of sharing.
  String copy(locked);
  EXPECT_NE(copy.c_str(), locked.c_str());
  EXPECT_EQ(copy, "1234567890");
  const char* lockedChars = locked.c_str();
  // Assigning to a locked string copies the text into its existing buffer, so the pointer handed
  // out by LockBuffer stays good. The count of a remains 2, for a and b only.
  locked = a;
  EXPECT_EQ(locked.c_str(), lockedChars);
  EXPECT_EQ(locked, "hello");
  EXPECT_EQ(a.GetRefCount(), 2);
  locked.UnlockBuffer();
  EXPECT_EQ(locked.GetRefCount(), 1);
}

TEST(String, AssigningTextReusesAnUnsharedBufferThatIsBigEnough) {
  String s("longer text");
  const char* chars = s.c_str();
  // Five characters fit the unshared block made for eleven, so it is reused and the pointer stays
  // the same.
  s = "short";
  EXPECT_EQ(s.c_str(), chars);
  EXPECT_EQ(s.GetLength(), 5);
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  String shared(s);
  s = "other";
  EXPECT_NE(s.c_str(), shared.c_str());
}

TEST(String, AppendMovesToABlockOfExactlyTheNewLength) {
  String s("ab");
  EXPECT_EQ(s.GetCapacity(), 2);
  // An append that does not fit moves to a block of exactly the new length, here 2 to 3, so
  // repeated appends move each time unless room is reserved first.
  s += 'c';
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(s.GetCapacity(), 3);
  s += "";
  s += static_cast<const char*>(nullptr);
  EXPECT_EQ(s.GetCapacity(), 3);
  // Source and target are the same block, so the old characters must be copied before that block
  // is let go.
  s += s;
  EXPECT_EQ(s, "abcabc");
  s.GetBuffer(20);
  const char* chars = s.c_str();
  // Nine characters fit the 20 reserved above, so nothing moves.
  s += "xyz";
  EXPECT_EQ(s.c_str(), chars);
  EXPECT_EQ(s, "abcabcxyz");
}

TEST(String, AppendToASharedBufferLeavesTheOtherCopy) {
  String a("base");
  String b(a);
  b += "+";
  EXPECT_EQ(a, "base");
  EXPECT_EQ(b, "base+");
}

TEST(String, Concatenation) {
  String a("foo");
  EXPECT_EQ(a + String("bar"), "foobar");
  EXPECT_EQ(a + "bar", "foobar");
  EXPECT_EQ("bar" + a, "barfoo");
  EXPECT_EQ(a + '!', "foo!");
  EXPECT_EQ(a + static_cast<const char*>(nullptr), "foo");
  EXPECT_EQ((a + "bar").GetCapacity(), 6);
}

TEST(String, GetBufferOnASharedStringGivesAPrivateBlock) {
  String shared("xy");
  String s(shared);
  // The string leaves the shared block and takes the old text along, so writing through the
  // pointer cannot reach the other copy.
  char* buffer = s.GetBuffer(100);
  EXPECT_EQ(s.GetCapacity(), 100);
  EXPECT_STREQ(buffer, "xy");
  EXPECT_EQ(s.GetLength(), 2);
  std::strcpy(buffer, "hello");
  // Writing through the pointer does not update the length. Passing -1 measures up to the
  // terminator, which turns 2 into 5; only then is the string consistent again.
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(shared, "xy");
  s.FreeExtra();
  EXPECT_EQ(s.GetCapacity(), 5);
  EXPECT_EQ(s, "hello");
}

TEST(String, ReleaseBufferStaysInsideTheBlock) {
  String s;
  char* buffer = s.GetBuffer(4);
  // Five bytes are the four of the capacity and the place of the terminator, so the whole block is
  // filled.
  std::memset(buffer, 'z', 5);  // no terminator inside the capacity
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s.GetLength(), 4);
  // A length beyond the capacity is cut to it: 1000 becomes 4.
  s.ReleaseBuffer(1000);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s, "zzzz");
  char* set = s.GetBufferSetLength(2);
  EXPECT_STREQ(set, "zz");
}

TEST(String, EmptyKeepsALockedBuffer) {
  String s("locked");
  char* chars = s.LockBuffer();
  // While locked, Empty clears the text but keeps the block, since a caller may still hold its
  // pointer. After the unlock it goes back to the common empty block.
  s.Empty();
  EXPECT_EQ(s.c_str(), chars);
  EXPECT_TRUE(s.IsEmpty());
  s.UnlockBuffer();
  s.Empty();
  EXPECT_EQ(s.c_str(), String().c_str());
}

TEST(String, Searching) {
  String s("a,b;c,b");
  EXPECT_EQ(s.FindChar('b'), 2);
  EXPECT_EQ(s.ReverseFindChar('b'), 6);
  EXPECT_EQ(s.FindChar('q'), -1);
  // The terminator is not part of the text and is never found.
  EXPECT_EQ(s.FindChar('\0'), -1);
  EXPECT_EQ(s.FindString("c,"), 4);
  EXPECT_EQ(s.FindString("zz"), -1);
  // The earliest position in the text wins, whatever the order of the set: ';' is at 3, 'c' at 4.
  EXPECT_EQ(s.FindOneOf(";c"), 3);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
  EXPECT_EQ(s.CountChar(','), 2);
  EXPECT_EQ(s.SpanExcluding(";"), "a,b");
}

TEST(String, Extraction) {
  struct Case {
    const char* what;
    String result;
    const char* expected;
  };
  String s("abcdef");
  // Out-of-range arguments are clamped. A negative start becomes 0 and keeps its count, so Mid(-3,
  // 2) gives "ab"; a negative count or a start past the end gives an empty text.
  const Case cases[] = {
      {"Mid(2,10)", s.Mid(2, 10), "cdef"},   {"Mid(7,1)", s.Mid(7, 1), ""},
      {"Mid(-3,2)", s.Mid(-3, 2), "ab"},     {"Mid(1,-2)", s.Mid(1, -2), ""},
      {"Left(99)", s.Left(99), "abcdef"},    {"Left(2)", s.Left(2), "ab"},
      {"Right(-1)", s.Right(-1), ""},        {"Right(3)", s.Right(3), "def"},
      {"Right(99)", s.Right(99), "abcdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.what;
  }
}

TEST(String, GetFieldKeepsQuotedSeparators) {
  struct Case {
    const char* text;
    int n;
    int found;
    const char* field;
  };
  // Commas inside quotes do not split, and the quotes stay in the field. The return value tells an
  // empty field from none at all: an empty text has one field, "a," has two, and a negative index
  // finds nothing.
  const Case cases[] = {
      {"a,\"b,c\",d", 0, 1, "a"}, {"a,\"b,c\",d", 1, 1, "\"b,c\""}, {"a,\"b,c\",d", 2, 1, "d"},
      {"a,\"b,c\",d", 3, 0, ""},  {"", 0, 1, ""},                    {"a,,b", 1, 1, ""},
      {"a,", 1, 1, ""},           {"a", -1, 0, ""},
  };
  for (const Case& c : cases) {
    String field;
    EXPECT_EQ(String(c.text).GetField(c.n, ',', field), c.found) << c.text << " field " << c.n;
    EXPECT_EQ(field, c.field) << c.text << " field " << c.n;
  }
}

TEST(String, CaseAndTrimming) {
  String s("  Mixed Case\t\n");
  String copy(s);
  s.TrimRight();
  EXPECT_EQ(s, "  Mixed Case");
  s.TrimLeft();
  EXPECT_EQ(s, "Mixed Case");
  s.MakeLower();
  EXPECT_EQ(s, "mixed case");
  s.MakeUpper();
  EXPECT_EQ(s, "MIXED CASE");
  // The copy shared the block before the first trim, so each later change must have worked on a
  // private one.
  EXPECT_EQ(copy, "  Mixed Case\t\n");
  String blanks("   ");
  blanks.TrimLeft();
  EXPECT_TRUE(blanks.IsEmpty());
}

TEST(String, RepeatedCharacter) { EXPECT_EQ(String('-', 4), "----"); }

TEST(String, FormatGrowsPastItsFirstGuess) {
  String s;
  s.Format("%s|%d", "x", 5);
  EXPECT_EQ(s, "x|5");
  String big(std::string(2000, 'q').c_str());
  s.Format("<%s>", big.c_str());
  // 2000 characters and the two brackets make 2002, and the capacity matches, so no slack is left
  // from formatting.
  EXPECT_EQ(s.GetLength(), 2002);
  EXPECT_EQ(s.GetCapacity(), 2002);
}

// Many threads copy, change and drop copies of one shared text; each change
// must stay private and the shared text intact.
TEST(String, SharingAndCopyOnWriteAcrossThreads) {
  const String shared("shared text");
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed; the sums are read after the
  // joins.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared, &failures, t] {
      for (int i = 0; i < 5000; ++i) {
        String copy(shared);
        String other;
        other = copy;
        // Odd rounds change the characters in place, even rounds lengthen the text. Both must
        // leave the copy they shared with as it was.
        if (i % 2) {
          other.MakeUpper();
          failures[t] += !(other == "SHARED TEXT");
        } else {
          other += '!';
          failures[t] += !(other == "shared text!");
        }
        failures[t] += !(copy == "shared text");
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (int f : failures) {
    EXPECT_EQ(f, 0);
  }
  // Back to the one owner: a lost increment or decrement would show here.
  EXPECT_EQ(shared.GetRefCount(), 1);
  EXPECT_EQ(shared, "shared text");
}

// The test program's string table holds texts on both sides of the first
// load buffer's end, so one that only fits after growing shows a cut.
TEST(StringTable, LoadsWholeTextsOfEveryLength) {
  const std::string digits = [] {
    std::string all;
    while (all.size() < 600) {
      all += "0123456789";
    }
    return all;
  }();
  struct Case {
    UINT id;
    std::string text;
  };
  // In the rows with digits the id equals the length, and the repeating 0 to 9 makes a missing or
  // misplaced piece visible.
  const Case cases[] = {
      {1, "Open"},
      {2, "Tab\there \"quoted\""},
      {253, digits.substr(0, 253)},
      {254, digits.substr(0, 254)},
      {255, digits.substr(0, 255)},
      {600, digits.substr(0, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    String loaded("old");
    EXPECT_NE(loaded.LoadString(c.id), 0);
    EXPECT_EQ(std::string(loaded.c_str()), c.text);
    EXPECT_EQ(loaded.GetLength(), static_cast<int>(c.text.size()));

    String fromModule;
    // A null name gives the module of the running program, so both calls read the same table.
    EXPECT_NE(fromModule.LoadStringFrom(GetModuleHandleA(nullptr), c.id), 0);
    EXPECT_EQ(fromModule, loaded);
  }
}

TEST(StringTable, MissingOrEmptyStringLeavesTheTextEmpty) {
  // A result of 0 must not leave the earlier text behind, or a caller could show it as the loaded
  // one.
  for (UINT id : {3u, 4u, 65535u}) {
    SCOPED_TRACE(id);
    String text("previous text");
    EXPECT_EQ(text.LoadString(id), 0);
    EXPECT_TRUE(text.IsEmpty());
  }
}

TEST(StringTable, LoadingIntoACopyLeavesTheOriginal) {
  String original("kept");
  String copy(original);
  EXPECT_NE(copy.LoadString(1), 0);
  EXPECT_EQ(copy, "Open");
  EXPECT_EQ(original, "kept");
  EXPECT_EQ(original.GetRefCount(), 1);
}

TEST(WideText, RoundTripsThroughUtf8) {
  // The last character lies outside the 16-bit range and takes two units, a surrogate pair.
  const WCHAR wide[] = u"Gr\u00FC\u00DFe \u20AC \U0001F600";
  String narrow(wide);
  // The literal is split because a hex escape takes in every hex digit that follows, and the 'e'
  // is one.
  EXPECT_EQ(narrow, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  WCHAR back[32];
  int count = MultiByteToWide(back, narrow.c_str(), 32);
  // Ten units and the terminator: the count includes both.
  EXPECT_EQ(count, 11);
  EXPECT_EQ(std::u16string(back), std::u16string(wide));
}

TEST(WideText, ConversionEdgeCases) {
  char narrow[8];
  EXPECT_EQ(WideToMultiByte(narrow, u"abc", 0), 0);
  EXPECT_EQ(WideToMultiByte(narrow, u"abc", 4), 4);
  EXPECT_STREQ(narrow, "abc");
  // Too small: what fits, whole characters only, and a failure.
  EXPECT_EQ(WideToMultiByte(narrow, u"a\u20ACb", 3), 0);
  // Of three bytes one is kept for the terminator. The 'a' takes one and the euro sign needs
  // three, so it is left out whole.
  EXPECT_STREQ(narrow, "a");
  // A lone surrogate is not a character.
  EXPECT_EQ(WideToMultiByte(narrow, u"\xD800z", 8), 5);
  // The surrogate becomes U+FFFD, three bytes in UTF-8; with 'z' and the terminator that makes 5.
  EXPECT_STREQ(narrow, "\xEF\xBF\xBDz");

  WCHAR wide[4];
  EXPECT_EQ(MultiByteToWide(wide, "abc", 0), 0);
  // Four letters need five units. Three are stored with a terminator, and the result 0 reports the
  // cut.
  EXPECT_EQ(MultiByteToWide(wide, "abcd", 4), 0);
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_EQ(MultiByteToWide(wide, "\xC3", 4), 2);
  EXPECT_EQ(wide[0], 0xFFFD);
  // Neither byte can stand in valid UTF-8 here, so each becomes its own U+FFFD; the terminator
  // makes 3.
  EXPECT_EQ(MultiByteToWide(wide, "\xC0\xAF", 4), 3);
  EXPECT_EQ(wide[0], 0xFFFD);
  EXPECT_EQ(String(static_cast<const WCHAR*>(nullptr)), "");
}

}  // namespace
