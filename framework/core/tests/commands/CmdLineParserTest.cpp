/*
 * Feeds whole command lines to a parser whose handlers write down their calls, then compares the
 * recorded sequence with the expected one. Begin and End frame each line, even the empty one, and
 * the first field of a line reaches no handler.
 */
#include "framework/core/commands/CmdLineParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingParser : public CmdLineParser {
 public:
  int32_t Begin() override {
    calls.push_back("begin");
    return 0;
  }
  int32_t OnArgument(const String& field) override {
    calls.push_back("arg " + std::string(field.c_str()));
    return 0;
  }
  int32_t OnSwitch(const String& name) override {
    calls.push_back("switch " + std::string(name.c_str()));
    return 0;
  }
  int32_t End() override {
    calls.push_back("end");
    return 0;
  }
  std::vector<std::string> calls;
};

TEST(CmdLineParser, FieldsReachTheirHandlers) {
  struct Case {
    const char* line;
    std::vector<std::string> calls;
  };
  // Quotes stay in the argument, the dash of a switch is dropped, and a doubled space ends the
  // fields, so b is not reported.
  const Case cases[] = {
      {"corv", {"begin", "end"}},
      {"corv \"/home/a b/pic.crv\" x.png", {"begin", "arg \"/home/a b/pic.crv\"", "arg x.png", "end"}},
      {"corv -nosplash /tmp/pic.png", {"begin", "switch nosplash", "arg /tmp/pic.png", "end"}},
      {"corv a  b", {"begin", "arg a", "end"}},
      {"", {"begin", "end"}},
  };
  for (const Case& c : cases) {
    RecordingParser parser;
    EXPECT_EQ(parser.Parse(c.line), 0);
    EXPECT_EQ(parser.calls, c.calls) << c.line;
  }
}

TEST(CmdLineParser, BaseHandlersAnswerNotHandled) {
  CmdLineParser parser;
  // The base handlers answer 0x10002, yet Parse returns 0 below, so that answer does not count as
  // a failure.
  EXPECT_EQ(parser.Begin(), 0x10002);
  EXPECT_EQ(parser.OnArgument("x"), 0x10002);
  EXPECT_EQ(parser.OnSwitch("x"), 0x10002);
  EXPECT_EQ(parser.End(), 0x10002);
  EXPECT_EQ(parser.Parse("corv a -b"), 0);
}

}  // namespace
