// The browser document's font styles and RGB fonts, and the three font
// style views over them: look-ups, a folder import, a new RGB font, the
// GUID repair, availability, the views' texts, updates and sorting.

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/ListViewHeader.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontIconTextView.h"
#include "assetbrowser/fonts/FontIconView.h"
#include "assetbrowser/fonts/FontStyleApplier.h"
#include "assetbrowser/fonts/FontTextView.h"
#include "automation/ports/ElementCanvas.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "BrowserDocFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTreeView>

#include <cstring>

namespace ab = orvia::assetbrowser;
using orvia::assetdb::FontStyleRecord;

namespace {

// The canvas whose current text style an update takes.
class FontStyleCanvas : public orvia::automation::IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const orvia::automation::ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const orvia::LogFontA& font, const EFFPAR&) override
    {
        applied = font;
        return true;
    }
    bool CurrentTextStyle(orvia::LogFontA* font, EFFPAR* effects) const override
    {
        *font = current;
        *effects = EFFPAR();
        return true;
    }
    orvia::LogFontA current{};
    orvia::LogFontA applied{};
};

class FontStyles : public orvia::test::CBrowserDocFixture
{
protected:
    void SetUp() override
    {
        CBrowserDocFixture::SetUp();
        m_document = OpenDocument();
        ASSERT_NE(m_document, nullptr);
        m_document->Fonts().SetProgramFolder(m_env.Folder());
        QImage sample(20, 30, QImage::Format_RGB32);
        sample.fill(Qt::red);
        ASSERT_TRUE(sample.save(m_env.File("rgba.bmp"), "BMP"));
    }

    FontStyleRecord Style(const char* name, const char* face, int height, const char* hotKey = "")
    {
        FontStyleRecord style;
        style.styleName = QString::fromLatin1(name);
        std::strncpy(style.font.lfFaceName, face, sizeof style.font.lfFaceName - 1);
        style.font.lfHeight = height;
        style.hotKey = QString::fromLatin1(hotKey);
        style.effects.NewGuid();
        return style;
    }

    const FontStyleRecord* Named(const char* name) { return m_document->Fonts().FindFontStyleByName(QString::fromLatin1(name)); }

    static QString InstalledFamily()
    {
        const QStringList families = QFontDatabase::families();
        return families.isEmpty() ? QString() : families.front();
    }

    std::unique_ptr<ab::CBrowserDoc> m_document;
};

TEST_F(FontStyles, HotKeysAreFoundWithoutRegardToCaseAndNamesExactly)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.AddFontRecord(Style("Headline", "Sans", 40, "Alt + 3"), false));
    ASSERT_TRUE(fonts.AddFontRecord(Style("Strap", "Sans", 20, "Alt + Shift + 3"), false));
    const FontStyleRecord* found = fonts.FindFontStyleByHotKey(QStringLiteral("alt + 3"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->styleName, QStringLiteral("Headline"));
    EXPECT_EQ(found->heightText, QStringLiteral("40")) << "the display texts were prepared";
    EXPECT_EQ(found->edgeText, QStringLiteral("None"));
    EXPECT_EQ(fonts.FindFontStyleByHotKey(QString()), nullptr);
    EXPECT_EQ(fonts.FindFontStyleByName(QStringLiteral("headline")), nullptr);
    EXPECT_EQ(fonts.FindFontStyleByGuid(found->effects.guid)->id, found->id);
    EXPECT_EQ(fonts.FindFontStyleByGuid(nullptr), nullptr);
}

TEST_F(FontStyles, ANewRgbFontHasOnlyItsAAndAFolderReplacesItsCharacters)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.CreateRGBFont(QStringLiteral("Logo"), QStringLiteral("None")));
    const FontStyleRecord* logo = Named("Logo");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->bitmapFontId, 0);
    EXPECT_EQ(logo->font.lfHeight, ab::CBrowserFontStyles::kRgbFontHeight);
    EXPECT_EQ(logo->hotKey, QStringLiteral("None")) << "a new font keeps \"None\"";
    EXPECT_FALSE(logo->thumbnail.isEmpty()) << "the sample comes from the 'A'";
    std::shared_ptr<BitmapFontRecord> font = fonts.LoadBitmapFont(logo->bitmapFontId);
    EXPECT_EQ(font->CharCount(), 1);
    ASSERT_NE(font->PathAndFile('A'), nullptr);
    EXPECT_EQ(QFileInfo(QString::fromStdString(font->PathAndFile('A'))).fileName(), QStringLiteral("rgba.bmp"));

    const QString folder = m_env.File("logo");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage glyph(10, 12, QImage::Format_RGB32);
    glyph.fill(Qt::blue);
    for (const char* name : {"65.bmp", "7.TGA", "065.bmp", "065a.bmp", "300.bmp", "A.bmp"})
        ASSERT_TRUE(glyph.save(QDir(folder).filePath(QString::fromLatin1(name)), "BMP"));
    QFile(QDir(folder).filePath(QStringLiteral("65.txt"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(fonts.ImportRGBFontFolder(logo->id, folder));
    logo = Named("Logo");
    ASSERT_NE(logo, nullptr);
    font = fonts.LoadBitmapFont(logo->bitmapFontId);
    EXPECT_EQ(font->CharCount(), 2) << "65 and 7; the other files are no characters";
    ASSERT_NE(font->PathAndFile(65), nullptr);
    EXPECT_EQ(QFileInfo(QString::fromStdString(font->PathAndFile(65))).fileName(), QStringLiteral("65.bmp"))
        << "65.bmp comes after 065.bmp and replaces it";
    EXPECT_NE(font->PathAndFile(7), nullptr);
    EXPECT_EQ(font->PathAndFile(66), nullptr);
}

TEST_F(FontStyles, TheLaterOfTwoEqualGuidsGetsANewOne)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    FontStyleRecord first = Style("First", "Sans", 10);
    FontStyleRecord second = Style("Second", "Sans", 10);
    std::memcpy(second.effects.guid, first.effects.guid, sizeof first.effects.guid);
    ASSERT_TRUE(fonts.AddFontRecord(first, false));
    ASSERT_TRUE(fonts.AddFontRecord(second, false));
    m_document->RefreshDatabase(ab::kAssetFonts, 100);
    const FontStyleRecord* kept = Named("First");
    const FontStyleRecord* renewed = Named("Second");
    ASSERT_TRUE(kept && renewed);
    EXPECT_EQ(std::memcmp(kept->effects.guid, first.effects.guid, sizeof first.effects.guid), 0);
    EXPECT_NE(std::memcmp(renewed->effects.guid, first.effects.guid, sizeof first.effects.guid), 0);
}

TEST_F(FontStyles, TheViewsCrossOutAMissingTypefaceAndNameRgbFontsBitmapFonts)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.AddFontRecord(Style("Missing", "No Such Face Anywhere", 20), false));
    ASSERT_FALSE(InstalledFamily().isEmpty());
    ASSERT_TRUE(fonts.AddFontRecord(Style("Installed", InstalledFamily().toLatin1().constData(), 20), false));
    ASSERT_TRUE(fonts.CreateRGBFont(QStringLiteral("Logo"), QStringLiteral("Alt + 1")));

    ab::CBrowserFontIconView icons(m_document.get(), nullptr);
    ab::CBrowserFontIconTextView rows(m_document.get(), nullptr);
    ab::CBrowserFontTextView report(m_document.get(), nullptr);
    icons.OnInitialUpdate();
    rows.OnInitialUpdate();
    report.OnInitialUpdate();
    const auto cellOf = [](ab::CBrowserIconView& view, const QString& name) -> const ab::BrowserCell* {
        ab::CBrowserPageModel* model = view.List()->PageModel();
        for (int row = 0; row < model->Count(); ++row) {
            if (model->Cell(row)->name == name)
                return model->Cell(row);
        }
        return nullptr;
    };
    const auto reportRowOf = [&report](const QString& name) -> const ab::BrowserReportRow* {
        for (int row = 0; row < report.Model()->Count(); ++row) {
            if (report.Model()->Row(row)->texts.value(1) == name)
                return report.Model()->Row(row);
        }
        return nullptr;
    };
    ASSERT_NE(cellOf(icons, QStringLiteral("Missing")), nullptr);
    EXPECT_FALSE(cellOf(icons, QStringLiteral("Missing"))->available);
    EXPECT_FALSE(cellOf(rows, QStringLiteral("Missing"))->available);
    EXPECT_FALSE(reportRowOf(QStringLiteral("Missing"))->available);
    EXPECT_TRUE(cellOf(icons, QStringLiteral("Installed"))->available);
    EXPECT_TRUE(reportRowOf(QStringLiteral("Installed"))->available);

    const ab::BrowserCell* logo = cellOf(rows, QStringLiteral("Logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->available);
    EXPECT_EQ(logo->subText, QStringLiteral("Alt + 1"));
    EXPECT_EQ(logo->lines[0], QStringLiteral("Bitmap Font"));
    EXPECT_EQ(logo->lines[3], QStringLiteral("Name : Logo"));
    EXPECT_EQ(logo->lines[4], QStringLiteral("Hot Key : Alt + 1"));
    EXPECT_EQ(cellOf(rows, QStringLiteral("Installed"))->lines[3], QStringLiteral("Height:   20"));
    const ab::BrowserReportRow* logoRow = reportRowOf(QStringLiteral("Logo"));
    ASSERT_NE(logoRow, nullptr);
    EXPECT_EQ(logoRow->texts[0], QStringLiteral("Bitmap Font"));
    EXPECT_TRUE(logoRow->texts[2].isEmpty()) << "no height for an RGB font style";
}

TEST_F(FontStyles, OnlyTheIconListAsksBeforeAnRgbFontIsReplacedAndAnUpdateKeepsTheGuid)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.CreateRGBFont(QStringLiteral("Logo"), QStringLiteral("None")));
    FontStyleCanvas canvas;
    std::strncpy(canvas.current.lfFaceName, "Serif", sizeof canvas.current.lfFaceName - 1);
    canvas.current.lfHeight = 33;
    orvia::ScopedService<orvia::automation::IElementCanvas> canvasService(&canvas);
    const FontStyleRecord before = *Named("Logo");

    ab::CBrowserFontIconView icons(m_document.get(), nullptr);
    icons.OnInitialUpdate();
    icons.List()->SetCurrentItem(0);
    {
        orvia::PromptCollector prompts;
        icons.RunRecordCommand(orvia::cmd::ID_BROWSER_UPDATE_RECORD);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Replace RGB Font \"Logo\"?"));
    }
    EXPECT_EQ(Named("Logo")->font.lfHeight, before.font.lfHeight) << "the unattended No keeps the font";

    ab::CBrowserFontIconTextView rows(m_document.get(), nullptr);
    rows.OnInitialUpdate();
    rows.List()->SetCurrentItem(0);
    {
        orvia::PromptCollector prompts;
        rows.RunRecordCommand(orvia::cmd::ID_BROWSER_UPDATE_RECORD);
        EXPECT_EQ(prompts.Count(), 0u) << "the icon-and-text list does not ask";
    }
    const FontStyleRecord* after = Named("Logo");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->font.lfHeight, 33);
    EXPECT_EQ(std::memcmp(after->effects.guid, before.effects.guid, sizeof before.effects.guid), 0);
    EXPECT_EQ(after->bitmapFontId, before.bitmapFontId);
}

TEST_F(FontStyles, TheReportSortsHeightsAsNumbers)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.AddFontRecord(Style("Twelve", "Sans", 12), false));
    ASSERT_TRUE(fonts.AddFontRecord(Style("Eight", "Sans", 8), false));
    ASSERT_TRUE(fonts.AddFontRecord(Style("Hundred", "Sans", 100), false));
    ab::CBrowserFontTextView report(m_document.get(), nullptr);
    report.OnInitialUpdate();
    constexpr int kHeightColumn = 2;
    report.Header()->PressColumn(kHeightColumn);
    report.SortByColumn(kHeightColumn);
    ASSERT_EQ(report.Model()->Count(), 3);
    EXPECT_EQ(report.Model()->Row(0)->texts[kHeightColumn], QStringLiteral("8"));
    EXPECT_EQ(report.Model()->Row(1)->texts[kHeightColumn], QStringLiteral("12"));
    EXPECT_EQ(report.Model()->Row(2)->texts[kHeightColumn], QStringLiteral("100"));
    report.Header()->PressColumn(kHeightColumn);
    report.SortByColumn(kHeightColumn);
    EXPECT_EQ(report.Model()->Row(0)->texts[kHeightColumn], QStringLiteral("100")) << "the up arrow reverses";
}

TEST_F(FontStyles, ApplyingAnRgbFontStyleRegistersItsFontOnce)
{
    ab::CBrowserFontStyles& fonts = m_document->Fonts();
    ASSERT_TRUE(fonts.CreateRGBFont(QStringLiteral("Register Me"), QStringLiteral("Alt + 4")));
    FontStyleCanvas canvas;
    orvia::ScopedService<orvia::automation::IElementCanvas> canvasService(&canvas);
    const FontStyleRecord style = *Named("Register Me");
    std::shared_ptr<BitmapFontRecord> first = ab::ApplyFontStyle(*m_document, style, true);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(canvas.applied.lfFaceName, "Register Me") << "an RGB font style's face is its name";
    std::shared_ptr<BitmapFontRecord> again = ab::ApplyFontStyle(*m_document, style, true);
    EXPECT_EQ(again, first) << "the mapped font takes the characters again";
    EXPECT_EQ(BitmapFontRecord::FindMapping(QStringLiteral("Register Me")), first);
    BitmapFontRecord::RemoveMapping(first.get());
}

} // namespace
