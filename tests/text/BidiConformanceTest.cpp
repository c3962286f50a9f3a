// Conformance of the bidirectional ordering with Unicode's own tests, read
// from the installed Unicode character database (Debian's unicode-data):
// BidiTest.txt (sequences of bidirectional types, each in every paragraph
// direction its line names) and BidiCharacterTest.txt (code points with
// brackets, isolates and embeddings). Each line goes the way the layouts take
// it: one paragraph (its resolved direction), one line (levels after rule
// L1), cut into runs of one level that are put in display order (rule L2)
// and read back character by character, right-to-left runs backwards.

#include "text/richtext/BidiParagraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvia {
namespace {

const char* const kUnicodeData = "/usr/share/unicode/";

struct Expectation
{
    std::vector<int> levels;   // -1: no level (removed by rule X9)
    std::vector<int32_t> order;
};

std::vector<int> ParseLevels(const std::string& text)
{
    std::vector<int> levels;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        levels.push_back(token == "x" ? -1 : std::stoi(token));
    return levels;
}

std::vector<int32_t> ParseOrder(const std::string& text)
{
    std::vector<int32_t> order;
    std::istringstream in(text);
    int32_t index = 0;
    while (in >> index)
        order.push_back(index);
    return order;
}

// The buffers one paragraph's check fills, kept from one paragraph to the
// next: the files hold some 500,000 paragraphs, and under the address
// sanitizer each allocation costs far more than the ordering it holds.
struct CheckBuffers
{
    std::vector<uint8_t> levels;
    std::vector<size_t> runStart;
    std::vector<uint8_t> runLevels;
    std::vector<int32_t> runOrder;
    std::vector<int32_t> order;
};

// The display order the layouts make: runs of one line level, ordered, and
// their characters read left to right. Characters without a level are left out.
void OrderThroughRuns(const std::vector<uint8_t>& lineLevels, const std::vector<int>& expectedLevels,
                      CheckBuffers& buffers)
{
    std::vector<size_t>& runStart = buffers.runStart;
    std::vector<uint8_t>& runLevels = buffers.runLevels;
    runStart.clear();
    runLevels.clear();
    for (size_t i = 0; i < lineLevels.size(); ++i) {
        if (i == 0 || lineLevels[i] != lineLevels[i - 1]) {
            runStart.push_back(i);
            runLevels.push_back(lineLevels[i]);
        }
    }
    runStart.push_back(lineLevels.size());
    std::vector<int32_t>& order = buffers.order;
    order.clear();
    BidiParagraph::VisualOrderOfRuns(runLevels, buffers.runOrder);
    for (const int32_t r : buffers.runOrder) {
        const size_t begin = runStart[static_cast<size_t>(r)];
        const size_t end = runStart[static_cast<size_t>(r) + 1];
        for (size_t k = 0; k < end - begin; ++k) {
            const size_t i = (runLevels[static_cast<size_t>(r)] & 1) ? end - 1 - k : begin + k;
            if (expectedLevels[i] >= 0)
                order.push_back(static_cast<int32_t>(i));
        }
    }
}

// Compares one paragraph with what the test file expects; returns a
// description of the difference, empty when it conforms.
std::string Check(const std::u32string& text, BidiParagraph::Direction direction, int expectedParagraphLevel,
                  const Expectation& expected, CheckBuffers& buffers)
{
    const BidiParagraph paragraph(text.data(), text.size(), direction);
    if (expected.levels.size() != text.size())
        return "the line's levels do not match its characters";
    const bool paragraphLevelDiffers =
        expectedParagraphLevel >= 0 && paragraph.BaseLevel() != expectedParagraphLevel;
    std::vector<uint8_t>& levels = buffers.levels;
    paragraph.LineLevels(0, text.size(), levels);
    bool levelsDiffer = false;
    for (size_t i = 0; i < text.size() && !levelsDiffer; ++i)
        levelsDiffer = expected.levels[i] >= 0 && levels[i] != expected.levels[i];
    OrderThroughRuns(levels, expected.levels, buffers);
    const bool orderDiffers = buffers.order != expected.order;
    if (!paragraphLevelDiffers && !levelsDiffer && !orderDiffers)
        return {};
    std::ostringstream out;
    if (paragraphLevelDiffers)
        out << "paragraph level " << int(paragraph.BaseLevel()) << " ";
    if (levelsDiffer) {
        out << "levels";
        for (size_t k = 0; k < text.size(); ++k)
            out << ' ' << (expected.levels[k] < 0 ? std::string("x") : std::to_string(levels[k]));
        out << ' ';
    }
    if (orderDiffers) {
        out << "order";
        for (const int32_t index : buffers.order)
            out << ' ' << index;
    }
    return out.str();
}

class Failures
{
public:
    void Add(const std::string& where, const std::string& what)
    {
        if (++m_count <= 20)
            ADD_FAILURE() << where << ": " << what;
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

bool OpenData(std::ifstream& file, const std::string& name)
{
    file.open(std::string(kUnicodeData) + name);
    return file.is_open();
}

// One character of each bidirectional type, none of them a paired bracket.
const std::map<std::string, char32_t>& RepresentativeCharacters()
{
    static const std::map<std::string, char32_t> kCharacters = {
        {"L", U'a'},        {"R", 0x05D0},      {"AL", 0x0627},     {"EN", U'1'},       {"ES", U'+'},
        {"ET", U'%'},       {"AN", 0x0661},     {"CS", U','},       {"NSM", 0x0300},    {"BN", 0x00AD},
        {"B", 0x2029},      {"S", U'\t'},       {"WS", U' '},       {"ON", U'!'},       {"LRE", 0x202A},
        {"RLE", 0x202B},    {"PDF", 0x202C},    {"LRO", 0x202D},    {"RLO", 0x202E},    {"LRI", 0x2066},
        {"RLI", 0x2067},    {"FSI", 0x2068},    {"PDI", 0x2069},
    };
    return kCharacters;
}

TEST(BidiConformance, EveryLineOfBidiTest)
{
    std::ifstream file;
    if (!OpenData(file, "BidiTest.txt"))
        FAIL() << kUnicodeData << "BidiTest.txt is not installed (Debian package unicode-data)";
    Expectation expected;
    CheckBuffers buffers;
    Failures failures;
    int lines = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("@Levels:", 0) == 0) {
            expected.levels = ParseLevels(line.substr(8));
            continue;
        }
        if (line.rfind("@Reorder:", 0) == 0) {
            expected.order = ParseOrder(line.substr(9));
            continue;
        }
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos)
            continue;
        std::u32string text;
        std::istringstream types(line.substr(0, semicolon));
        std::string type;
        while (types >> type)
            text.push_back(RepresentativeCharacters().at(type));
        const int directions = std::stoi(line.substr(semicolon + 1));
        const struct
        {
            int bit;
            BidiParagraph::Direction direction;
        } kDirections[] = {{1, BidiParagraph::Direction::FirstStrong},
                           {2, BidiParagraph::Direction::LeftToRight},
                           {4, BidiParagraph::Direction::RightToLeft}};
        for (const auto& d : kDirections) {
            if (!(directions & d.bit))
                continue;
            ++lines;
            const std::string difference = Check(text, d.direction, -1, expected, buffers);
            if (!difference.empty())
                failures.Add("BidiTest.txt line " + std::to_string(lineNumber) + " direction bit "
                                 + std::to_string(d.bit),
                             difference);
        }
    }
    EXPECT_GT(lines, 0) << "no test lines read";
    EXPECT_EQ(failures.Count(), 0) << "of " << lines << " paragraphs";
}

TEST(BidiConformance, EveryLineOfBidiCharacterTest)
{
    std::ifstream file;
    if (!OpenData(file, "BidiCharacterTest.txt"))
        FAIL() << kUnicodeData << "BidiCharacterTest.txt is not installed (Debian package unicode-data)";
    CheckBuffers buffers;
    Failures failures;
    int lines = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        std::string field;
        while (std::getline(in, field, ';'))
            fields.push_back(field);
        if (fields.size() < 5)
            continue;
        std::u32string text;
        std::istringstream codes(fields[0]);
        std::string code;
        while (codes >> code)
            text.push_back(static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        const int direction = std::stoi(fields[1]);
        const BidiParagraph::Direction directions[] = {BidiParagraph::Direction::LeftToRight,
                                                      BidiParagraph::Direction::RightToLeft,
                                                      BidiParagraph::Direction::FirstStrong};
        const Expectation expected{ParseLevels(fields[3]), ParseOrder(fields[4])};
        ++lines;
        const std::string difference =
            Check(text, directions[direction], std::stoi(fields[2]), expected, buffers);
        if (!difference.empty())
            failures.Add("BidiCharacterTest.txt line " + std::to_string(lineNumber), difference);
    }
    EXPECT_GT(lines, 0) << "no test lines read";
    EXPECT_EQ(failures.Count(), 0) << "of " << lines << " lines";
}

} // namespace
} // namespace orvia
