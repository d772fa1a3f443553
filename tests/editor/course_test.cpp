/*
 * Checks how a course is written as JSON text and as a pasteable share code, and how the editing
 * helpers snap, clamp, create and copy elements. The round-trip tests encode a course, decode it
 * and compare the result with the original. The refusal tests hand the decoder one bad input at a
 * time with an output course that is already filled, then expect a message naming the fault and an
 * output that has not changed. Element kinds are judged by a predicate passed to the decoder, so
 * these tests choose for themselves which kinds exist.
 */
#include "editor/course.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/course_world.h"

using namespace stepwise;

namespace {

bool known(const std::string& kind) { return kind == "UpArrow" || kind == "Exit" || kind == "Saw"; }

// The coordinates are whole hundredths and exact in binary, such as 0.25 and 1.75, so both written
// forms can return them bit for bit and the tests may compare with plain equality.
Course sample() {
    Course c;
    c.elements = {{"Exit", 6, -3.5f}, {"UpArrow", -2.5f, -3.5f}, {"Saw", 0.25f, 1.75f}};
    c.snap = false;
    c.cleared = true;
    c.solution = {312, {{0, 1.5f, 2, true, false}, {4, 1.5f, 2, false, true}}};
    return c;
}

TEST(CourseFile, RoundTripsEveryField) {
    const Course c = sample();
    Course back;
    std::string error;
    ASSERT_TRUE(courseFromText(courseToText(c), known, back, error)) << error;
    EXPECT_EQ(back, c);
    // An uncleared course stores no solution, and reads back without one.
    Course open = c;
    open.cleared = false;
    // The run has to be emptied along with the flag, or the equality below would compare against
    // data the text does not hold. back still carries the run from the first read, so this also
    // shows that a read replaces the whole course.
    open.solution = {};
    ASSERT_TRUE(courseFromText(courseToText(open), known, back, error)) << error;
    EXPECT_EQ(back, open);
}

TEST(CourseFile, ABrokenFileIsRefusedWholeWithTheFieldNamed) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Each row pairs an input with a fragment of the expected message, so the wording around the
    // fragment may change freely. A row should hold a single fault, otherwise the order of the
    // reader's checks decides which message appears.
    const Case cases[] = {
        {"{\"version\": 1, \"elements\": [", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {R"({"version": 9, "elements": []})", "version 9"},
        {R"({"elements": []})", "'version'"},
        {R"({"version": 1, "elements": [], "colour": 3})", "unknown key 'colour'"},
        {R"({"version": 1})", "'elements'"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "x": 1, "y": -3}, {"kind": "Rocket", "x": 0, "y": 0}]})",
         "elements[1]: no element 'Rocket'"},
        {R"({"version": 1, "elements": [{"kind": "../../etc", "x": 0, "y": 0}]})", "no element"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "x": 40, "y": 0}]})", "outside the course"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "x": "1", "y": 0}]})", "'x' must be a number"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "y": 0}]})", "'x' must be a number"},
        {R"({"version": 1, "elements": [], "cleared": true})", "'solution'"},
        {R"({"version": 1, "elements": [], "snap": 1})", "'snap'"},
    };
    for (const Case& c : cases) {
        // The output starts as a full course because a default one could hide a reader that clears
        // or half-fills it before failing.
        Course out = sample();
        std::string error;
        EXPECT_FALSE(courseFromText(c.text, known, out, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " said: " << error;
        EXPECT_EQ(out, sample()) << "nothing half-loaded: " << c.text;
    }
    std::string many = R"({"version": 1, "elements": [)";
    // The loop runs from 0 to 80 inclusive and so writes 81 elements, each valid alone, leaving
    // the count as the only fault. The first one gets no comma in front, which keeps the JSON well
    // formed.
    for (int i = 0; i <= 80; ++i) many += std::string(i ? "," : "") + R"({"kind": "Exit", "x": 0, "y": 0})";
    Course out;
    std::string error;
    EXPECT_FALSE(courseFromText(many + "]}", known, out, error));
    EXPECT_NE(error.find("too many"), std::string::npos);
}

// Files that once ended the game at every start of the editor: each is refused with a line
// naming what is wrong, and nothing of it is loaded.
TEST(CourseFile, NumbersBeyondRangeDeepNestingAndWrongTypesAreRefusedNeverThrown) {
    // Wraps one input step in an otherwise valid cleared course, so that the step is the only
    // thing that can be refused. The course is marked cleared because that is the state in which a
    // solution is required.
    auto cleared = [](const std::string& step) {
        return R"({"version": 1, "elements": [], "cleared": true, "solution": {"frames": 10, "input": [)" + step +
               "]}}";
    };
    // A solution nested 150,000 lists deep: 300 KB, under the read limit.
    const std::string deep = R"({"version": 1, "elements": [], "cleared": true, "solution": )" +
                             std::string(150000, '[') + std::string(150000, ']') + "}";
    struct Case {
        // An owning string, since several rows are built at run time and a pointer into such a
        // temporary would dangle.
        std::string text;
        const char* says;
    };
    // The sizes are picked by type: 1e999 exceeds a double, 7.7e97 and -3.5e38 fit a double but
    // not a float, and 1e20 exceeds a 64-bit integer. Converting such a value without a range
    // check is undefined behaviour in C++, so the check has to come before the cast. The version
    // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 if narrowed
    // to a signed type.
    const Case cases[] = {
        {R"({"version":1,"elements":[{"kind":"Exit","x":1e999,"y":0}]})", "a number is out of range"},
        {deep, "nest deeper than"},
        {cleared(R"({"frame": 0, "x": 7.7e97, "y": 0, "down": true})"),
         "solution.input[0]: 'x' must be a number from -1000000"},
        {cleared(R"({"frame": 0, "x": 0, "y": -3.5e38})"), "solution.input[0]: 'y' must be a number from"},
        {cleared(R"({"frame": 1e20, "x": 0, "y": 0})"), "'frame' must be a whole number from 0"},
        {cleared(R"({"frame": -1, "x": 0, "y": 0})"), "'frame' must be a whole number from 0"},
        {cleared(R"({"frame": 0, "x": 0, "y": 0, "down": 1})"), "'down' must be true or false"},
        {cleared(R"({"frame": 0, "x": 0, "y": 0, "held": true})"), "solution.input[0]: unknown key 'held'"},
        {cleared(R"(7)"), "solution.input[0]: a step must be an object"},
        {R"({"version": 1, "elements": [], "cleared": true, "solution": {"frames": 1e300, "input": []}})",
         "solution: 'frames' must be a whole number"},
        {R"({"version": 18446744073709551615, "elements": []})", "is not one this game reads"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "x": 1e300, "y": 0}]})", "elements[0]: 'x' must be"},
        {R"({"version": 1, "elements": [{"kind": "Exit", "x": 0, "y": 0, "z": 1}]})", "unknown key 'z'"},
    };
    for (const Case& c : cases) {
        Course out = sample();
        std::string error;
        // The text is cut to 200 characters because the nested row alone is over 300,000
        // characters long and would flood a failure message.
        EXPECT_FALSE(courseFromText(c.text, known, out, error)) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text.substr(0, 200) << " said: " << error;
        EXPECT_EQ(out, sample());
    }
}

// What is written always reads back: a run holding a value the file cannot keep is left out,
// and the course is kept uncleared rather than lost at the next start.
TEST(CourseFile, ARunThatCannotBeReadBackIsNotWrittenButTheCourseIs) {
    // JSON has no notation for infinity or NaN. 3e38 is a finite float, but it lies beyond the
    // limit of one million that the reader puts on step coordinates, so the writer has to apply
    // the reader's range and not just test for finiteness.
    for (const float bad : {std::numeric_limits<float>::infinity(), std::nanf(""), 3e38f}) {
        Course c = sample();
        // Only the second step is spoilt, yet the whole run is expected to go: a run with one step
        // missing would no longer be the run that cleared the course.
        c.solution.input[1].y = bad;
        Course back;
        std::string error;
        ASSERT_TRUE(courseFromText(courseToText(c), known, back, error)) << bad << ": " << error;
        EXPECT_EQ(back.elements, c.elements);
        EXPECT_FALSE(back.cleared);
        EXPECT_EQ(back.solution, Solution{});
    }
    // Values at the edge must still survive. -1e6 is exactly the lower limit, which is therefore
    // inclusive, and 1 << 30 is frame 1073741824.
    Course edge = sample();
    edge.solution.input[0].x = -1e6f;
    edge.solution.input[0].frame = 1 << 30;
    Course back;
    std::string error;
    ASSERT_TRUE(courseFromText(courseToText(edge), known, back, error)) << error;
    EXPECT_EQ(back, edge);
}

TEST(ShareCode, RoundTripsTheElementsToTheHundredthAndToleratesPastedSpaces) {
    const Course c = sample();
    const std::string code = encodeShareCode(c);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(code.rfind("SW2:", 0), 0u) << code;
    Course back;
    std::string error;
    ASSERT_TRUE(decodeShareCode(code, known, back, error)) << error << " in " << code;
    // Blanks in front, a line break after the tenth character and blanks at the end imitate a code
    // that a chat or mail program has wrapped.
    ASSERT_TRUE(decodeShareCode("  " + code.substr(0, 10) + "\n" + code.substr(10) + " \n", known, back, error))
        << error;
    EXPECT_EQ(back.elements, c.elements);
    EXPECT_FALSE(back.cleared) << "an imported course has to be cleared again before it is published";
    // A course without elements still has to give a code that decodes, so an empty element list is
    // valid and not damage.
    Course empty;
    ASSERT_TRUE(decodeShareCode(encodeShareCode(empty), known, back, error)) << error;
    EXPECT_TRUE(back.elements.empty());
}

TEST(ShareCode, RefusesCodesThatDoNotDecodeOrNameUnknownElementsAndLoadsNothingOfThem) {
    const std::string good = encodeShareCode(sample());
    // A code with a right check sum around a body the encoder would never write.
    auto signedCode = [](const std::string& body) {
        // This is the 32-bit FNV-1a hash, and it must match the encoder's sum exactly. Without a
        // right sum every handmade body would be refused as damaged before the check under test is
        // reached. The unsigned char matters: a negative char would be sign-extended and change
        // the upper bits in the xor.
        std::uint32_t h = 2166136261u;
        for (unsigned char ch : body) {
            h ^= ch;
            h *= 16777619u;
        }
        // Eight hex digits and the terminating zero. The %08x format pads with zeros, so the sum
        // has a fixed width and can be cut off the end of a code.
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", h);
        return body + buf;
    };
    std::string damaged = good;
    // Swaps one character for a different one whatever it was: '1' becomes '2', anything else
    // becomes '1'. Index 6 lies behind the four characters of "SW2:", so the version is still
    // readable and only the sum is wrong.
    damaged[6] = damaged[6] == '1' ? '2' : '1';
    struct Case {
        std::string code;
        const char* says;
    };
    // Coordinates in a code are hundredths, so 9000 means 90 units and is well formed but outside
    // the course, while the eight digits of 12345678 are refused as damage before any range is
    // considered.
    const Case cases[] = {
        {"", "no code"},
        {"hello there", "not a course code"},
        {"SW1", "not a course code"},
        {signedCode("SW7:Exit,600,-350:"), "another version"},
        {damaged, "damaged"},
        {good.substr(0, good.size() - 1), "damaged"},
        {signedCode("SW1:Exit,600,-350;Rocket,0,0:"), "does not have: 'Rocket'"},
        {signedCode("SW1:Exit,600:"), "damaged"},
        {signedCode("SW1:Exit,9000,0:"), "outside the course"},
        {signedCode("SW1:Exit,12345678,0:"), "damaged"},
        {std::string(9000, 'S'), "too long"},
    };
    for (const Case& c : cases) {
        Course out = sample();
        std::string error;
        EXPECT_FALSE(decodeShareCode(c.code, known, out, error)) << c.code;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.code << " said: " << error;
        EXPECT_EQ(out, sample());
    }
}

// 1.26 is 2.52 half units, which rounds to 3 and gives 1.5; -3.74 is -7.48 half units, which
// rounds to -7 and gives -3.5. NaN needs its own handling in the clamp, because comparisons with
// it are false and a plain min and max could let it through.
TEST(CourseArea, SnapsToHalfUnitsAndKeepsElementsInside) {
    EXPECT_FLOAT_EQ(snapToGrid(1.26f), 1.5f);
    EXPECT_FLOAT_EQ(snapToGrid(-3.74f), -3.5f);
    EXPECT_FLOAT_EQ(clampX(100), course_area::kMaxX);
    EXPECT_FLOAT_EQ(clampY(-100), course_area::kMinY);
    EXPECT_FLOAT_EQ(clampX(std::nanf("")), 0);
    for (const std::string& kind : courseKinds()) EXPECT_TRUE(plainKind(kind)) << kind;
    EXPECT_FALSE(knownCourseKind("../Effects/Win"));
}

}  // namespace

namespace {

bool anyKind(const std::string& kind) {
    return kind == "UpArrow" || kind == "Exit" || kind == "Saw" || kind == "PortalIn" || kind == "PortalOut" ||
           kind == "MovingPlatform" || kind == "Boulder";
}

// Uses each optional part near its limit: 345 is the last step before a full turn, 2 the highest
// pair and four points the longest path. The name holds spaces, an apostrophe and an exclamation
// mark to exercise the name's encoding in a share code.
Course everything() {
    Course c;
    c.name = "Tom's 2nd try!";
    c.elements = {{"Exit", 6, -3.5f},
                  {"UpArrow", -2.5f, -3.5f, 45},
                  {"Saw", 0.25f, 1.75f, 345},
                  {"PortalIn", -4, 0, 0, {}, 2},
                  {"PortalOut", 4, 1, 90, {}, 2},
                  {"MovingPlatform", 0, 0, 0, {{0, 0}, {3, 0}, {3, 2.5f}, {-1.25f, 2.5f}}},
                  {"Boulder", 2, 3, 0, {{0.5f, -3.5f}}}};
    return c;
}

TEST(TurnStep, AnglesSnapToTheNearestFifteenDegreesWithinOneTurn) {
    struct Case {
        float degrees;
        int snapped;
    };
    // The switch between steps lies halfway, at 7.5. 352 is 23.47 steps and rounds down to 345,
    // while 353 is 23.53 steps and rounds up to 360, which has to wrap to 0. Negative input wraps
    // upwards: -370 rounds to -375, which is 345 after two added turns.
    const Case cases[] = {{0, 0},     {7.4f, 0},    {7.6f, 15},  {15, 15},   {-15, 345}, {-7.6f, 345},
                          {352, 345}, {353, 0},     {360, 0},    {375, 15},  {-370, 345}, {720.1f, 0},
                          {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(snapAngle(c.degrees), c.snapped) << c.degrees;
}

TEST(CourseFile, AnglesPathsPairsAndTheNameRoundTripAndAFirstVersionFileStillReads) {
    const Course c = everything();
    Course back;
    std::string error;
    ASSERT_TRUE(courseFromText(courseToText(c), anyKind, back, error)) << error;
    EXPECT_EQ(back, c);
    ASSERT_TRUE(courseFromText(R"({"version": 1, "snap": false, "elements": [{"kind": "Exit", "x": 6, "y": -3.5}]})",
                               anyKind, back, error))
        << error;
    // back held a full course before this read, so the match also shows that angle, path, pair and
    // name return to their defaults when the file leaves them out.
    EXPECT_EQ(back.elements, (std::vector<PlacedElement>{{"Exit", 6, -3.5f}}));
    EXPECT_EQ(back.name, "My course");
}

TEST(CourseFile, AShapeAnElementCannotHaveIsRefusedWithTheElementNamed) {
    const char* head = R"({"version": 2, "elements": [)";
    struct Case {
        const char* element;
        const char* says;
    };
    // The path rule depends on the kind: a Saw takes none, a Boulder exactly one point and a
    // MovingPlatform two to four. A portal's pair must be 0, 1 or 2, and other kinds may not name
    // one.
    const Case cases[] = {
        {R"({"kind": "Saw", "x": 0, "y": 0, "angle": 20})", "elements[0]: the angle must be a multiple of 15"},
        {R"({"kind": "Saw", "x": 0, "y": 0, "angle": 360})", "multiple of 15"},
        {R"({"kind": "Saw", "x": 0, "y": 0, "angle": 1.5})", "'angle' must be a whole number"},
        {R"({"kind": "Saw", "x": 0, "y": 0, "path": [[1, 1]]})", "has no path"},
        {R"({"kind": "MovingPlatform", "x": 0, "y": 0, "path": [[1, 1]]})", "2 to 4 points"},
        {R"({"kind": "MovingPlatform", "x": 0, "y": 0, "path": [[1, 1], [2, 2], [3, 3], [1, 2], [0, 0]]})",
         "list of points"},
        {R"({"kind": "MovingPlatform", "x": 0, "y": 0, "path": [[1, 1], [99, 2]]})", "outside the course"},
        {R"({"kind": "MovingPlatform", "x": 0, "y": 0, "path": [[1, 1], [2]]})", "[x, y]"},
        {R"({"kind": "Boulder", "x": 0, "y": 0})", "1 points"},
        {R"({"kind": "PortalIn", "x": 0, "y": 0, "pair": 3})", "the pair must be 0, 1 or 2"},
        {R"({"kind": "Saw", "x": 0, "y": 0, "pair": 1})", "only portals"},
        {R"({"kind": "Saw", "x": 0, "y": 0, "spin": 1})", "unknown key 'spin'"},
    };
    for (const Case& c : cases) {
        Course out = everything();
        std::string error;
        EXPECT_FALSE(courseFromText(std::string(head) + c.element + "]}", anyKind, out, error)) << c.element;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.element << " said: " << error;
        EXPECT_EQ(out, everything());
    }
    Course out;
    std::string error;
    // A missing name falls back to the default, as the first-version file showed, but a name that
    // is present and empty is refused.
    EXPECT_FALSE(courseFromText(R"({"version": 2, "name": "", "elements": []})", anyKind, out, error));
    EXPECT_NE(error.find("'name'"), std::string::npos) << error;
}

TEST(ShareCode, TheSecondVersionCarriesAnglesPathsPairsAndTheName) {
    const Course c = everything();
    const std::string code = encodeShareCode(c);
    // Spaces in the name are written as underscores. Blanks inside a pasted code are ignored on
    // decoding, so a real space could not be told from a wrapped line.
    EXPECT_EQ(code.rfind("SW2:Tom's_2nd_try!:", 0), 0u) << code;
    Course back;
    std::string error;
    ASSERT_TRUE(decodeShareCode(code, anyKind, back, error)) << error << " in " << code;
    EXPECT_EQ(back.elements, c.elements);
    EXPECT_EQ(back.name, c.name);
}

// A code made by the first version of the game, before angles, paths, pairs and names.
TEST(ShareCode, FirstVersionCodesImportExactlyAsBefore) {
    const std::string v1 = "SW1:Exit,600,-350;UpArrow,-250,-350;PortalIn,-400,0;PortalIn,100,0;PortalOut,400,100:";
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : v1) h = (h ^ ch) * 16777619u;
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", h);
    Course back;
    std::string error;
    ASSERT_TRUE(decodeShareCode(v1 + sum, anyKind, back, error)) << error;
    const std::vector<PlacedElement> expected = {
        {"Exit", 6, -3.5f}, {"UpArrow", -2.5f, -3.5f}, {"PortalIn", -4, 0}, {"PortalIn", 1, 0}, {"PortalOut", 4, 1}};
    EXPECT_EQ(back.elements, expected) << "no angle, no path, every portal of the first pair";
    // Extras belong to the second version only: a first-version code with one is damaged.
    const std::string extra = "SW1:Exit,600,-350,a15:";
    // The hash has to restart from its initial value, since h still holds the sum of the previous
    // code.
    h = 2166136261u;
    for (unsigned char ch : extra) h = (h ^ ch) * 16777619u;
    std::snprintf(sum, sizeof sum, "%08x", h);
    EXPECT_FALSE(decodeShareCode(extra + sum, anyKind, back, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(ShareCode, SecondVersionCodesThatCannotBeAreRefusedWhole) {
    auto signedCode = [](const std::string& body) {
        std::uint32_t h = 2166136261u;
        for (unsigned char ch : body) h = (h ^ ch) * 16777619u;
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", h);
        return body + buf;
    };
    struct Case {
        std::string code;
        const char* says;
    };
    // Behind the coordinates, a gives the angle, p the pair and each w one path point as x/y in
    // hundredths. An unknown letter or a repeated angle counts as damage, whereas a readable value
    // that breaks a course rule gets that rule's own message. The first row has no name field at
    // all; the second has an empty one.
    const Case cases[] = {
        {signedCode("SW2:Exit,600,-350:"), "no course name"},
        {signedCode("SW2::Exit,600,-350:"), "course name"},
        {signedCode("SW2:a/b:Exit,600,-350:"), "course name"},
        {signedCode("SW2:X:Exit,600,-350,a20:"), "multiple of 15"},
        {signedCode("SW2:X:Exit,600,-350,q1:"), "damaged"},
        {signedCode("SW2:X:Exit,600,-350,a15,a30:"), "damaged"},
        {signedCode("SW2:X:PortalIn,0,0,p5:"), "pair"},
        {signedCode("SW2:X:MovingPlatform,0,0,w100/0:"), "2 to 4 points"},
        {signedCode("SW2:X:MovingPlatform,0,0,w100/0,w9000/0:"), "outside the course"},
        {signedCode("SW2:X:MovingPlatform,0,0,w100:"), "damaged"},
        {signedCode("SW3:X:Exit,600,-350:"), "another version"},
    };
    for (const Case& c : cases) {
        Course out = everything();
        std::string error;
        EXPECT_FALSE(decodeShareCode(c.code, anyKind, out, error)) << c.code;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.code << " said: " << error;
        EXPECT_EQ(out, everything());
    }
}

TEST(CourseEdits, NewElementsStartWithTheirPathAndCopiesLandBesideWhatTheyCopy) {
    // The path reaches 2.5 units to each side of the element. For the platform at 6 the right end
    // would be 8.5 and is pulled back to 7, so the path may come out shorter and no longer
    // centred.
    EXPECT_EQ(newElement("MovingPlatform", 1, 0).path, (std::vector<CoursePoint>{{-1.5f, 0}, {3.5f, 0}}));
    EXPECT_EQ(newElement("MovingPlatform", 6, 0).path, (std::vector<CoursePoint>{{3.5f, 0}, {7, 0}})) << "inside";
    EXPECT_EQ(newElement("Boulder", 2, 3).path, (std::vector<CoursePoint>{{0.5f, -3.5f}}));
    EXPECT_TRUE(newElement("Saw", 2, 3).path.empty());
    struct Case {
        std::vector<PlacedElement> from;
        int times;
        CoursePoint by;
    };
    // One copy step is a single unit to the right, and times multiplies it. If any element or path
    // point would leave the course, the step goes left instead (6.5 + 1 is past 7), and if neither
    // side fits, as with elements at -7 and 7, it goes up. The whole group shares one offset, so
    // its arrangement is kept.
    const Case cases[] = {
        {{{"Saw", 0, 0}, {"Exit", 2, 1}}, 1, {1, 0}},
        {{{"Saw", 0, 0}, {"Exit", 6.5f, 1}}, 1, {-1, 0}},
        {{{"Saw", 0, 0}, {"Exit", 2, 1}}, 3, {3, 0}},
        {{{"Saw", -7, 0}, {"Exit", 7, 1}}, 1, {0, 1}},
        {{{"MovingPlatform", 0, 0, 0, {{0, 0}, {6.5f, 0}}}}, 1, {-1, 0}},
    };
    for (const Case& c : cases) {
        const auto copies = shiftedCopies(c.from, c.times);
        // The loop indexes both lists with the same i, so a difference in size has to stop the
        // test here.
        ASSERT_EQ(copies.size(), c.from.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_FLOAT_EQ(copies[i].x, c.from[i].x + c.by.x);
            EXPECT_FLOAT_EQ(copies[i].y, c.from[i].y + c.by.y);
            for (std::size_t k = 0; k < copies[i].path.size(); ++k)
                EXPECT_FLOAT_EQ(copies[i].path[k].x, c.from[i].path[k].x + c.by.x);
        }
    }
}

}  // namespace
