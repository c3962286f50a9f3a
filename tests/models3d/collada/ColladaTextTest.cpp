// The COLLADA importer's reading of element texts: token splitting with its
// drop flag, number lists over several indented lines, the string helpers
// and the element lookups.

#include "models3d/collada/ColladaText.h"

#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvia::collada;
using Tokens = std::vector<std::string>;

TEST(ColladaText, SplittingKeepsSeparatorsAndDropsOnlyLoneBlanks)
{
    const struct
    {
        const char* what;
        std::string text;
        bool twoSeparators;
        bool drop;
        Tokens tokens;
    } cases[] = {
        {"single spaces", "1 2 3", false, true, {"1 ", "2 ", "3"}},
        {"two spaces, dropped", "1  2 3", false, true, {"1 ", "2 ", "3"}},
        {"two spaces, kept", "1  2 3", false, false, {"1 ", " ", "2 ", "3"}},
        {"two spaces, two separators", "1  2 3", true, true, {"1 ", " 2 ", "3"}},
        {"line feed inside a token", "3\n4 ", false, true, {"3\n4 "}},
        {"line feed splits", "3\n4 ", true, true, {"3\n", "4 "}},
        {"carriage return stays", "1\r\n2", true, true, {"1\r\n", "2"}},
        {"indentation, one separator", "\n  1 2", false, true, {"\n ", "1 ", "2"}},
        {"indentation, two separators", "\n  1 2", true, true, {"  ", "1 ", "2"}},
        {"trailing space, dropped", "1 2 ", false, true, {"1 ", "2 "}},
        {"trailing space, kept", "1 2 ", false, false, {"1 ", "2 ", ""}},
        {"empty, dropped", "", false, true, {}},
        {"empty, kept", "", false, false, {""}},
        {"tab is no separator", "2\t3", false, true, {"2\t3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tokens tokens{"left over"};
        const int count = c.twoSeparators ? SplitString(c.text, tokens, ' ', '\n', c.drop)
                                          : SplitString(c.text, tokens, ' ', c.drop);
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(count, static_cast<int>(c.tokens.size()));
    }
}

// An element of the given text, read by the document reader.
class ElementText
{
public:
    explicit ElementText(const std::string& text)
    {
        const std::string xml = "<e a=\"\xC5\x81\xC3\xB3" "d\xC5\xBA\"><c/><x/><c/>" + text + "</e>";
        EXPECT_EQ(orvia::pel::ParseXmlBytes(xml.data(), xml.size(), &m_document), 0);
        m_element = m_document ? GetChildElement(m_document, "e") : nullptr;
    }
    ~ElementText() { orvia::pel::SafeRelease(m_document); }
    Element* Get() const { return m_element; }

private:
    orvia::pel::CElement* m_document = nullptr;
    Element* m_element = nullptr;
};

TEST(ColladaText, NumberListsReadEveryRunOfWhiteSpaceAsOneSeparator)
{
    const struct
    {
        const char* what;
        std::string text;
        std::vector<float> floats;
        std::vector<int32_t> ints;
    } cases[] = {
        {"two spaces", "1  2 3", {1, 2, 3}, {1, 2, 3}},
        {"indented lines", "\n      0 1 2\n      3 4 5\n    ", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"line feed only", "3\n4", {3, 4}, {3, 4}},
        {"carriage returns and tabs", "2\t3\r\n4", {2, 3, 4}, {2, 3, 4}},
        {"no number", "1.5e2 -0.25 abc", {150.0f, -0.25f, 0.0f}, {1, 0, 0}},
        {"not finite", "1e999 nan 7", {0.0f, 0.0f, 7.0f}, {1, 0, 7}},
        {"decimal commas", "21,5 0,000000 -0,25", {21.5f, 0.0f, -0.25f}, {21, 0, 0}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ElementText element(c.text);
        ASSERT_NE(element.Get(), nullptr);
        EXPECT_EQ(ParseFloatList(element.Get()), c.floats);
        EXPECT_EQ(ParseIntList(element.Get()), c.ints);
    }
    EXPECT_TRUE(ParseFloatList(nullptr).empty());
    const ElementText names("BEZIER\n  LINEAR  STEP ");
    EXPECT_EQ(ParseStringList(names.Get()), (Tokens{"BEZIER", "LINEAR", "STEP"}));
    EXPECT_TRUE(ParseStringList(nullptr).empty());
    EXPECT_EQ(ParseFloat("  2.5x"), 2.5f);
    EXPECT_EQ(ParseInt(" 12abc"), 12);
    EXPECT_EQ(ParseInt("99999999999"), INT32_MAX);
}

TEST(ColladaText, StringHelpersAndLookups)
{
    const struct
    {
        std::string text;
        Tokens pieces;
    } splits[] = {
        {"Brick", {"Brick"}},
        {"Brick%20Wall", {"Brick", "Wall"}},
        {"Wall%20", {"Wall", ""}},
    };
    for (const auto& s : splits) {
        Tokens pieces{"left over"};
        SplitByString(s.text, pieces, "%20");
        EXPECT_EQ(pieces, s.pieces) << s.text;
    }
    std::string text = " a\tb\nc\r d ";
    RemoveWhitespace(text);
    EXPECT_EQ(text, "abc\rd");

    const ElementText element("tail");
    std::vector<Element*> list{nullptr, nullptr};
    EXPECT_TRUE(GetChildElements(element.Get(), "c", list));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(GetChildElements(element.Get(), "none", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(GetChildElements(nullptr, "c", list));
    EXPECT_EQ(GetChildElement(element.Get(), "x"), GetChildElement(element.Get(), "x"));
    EXPECT_EQ(GetChildElement(nullptr, "x"), nullptr);
    // Characters above 255 keep their whole value.
    EXPECT_EQ(GetElementAttribute(element.Get(), "a"), "\xC5\x81\xC3\xB3" "d\xC5\xBA");
    EXPECT_EQ(GetElementAttribute(element.Get(), "missing"), "");
    EXPECT_EQ(GetElementText(element.Get()), "tail");
    EXPECT_EQ(GetElementText(nullptr), "");
    EXPECT_EQ(WideToNarrow(NarrowToWide("\xE2\x82\xAC 5")), "\xE2\x82\xAC 5");
}

} // namespace
