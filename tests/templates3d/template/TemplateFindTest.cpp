// The search of a 3D template's text: case, whole words (a start inside a
// word moving to the next boundary, a match ending inside a word refused),
// the range searched, and the soft line breaks of the wrap passed over.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvia::test {
namespace {

class TemplateFind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
        LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        m_template->ApplyDefaultFont(font);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
};

TEST_F(TemplateFind, CaseWholeWordsAndTheRangeDecideTheMatch)
{
    m_template->ReplaceText(QStringLiteral("Catalog cat\rCAT concat"));
    constexpr uint32_t kCase = C3DTemplate::kFindMatchCase;
    constexpr uint32_t kWord = C3DTemplate::kFindWholeWord;
    const struct
    {
        const char* what;
        uint32_t flags;
        int32_t start;
        int32_t end;
        const char* text;
        int32_t found;
    } cases[] = {
        {"any case, anywhere", 0, 0, -1, "cat", 0},
        {"case kept", kCase, 0, -1, "cat", 8},
        {"whole words", kWord, 0, -1, "cat", 8},
        {"whole words, case kept", kWord | kCase, 9, -1, "CAT", 12},
        {"a start inside a word moves past it", kWord, 1, -1, "catalog", -1},
        {"the end of the range", 0, 1, 10, "cat", -1},
        {"an end beyond the text", 0, 13, 999, "cat", 19},
        {"a word across the paragraph end", 0, 0, -1, "cat\rcat", 8},
        {"nothing to find", 0, 0, -1, "", -1},
        {"not there", 0, 0, -1, "dog", -1},
    };
    for (const auto& c : cases) {
        C3DTemplate::FindRecord record;
        record.start = c.start;
        record.end = c.end;
        record.text = QString::fromLatin1(c.text);
        EXPECT_EQ(m_template->FindText(c.flags, record), c.found) << c.what;
        EXPECT_EQ(record.matchStart, c.found) << c.what;
        EXPECT_EQ(record.matchEnd, c.found < 0 ? -1 : c.found + record.text.size()) << c.what;
    }
}

TEST_F(TemplateFind, WordBoundariesAndTheSoftBreaksOfTheWrap)
{
    m_template->ReplaceText(QStringLiteral("go, team\rgo-go"));
    const struct
    {
        const char* text;
        int32_t start;
        int32_t found;
    } words[] = {
        {"go", 0, 0},
        {"o", 0, -1},       // inside a word
        {",", 0, 2},        // a sign is a word of its own
        {"team", 1, 4},     // the start moves to the next boundary
        {"go", 5, 9},       // after the paragraph end
        {"go", 10, 12},     // after a hyphen
    };
    for (const auto& w : words) {
        C3DTemplate::FindRecord record;
        record.start = w.start;
        record.text = QString::fromLatin1(w.text);
        EXPECT_EQ(m_template->FindText(C3DTemplate::kFindWholeWord, record), w.found) << w.text << " from " << w.start;
    }

    // A soft break the wrap put inside a word does not part it.
    CRichTextPara wrapped(*m_template->GetPara());
    wrapped.SetText(QStringLiteral("te") + QChar(CRichTextChar::kSoftLineBreak) + QStringLiteral("am"));
    ASSERT_EQ(m_template->Update(0, C3DTemplate::kUpdateParagraph, 1, &wrapped), 0);
    ASSERT_EQ(m_template->GetPara()->GetCharCount(), 5);
    C3DTemplate::FindRecord record;
    record.text = QStringLiteral("team");
    EXPECT_EQ(m_template->FindText(C3DTemplate::kFindWholeWord, record), 0);
    EXPECT_EQ(record.matchEnd, 5);
}

} // namespace
} // namespace orvia::test
