// SPDX-License-Identifier: MIT
// The command line as a terminal user writes it, and the JSON scripts read.

#include "tools/cli/Arguments.h"
#include "tools/cli/JsonOutput.h"

#include <gtest/gtest.h>

namespace vaskor::cli {
namespace {

// Feeds argument lists, numbers and values to the command-line parser and the JSON helpers and
// compares the results with tables of expected ones. The parser tests share this rule table, in
// which only port takes a value; the second text of its rule is the name an error message gives
// the missing value. The JSON tests compare the dumped text as a whole, so key order and spacing
// count too.
constexpr OptionRule kRules[] = {{"port", "PORT"}, {"bold", ""}, {"help", ""}, {"quiet", ""}};

TEST(Arguments, OptionsAnywhereAmongOperands) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string, std::less<>> options;
        std::vector<std::string> operands;
    };
    // The short forms -h and -q are stored under their long names, so a caller looks up one name
    // for both spellings. A lone - is an operand, and after -- even --bold is one.
    const Case cases[] = {
        {{"a", "--bold", "b"}, {{"bold", ""}}, {"a", "b"}},
        {{"--port", "COM2", "x"}, {{"port", "COM2"}}, {"x"}},
        {{"--port=tcp://h:1", "x"}, {{"port", "tcp://h:1"}}, {"x"}},
        {{"--port", "-"}, {{"port", "-"}}, {}},                   // a value may start with -
        {{"--port", "A", "--port", "B"}, {{"port", "B"}}, {}},    // the last one counts
        {{"-", "--", "--bold", "-5"}, {}, {"-", "--bold", "-5"}}, // -- ends the options
        {{"-h"}, {{"help", ""}}, {}},
        {{"-q", "x"}, {{"quiet", ""}}, {"x"}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const Result<ParsedArguments> parsed = ParseArguments(c.arguments, kRules);
        ASSERT_TRUE(parsed) << parsed.Reason();
        EXPECT_EQ(parsed->options, c.options);
        EXPECT_EQ(parsed->operands, c.operands);
    }
}

TEST(Arguments, TheFirstOperandCanEndTheParse) {
    const std::vector<std::string> arguments = {"--port", "COM2", "text", "--bold", "--port=x"};
    // With true, parsing stops at text: --bold and --port=x after it stay operands, and port keeps
    // COM2.
    const Result<ParsedArguments> parsed = ParseArguments(arguments, kRules, true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Value("port"), "COM2");
    EXPECT_EQ(parsed->operands, (std::vector<std::string>{"text", "--bold", "--port=x"}));
}

TEST(Arguments, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // An unknown option is named without its =value. -b is unknown although bold exists, so a
    // first letter alone makes no short form. -5 looks like a negative operand and gets the hint
    // about --.
    const Case cases[] = {
        {{"--bolder"}, "unknown option --bolder"},
        {{"--nope=1"}, "unknown option --nope"},
        {{"-b"}, "unknown option -b"},
        {{"-5"}, "unknown option -5 (put -- before operands that start with -)"},
        {{"--bold=1"}, "option --bold takes no value"},
        {{"x", "--port"}, "option --port needs PORT"},
    };
    for (const Case& c : cases) {
        const Result<ParsedArguments> parsed = ParseArguments(c.arguments, kRules);
        ASSERT_FALSE(parsed) << c.message;
        EXPECT_EQ(parsed.Reason(), c.message);
    }
}

TEST(Arguments, Numbers) {
    EXPECT_EQ(ParseNumber("5", 1, 255), 5);
    EXPECT_EQ(ParseNumber("-3", -5, 5), -3);
    EXPECT_EQ(ParseNumber("255", 1, 255), 255);
    // 0 and 256 lie just outside the range, and the last number does not fit an int and must not
    // wrap into it. The others are not plain decimal digits from end to end.
    for (const char* bad : {"", "0", "256", "5x", " 5", "5 ", "+5", "0x10", "99999999999"}) {
        EXPECT_FALSE(ParseNumber(bad, 1, 255)) << bad;
    }
}

TEST(Json, StringsAreValidJsonWhateverTheBytes) {
    struct Case {
        std::string text;
        const char* json;
    };
    // The length of 5 keeps the leading null byte, where a plain literal would end. In the last
    // case C3 lacks its continuation byte, and the ( after it must survive.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ /", R"("say \"hi\" \\ /")"},
        {"a\r\nb\tc", R"("a\r\nb\tc")"},
        {std::string("\x00\x1B\x7F\b\f", 5), R"("\u0000\u001b\u007f\u0008\u000c")"},
        {"Ação", "\"Ação\""},
        {"\xFF\xC3(", "\"\xEF\xBF\xBD\xEF\xBF\xBD(\""}, // not UTF-8: U+FFFD each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dump(JsonText(c.text)), c.json);
    }
}

TEST(Json, ObjectsArraysAndNulls) {
    EXPECT_EQ(Dump(JsonValue::object()), "{}");
    EXPECT_EQ(Dump(JsonValue::array()), "[]");
    // A missing flag and a missing text are written as null rather than left out, so a script
    // still finds the keys.
    EXPECT_EQ(Dump({{"a", true},
                    {"b", JsonFlag(std::nullopt)},
                    {"c", JsonValue::array({JsonText("x"), JsonOptionalText(std::string("y"))})},
                    {"d", JsonOptionalText(std::nullopt)}}),
              R"({"a":true,"b":null,"c":["x","y"],"d":null})");
}

} // namespace
} // namespace vaskor::cli
