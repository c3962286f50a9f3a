// The RGB font browser and its character editor: the character rows, the
// menu that keeps the 'A', the key, value and ALT fields that follow each
// other, the editor's refusal, and the question before a character the
// font has already is replaced.

#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/fonts/AddModifyRgbCharDialog.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/DisplayRgbFontDialog.h"
#include "document/commands/CommandIds.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "BrowserDocFixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>

namespace ab = orvia::assetbrowser;

namespace {

class RgbFont : public orvia::test::CBrowserDocFixture
{
protected:
    void SetUp() override
    {
        CBrowserDocFixture::SetUp();
        m_document = OpenDocument();
        ASSERT_NE(m_document, nullptr);
        m_document->Fonts().SetProgramFolder(m_env.Folder());
        QImage sample(20, 30, QImage::Format_RGB32);
        sample.fill(Qt::green);
        ASSERT_TRUE(sample.save(m_env.File("rgba.bmp"), "BMP"));
        ASSERT_TRUE(sample.save(m_env.File("b.bmp"), "BMP"));
        ASSERT_TRUE(m_document->Fonts().CreateRGBFont(QStringLiteral("Logo"), QStringLiteral("Alt + 2")));
        m_style = *m_document->Fonts().FindFontStyleByName(QStringLiteral("Logo"));
    }

    std::unique_ptr<ab::CBrowserDoc> m_document;
    orvia::assetdb::FontStyleRecord m_style;
};

TEST_F(RgbFont, TheBrowserListsTheCharactersAndKeepsTheA)
{
    ASSERT_TRUE(m_document->Fonts().SetRGBCharacter('B', m_env.File("b.bmp"), m_style.bitmapFontId, true));
    ab::CDisplayRGBFont browser(m_document.get(), m_style.bitmapFontId);
    browser.SetFontStyle(m_style);
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Font Browser"));
    EXPECT_EQ(browser.NameEdit()->text(), QStringLiteral("Logo"));
    EXPECT_EQ(browser.HotKeyList()->currentText(), QStringLiteral("Alt + 2"));
    ASSERT_EQ(browser.CharacterList()->count(), 2);
    EXPECT_EQ(browser.CharacterOfRow(0), 'A');
    EXPECT_EQ(browser.CharacterOfRow(1), 'B');

    ab::CBrowserPopupMenu onA(QStringLiteral("Update Record Popup"), nullptr);
    browser.PrepareCharacterMenu(0, onA);
    EXPECT_FALSE(onA.Command(orvia::cmd::ID_BROWSER_DELETE_RECORD)->isEnabled()) << "'A' cannot be deleted";
    ab::CBrowserPopupMenu onB(QStringLiteral("Update Record Popup"), nullptr);
    browser.PrepareCharacterMenu(1, onB);
    EXPECT_TRUE(onB.Command(orvia::cmd::ID_BROWSER_DELETE_RECORD)->isEnabled());
    ab::CBrowserPopupMenu onNothing(QStringLiteral("Update Record Popup"), nullptr);
    browser.PrepareCharacterMenu(-1, onNothing);
    EXPECT_FALSE(onNothing.Command(orvia::cmd::ID_BROWSER_DELETE_RECORD)->isEnabled());
    EXPECT_TRUE(onNothing.Command(orvia::cmd::ID_RGB_FONT_ADD_CHAR)->isEnabled());

    EXPECT_TRUE(browser.SelectCharacter(QChar('B')));
    EXPECT_EQ(browser.CharacterList()->currentRow(), 1);
    EXPECT_FALSE(browser.SelectCharacter(QChar('Z')));

    // "Delete this RGB Character ?" unattended answers Cancel: B stays.
    orvia::PromptCollector prompts;
    browser.RunCharacterCommand(orvia::cmd::ID_BROWSER_DELETE_RECORD, 1);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Delete this RGB Character ?"));
    EXPECT_EQ(browser.CharacterList()->count(), 2);
    browser.RunCharacterCommand(orvia::cmd::ID_BROWSER_DELETE_RECORD, 0);
    EXPECT_EQ(prompts.Count(), 1u) << "the 'A' is not even asked about";

    browser.HotKeyList()->setCurrentIndex(0);
    browser.KeywordsEdit()->setText(QStringLiteral("logo gold"));
    browser.accept();
    const orvia::assetdb::FontStyleRecord* saved = m_document->Fonts().FindFontStyleByName(QStringLiteral("Logo"));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->hotKey.isEmpty()) << "\"None\" is stored empty";
    EXPECT_EQ(saved->keywords, QStringLiteral(" logo gold."));
}

TEST_F(RgbFont, TheEditorsFieldsFollowEachOtherAndNeedAKeyAndAPath)
{
    ab::CAddModifyRGBCharDialog editor(nullptr, false);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Add / Modify RGB Character"));
    editor.ValueEdit()->setText(QStringLiteral("65"));
    editor.ValueChanged();
    EXPECT_EQ(editor.KeyEdit()->text(), QStringLiteral("A"));
    editor.KeyEdit()->setText(QStringLiteral("b"));
    editor.KeyChanged();
    EXPECT_EQ(editor.ValueEdit()->text(), QStringLiteral("98"));
    editor.ValueEdit()->clear();
    editor.ValueChanged();
    EXPECT_TRUE(editor.KeyEdit()->text().isEmpty());
    EXPECT_EQ(editor.KeyEdit()->maxLength(), 1) << "the key holds one character";

    orvia::PromptCollector prompts;
    editor.KeyEdit()->setText(QStringLiteral("C"));
    editor.accept();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("No key assignment was made!"));
    EXPECT_NE(editor.result(), QDialog::Accepted);
    editor.PathEdit()->setText(m_env.File("b.bmp"));
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.Key(), 'C');

    ab::CAddModifyRGBCharDialog modifyA(nullptr, true);
    modifyA.SetCharacter('A', m_env.File("rgba.bmp"));
    EXPECT_TRUE(modifyA.KeyEdit()->isReadOnly()) << "the 'A' keeps its key";
    EXPECT_EQ(modifyA.ValueEdit()->text(), QStringLiteral("65"));
}

TEST_F(RgbFont, AnExistingCharacterIsReplacedOnlyAfterTheOperatorsOk)
{
    orvia::PromptCollector prompts;
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    EXPECT_FALSE(fonts.SetRGBCharacter('A', m_env.File("b.bmp"), m_style.bitmapFontId, false));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Key exists, replace ?"));
    std::shared_ptr<BitmapFontRecord> font = fonts.LoadBitmapFont(m_style.bitmapFontId);
    EXPECT_TRUE(QString::fromStdString(font->PathAndFile('A')).endsWith(QStringLiteral("rgba.bmp")));
    EXPECT_TRUE(fonts.SetRGBCharacter('Q', m_env.File("b.bmp"), m_style.bitmapFontId, false));
    EXPECT_EQ(prompts.Count(), 1u) << "a new character needs no question";
    EXPECT_TRUE(fonts.SetRGBCharacter('A', m_env.File("b.bmp"), m_style.bitmapFontId, true));
    font = fonts.LoadBitmapFont(m_style.bitmapFontId);
    EXPECT_TRUE(QString::fromStdString(font->PathAndFile('A')).endsWith(QStringLiteral("b.bmp")));
    EXPECT_EQ(font->CharCount(), 2);
}

} // namespace
