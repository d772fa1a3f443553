/*
 * Pins the nesting limit of sw::parseJsonText to the exact level and compares what it accepts with
 * the library's own parse. Small builders make texts of a known depth, which one parameterized
 * test feeds in from both sides of the limit. Two plain tests then cover the kinds of value and a
 * text that breaks off midway.
 */
#include "data/json_limits.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The depth equals the argument: 2 gives [[1]].
std::string nestedLists(int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }
// Here too one level is one open brace: 2 gives {"a": {"a": 1}}.
std::string nestedObjects(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"a": )";
    return s + "1" + std::string(levels, '}');
}

// The outer list adds a level of its own, so the caller passes lists one level short of the limit.
std::string sideBySide(const std::string& list) {
    std::string s = "[";
    s.append(list).append(", ").append(list).append("]");
    return s;
}

struct Nesting {
    const char* what;
    std::string text;
    bool reads;
};

void PrintTo(const Nesting& n, std::ostream* os) { *os << n.what; }

class JsonNesting : public ::testing::TestWithParam<Nesting> {};

TEST_P(JsonNesting, TheLimitIsExact) {
    json out;
    std::string error;
    const bool read = sw::parseJsonText(GetParam().text, out, error);
    EXPECT_EQ(read, GetParam().reads) << error;
    if (read) {
        EXPECT_EQ(out, json::parse(GetParam().text));
    } else {
        // The texts follow kMaxJsonDepth, but this 64 is written out and has to be changed along
        // with it.
        EXPECT_EQ(error, "lists and objects nest deeper than 64 levels");
        EXPECT_TRUE(out.is_null());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, JsonNesting,
    ::testing::Values(Nesting{"lists at the limit", nestedLists(sw::kMaxJsonDepth), true},
                      Nesting{"lists one past it", nestedLists(sw::kMaxJsonDepth + 1), false},
                      Nesting{"objects at the limit", nestedObjects(sw::kMaxJsonDepth), true},
                      Nesting{"objects one past it", nestedObjects(sw::kMaxJsonDepth + 1), false},
                      // Depth counts what is open at once: each closing bracket gives a level back.
                      Nesting{"two deep lists side by side",
                              sideBySide(nestedLists(sw::kMaxJsonDepth - 1)), true}));

TEST(JsonText, ReadsWhatTheLibraryReads) {
    // Every kind of value, in order, with keys and escapes, as the library itself parses it.
    const std::string text =
        R"({"b": [true, false, null], "a": {"n": -3, "u": 18446744073709551615, "f": 2.5e-3, "s": "t\u00e9\n"},)"
        R"( "e": [], "o": {}})";
    json out;
    std::string error;
    ASSERT_TRUE(sw::parseJsonText(text, out, error)) << error;
    EXPECT_EQ(out, json::parse(text));
    // Equality takes 1 and 1.0 as the same number; the dumped text tells them apart.
    EXPECT_EQ(out.dump(), json::parse(text).dump());
}

TEST(JsonText, ABrokenFileLeavesNothingHalfRead) {
    // Starts out filled, so that a null afterwards shows the old content was dropped too.
    json out = {{"kept", 1}};
    std::string error;
    EXPECT_FALSE(sw::parseJsonText(R"({"objects": [{"id": "a"}, {"id": )", out, error));
    EXPECT_TRUE(out.is_null());
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
