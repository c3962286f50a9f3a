// The "Text" page's rows of 3D text templates: a row shows its template's
// text with the text's formats (its line break as code 4); what is typed
// there is kept in the template as its pending row paragraph, which the row
// shows again when it is paged back to, while the template keeps its own
// text until Apply; a new collection shows the template's own text again;
// a row of any other entry shows plain text; a row takes its template's
// input language.

#include "objects2d/data/UpdateEntry.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/richtext/RichTextPara.h"
#include "ui/texttools/WideRichEdit.h"
#include "xmltemplates/update/TemplateUpdateDiag.h"

#include "support/WidgetApplication.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using orvia::xmltemplates::CTemplateUpdateDiag;
using orvia::xmltemplates::CUpdateAdjustingDiag;

// The text page over templates of its own, as the canvas view would list
// them: six 3D templates and, on the second page, a 2D field (no template).
class TextRowsPage : public CTemplateUpdateDiag
{
public:
    explicit TextRowsPage(std::vector<CNode*> nodes) : CTemplateUpdateDiag(nullptr), m_nodes(std::move(nodes)) {}
    void CollectEntries() override
    {
        ClearEntries();
        int number = 1;
        for (CNode* node : m_nodes) {
            AppendEntry(static_cast<C3DTemplate*>(node->GetPrimitive())->GetUntrimmedText(), node->GetNodeName(),
                        QString::number(number++), new UpdateEntry(node));
        }
        AppendEntry(QStringLiteral("Field text"), QStringLiteral("Field"), QString::number(number), nullptr);
        ShowEntries();
    }
    void ApplyUpdates() override {}

private:
    std::vector<CNode*> m_nodes;
};

class TemplateUpdateTextRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::LogFontA bold;
        bold.lfHeight = -48;
        bold.lfWeight = 700;
        std::strcpy(bold.lfFaceName, "DejaVu Sans");
        for (int i = 1; i <= 6; ++i) {
            auto* textTemplate = new C3DTemplate;
            auto* node = new CNode(textTemplate, &m_scene, true);
            node->SetName(QStringLiteral("Line %1").arg(i));
            ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
            textTemplate->ReplaceText(i == 1 ? QStringLiteral("Headline\rsecond line") : QStringLiteral("Text %1").arg(i));
            if (i == 1)
                textTemplate->ApplyDefaultFont(bold);
            m_templates.push_back(textTemplate);
            m_nodes.push_back(node);
        }
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }

    static bool ShownBold(const orvia::ui::CWideRichEdit& box)
    {
        return (box.GetCharFormat(0).dwEffects & orvia::kCfeBold) != 0;
    }
    static void Key(QWidget* target, int key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    CSceneGraph m_scene{false};
    std::vector<C3DTemplate*> m_templates;
    std::vector<CNode*> m_nodes;
};

TEST_F(TemplateUpdateTextRows, AnEditedRowPagedAwayAndBackShowsItsPendingParagraph)
{
    QWidget host;
    TextRowsPage page(m_nodes);
    page.CreatePage(&host);
    page.setGeometry(0, 0, 400, 600);
    page.show();
    host.resize(420, 640);
    host.show();
    page.CollectEntries();
    C3DTemplate& headline = *m_templates.front();

    // The template's own text, its formats and its line break as code 4.
    orvia::ui::CWideRichEdit* first = page.ValueBox(0);
    EXPECT_EQ(first->GetWindowTextW(), QStringLiteral("Headline\x04second line"));
    EXPECT_TRUE(ShownBold(*first)) << "the row shows the template's bold text";
    EXPECT_FALSE(ShownBold(*page.ValueBox(1)));
    EXPECT_EQ(page.EditedValues().at(0), QStringLiteral("Headline\x04second line"));

    // Typed over: the template keeps the typed paragraph, not yet its text.
    page.FocusRow(0);
    for (const QChar c : QStringLiteral("Flash"))
        Key(first, c.toUpper().unicode(), QString(c));
    ASSERT_NE(headline.GetPendingPara(), nullptr);
    EXPECT_EQ(headline.GetPendingPara()->GetText(), QStringLiteral("Flash"));
    EXPECT_EQ(headline.GetUntrimmedText(), QStringLiteral("Headline\rsecond line"));
    EXPECT_EQ(page.EditedValues().at(0), QStringLiteral("Flash"));

    // The next page: the plain field in the first row, not bold.
    Key(first, Qt::Key_PageDown);
    EXPECT_EQ(page.NameLabel(0)->text(), QStringLiteral("Field"));
    EXPECT_EQ(first->GetWindowTextW(), QStringLiteral("Field text"));
    EXPECT_FALSE(ShownBold(*first)) << "the template's formats do not stay in the box";

    // Back: the edited text with the template's formats.
    Key(first, Qt::Key_PageUp);
    EXPECT_EQ(page.NameLabel(0)->text(), QStringLiteral("Line 1"));
    EXPECT_EQ(first->GetWindowTextW(), QStringLiteral("Flash"));
    EXPECT_TRUE(ShownBold(*first));

    // Collected again: the template's own text, the pending one dropped.
    page.CollectEntries();
    EXPECT_EQ(headline.GetPendingPara(), nullptr);
    EXPECT_EQ(first->GetWindowTextW(), QStringLiteral("Headline\x04second line"));
}

// A row of a template typed in another language switches the input to it
// when the row takes the focus.
TEST_F(TemplateUpdateTextRows, ARowTakesTheInputLanguageOfItsTemplate)
{
    constexpr uint32_t kGerman = 0x04070407;
    constexpr uint32_t kEnglish = 0x04090409;
    m_templates[1]->SetDefaultKeyboardLayout(kGerman);
    QWidget host;
    TextRowsPage page(m_nodes);
    page.CreatePage(&host);
    page.setGeometry(0, 0, 400, 600);
    page.show();
    host.resize(420, 640);
    host.show();
    page.CollectEntries();
    const uint32_t before = orvia::SwitchKeyboardLayout(kEnglish, false);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(page.ValueBox(1), &focus);
    EXPECT_EQ(orvia::CurrentKeyboardLayout(), kGerman);
    orvia::SwitchKeyboardLayout(before, false);
}

} // namespace
