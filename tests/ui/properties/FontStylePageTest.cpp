// The "2D Font" page over a style document and a catalogue of known fonts:
// the refused underline on rotated text, the dial and the size slider,
// a face that is not installed, the plug-in mode's language lists and the
// effect bytes the page writes.

#include "ui/properties/FontStylePage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/CircularSlider.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/fonts/TTFontPreviewDlg.h"
#include "ui/properties/StyleDoc.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/ports/LegacyFontTable.h"
#include "views/drops/BrowserDragData.h"
#include "views/drops/BrowserDropTarget.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace font_style_page_test {

using Field = CFontStylePage::Field;

orvia::ui::CFontStyleCatalogue TestCatalogue()
{
    orvia::ui::CFontStyleCatalogue catalogue;
    const QStringList installed = {QStringLiteral("Verdana"), QStringLiteral("Arial"), QStringLiteral("Latha")};
    catalogue.allFamilies = [installed] { return installed; };
    catalogue.charsetFamilies = [](int32_t charset) {
        return charset == 0 ? QStringList{QStringLiteral("Arial"), QStringLiteral("Verdana")} : QStringList();
    };
    catalogue.faceFamilies = [installed](const QString& face) {
        return installed.contains(face) ? QStringList{face} : QStringList();
    };
    catalogue.faceStyles = [installed](const QString& face) {
        std::vector<orvia::ui::FontStyleFace> styles;
        if (installed.contains(face)) {
            styles = {{QStringLiteral("Bold"), 700, false},
                      {QStringLiteral("Regular"), 400, false},
                      {QStringLiteral("Italic"), 400, true},
                      {QStringLiteral("Bold Italic"), 700, true},
                      {QStringLiteral("Bold"), 700, false}};
        }
        return styles;
    };
    catalogue.spaceWidth = [](const QString&, int32_t height) { return height / 4; };
    return catalogue;
}

class FontStylePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        Start(false, 0x09);
    }

    void Start(bool pluginMode, uint16_t language)
    {
        page = std::make_unique<CFontStylePage>();
        page->SetPluginMode(pluginMode);
        page->SetStyleDocument(&style);
        page->OnInputLanguageChanged(language);
        page->SetCatalogue(TestCatalogue());
        page->Refresh(true);
    }

    QStringList Items(QComboBox* box) const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    void Choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text, Qt::MatchExactly);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        box->activated(index);
    }

    template <typename T>
    T EffectsAt(size_t offset) const
    {
        T value{};
        std::memcpy(&value, reinterpret_cast<const char*>(&style.CurrentEffects()) + offset, sizeof value);
        return value;
    }

    CStyleDoc style;
    std::unique_ptr<CFontStylePage> page;
};

TEST_F(FontStylePage, ShowsTheStylesFaceWithItsStylesRegularFirstEachWithItsUnderline)
{
    EXPECT_EQ(page->FaceBox()->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(Items(page->FaceBox()), (QStringList{"Arial", "Latha", "Verdana"})) << "sorted";
    EXPECT_EQ(Items(page->StyleBox()), (QStringList{"Regular", "Regular Underline", "Bold", "Bold Underline",
                                                    "Italic", "Italic Underline", "Bold Italic",
                                                    "Bold Italic Underline"}));
    EXPECT_EQ(page->StyleBox()->currentText(), QStringLiteral("Regular"));
    EXPECT_TRUE(page->LastStatusText().isEmpty());
}

TEST_F(FontStylePage, AFontStyleDroppedFromTheBrowserOnTheSampleBecomesTheCurrentStyle)
{
    orvia::assetdb::CDragRecordTokens tokens;
    orvia::ScopedService<orvia::assetdb::CDragRecordTokens> tokenService(&tokens);
    orvia::assetdb::FontStyleRecord dropped;
    orvia::engine2d::SetFaceName(dropped.font, QStringLiteral("Verdana"));
    dropped.font.lfHeight = -36;
    dropped.effects.kerning = 7;
    QWidget browserWindow;
    const auto dragOf = [&](const orvia::assetdb::FontStyleRecord* record) {
        return std::unique_ptr<QMimeData>(
            orvia::views::CBrowserDragData::Make({orvia::kDragFontKind, record, &browserWindow, {}}));
    };
    orvia::views::CBrowserDropTarget* target = page->StyleDropTarget();
    ASSERT_NE(target, nullptr);

    const std::unique_ptr<QMimeData> data = dragOf(&dropped);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(target->DragOver(data.get(), QPoint(2, 2)), Qt::CopyAction);
    ASSERT_TRUE(target->Drop(data.get(), QPoint(2, 2)));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(style.CurrentFont()), QStringLiteral("Verdana"));
    EXPECT_EQ(style.CurrentEffects().kerning, 7);
    EXPECT_TRUE(style.IsStylePending()) << "the style came from the browser";
    EXPECT_EQ(page->FaceName(), QStringLiteral("Verdana")) << "the page shows it";
    EXPECT_EQ(page->Size(), 36);

    // Pictures are not fonts: the sample leaves them to the page.
    orvia::assetdb::BitmapRecord picture;
    picture.pathAndFile = QStringLiteral("/pics/logo.png");
    const std::unique_ptr<QMimeData> image(
        orvia::views::CBrowserDragData::Make({orvia::kDragBitmapKind, &picture, &browserWindow, {}}));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(target->Handles(image.get()));
}

TEST_F(FontStylePage, UnderlineOnRotatedTextIsRefusedAndThePlainStyleSelected)
{
    page->Spin(Field::Rotation)->setValue(30.0);
    orvia::PromptCollector prompts;
    Choose(page->StyleBox(), QStringLiteral("Bold Underline"));
    EXPECT_EQ(page->StyleBox()->currentText(), QStringLiteral("Bold"));
    EXPECT_EQ(style.CurrentFont().lfWeight, 700);
    EXPECT_EQ(style.CurrentFont().lfUnderline, 0);
    const auto records = prompts.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().text, QString::fromLatin1(CFontStylePage::kUnderlineRefused));

    page->Spin(Field::Rotation)->setValue(0.0);
    Choose(page->StyleBox(), QStringLiteral("Bold Underline"));
    EXPECT_EQ(style.CurrentFont().lfUnderline, 1) << "upright text takes it";
    EXPECT_EQ(prompts.Records().size(), 1u);
}

TEST_F(FontStylePage, TheDialTurnsIntoTheRotationAndTheSpinMovesTheDial)
{
    page->OnDialChange(100.0);
    EXPECT_EQ(page->Rotation(), 350);
    EXPECT_DOUBLE_EQ(page->Spin(Field::Rotation)->value(), 350.0);
    EXPECT_EQ(EffectsAt<int32_t>(24), 350);
    page->Spin(Field::Rotation)->setValue(45.0);
    EXPECT_EQ(page->Dial()->value(), 45) << "90 - 45";
    EXPECT_EQ(EffectsAt<int32_t>(24), 45);
}

TEST_F(FontStylePage, TheSizeSliderStepsByItsScrollCodes)
{
    struct Step
    {
        int code;
        int position;
        int32_t from;
        int32_t expected;
    };
    const Step steps[] = {
        {CFontStylePage::kPageLeft, 0, 40, 8},    {CFontStylePage::kLeftmost, 0, 500, 8},
        {CFontStylePage::kLineLeft, 0, 40, 39},   {CFontStylePage::kLineRight, 0, 40, 41},
        {CFontStylePage::kPageRight, 0, 40, 42},  {CFontStylePage::kThumbTrack, 120, 40, 120},
        {CFontStylePage::kEndScroll, 300, 40, 40},
    };
    for (const Step& step : steps) {
        page->Spin(Field::Size)->setValue(step.from);
        page->OnSizeScroll(step.code, step.position);
        EXPECT_EQ(page->Size(), step.expected) << "code " << step.code;
        EXPECT_EQ(style.CurrentFont().lfHeight, step.expected) << "code " << step.code;
        EXPECT_EQ(page->SizeSlider()->sliderPosition(), step.expected) << "code " << step.code;
    }
    EXPECT_EQ(style.CurrentEffects().spaceWidth, 10) << "measured again: 40 / 4";
}

TEST_F(FontStylePage, AFaceNotInstalledStaysNamedAndIsReported)
{
    orvia::engine2d::SetFaceName(style.CurrentFont(), QStringLiteral("Helvetica Broadcast"));
    style.CurrentFont().lfWeight = 700;
    page->Refresh(true);
    EXPECT_EQ(page->FaceBox()->currentIndex(), -1);
    EXPECT_EQ(page->FaceBox()->currentText(), QStringLiteral("Helvetica Broadcast"));
    EXPECT_EQ(Items(page->StyleBox()), QStringList{"Bold"});
    EXPECT_EQ(page->LastStatusText(), QStringLiteral("Font Helvetica Broadcast does not exist"));
}

TEST_F(FontStylePage, AStyleTheFaceLacksFallsBackToItsFirst)
{
    style.CurrentFont().lfWeight = 900;
    page->Refresh(true);
    EXPECT_EQ(page->LastStatusText(), QStringLiteral("Bold style for font Arial does not exist"));
    EXPECT_EQ(page->StyleBox()->currentIndex(), 0);
    EXPECT_EQ(style.CurrentFont().lfWeight, 400) << "the first style's weight";
}

TEST_F(FontStylePage, PlugInModeListsTheFontsOfTheInputLanguage)
{
    struct Layout
    {
        uint16_t language;
        QStringList faces;
    };
    const Layout layouts[] = {
        {0x0449, {"Latha"}},                       // Tamil: no code page, its script's face
        {0x0439, {}},                               // Hindi: "Mangal", not installed
        {0x0409, {"Arial", "Verdana"}},             // English: the ANSI character set
        {0x0476, {"Arial", "Latha", "Verdana"}},    // no code page, no face of its own: all
    };
    for (const Layout& layout : layouts) {
        Start(true, layout.language);
        EXPECT_EQ(Items(page->FaceBox()), layout.faces) << std::hex << layout.language;
    }
    Start(false, 0x0449);
    EXPECT_EQ(Items(page->FaceBox()).size(), 3) << "outside plug-in mode every family";
}

TEST_F(FontStylePage, AnArabicLayoutInPlugInModeListsNoItalicAndNoUnderline)
{
    Start(true, 0x0401);
    page->SetCatalogue([] {
        auto catalogue = TestCatalogue();
        catalogue.charsetFamilies = [](int32_t) { return QStringList{QStringLiteral("Arial")}; };
        return catalogue;
    }());
    EXPECT_EQ(Items(page->StyleBox()), (QStringList{"Regular", "Bold"}));
}

TEST_F(FontStylePage, EveryValueLandsAtItsEffectsByte)
{
    page->Spin(Field::HShear)->setValue(0.25);
    page->Spin(Field::VShear)->setValue(-1.5);
    page->Spin(Field::Rotation)->setValue(12.0);
    page->Spin(Field::Aspect)->setValue(2.5);
    page->Spin(Field::FilterH)->setValue(3.0);
    page->Spin(Field::FilterV)->setValue(7.0);
    page->Spin(Field::Leading)->setValue(-20.0);
    page->Spin(Field::Kerning)->setValue(4.0);
    page->Spin(Field::SpaceWidth)->setValue(33.0);
    EXPECT_DOUBLE_EQ(EffectsAt<double>(8), 0.25);
    EXPECT_DOUBLE_EQ(EffectsAt<double>(16), -1.5);
    EXPECT_EQ(EffectsAt<int32_t>(24), 12);
    EXPECT_DOUBLE_EQ(EffectsAt<double>(40), 2.5);
    EXPECT_EQ(EffectsAt<int32_t>(52), (3 << 8) | 7);
    EXPECT_EQ(EffectsAt<int32_t>(72), -20);
    EXPECT_EQ(EffectsAt<int32_t>(76), 4);
    EXPECT_EQ(EffectsAt<int32_t>(80), 33);
    EXPECT_EQ(EffectsAt<int32_t>(2004), 0) << "not applied yet";

    int applied = 0;
    page->SetOnApply([&applied] { ++applied; });
    page->ApplyButton()->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(EffectsAt<int32_t>(2004), 1) << "the apply marker";
    page->Spin(Field::Kerning)->setValue(5.0);
    EXPECT_EQ(EffectsAt<int32_t>(2004), 0) << "a change clears it";
}

// The legacy font table with fonts in some of its slots.
class MachineFontTable : public orvia::ILegacyFontTable
{
public:
    void SetFont(int32_t index, const QString& name) override { names[static_cast<size_t>(index)] = name; }
    QString FontName(int32_t index) const override { return names[static_cast<size_t>(index)]; }
    std::array<uint32_t, kPaletteSize>& Palette() override { return palette; }
    void NotifyWindows() override {}
    void SetLoaded(bool) override {}

    std::array<QString, kFontCount> names;
    std::array<uint32_t, kPaletteSize> palette{};
};

TEST_F(FontStylePage, AMachineFontShowsItsOneStyleAndWhetherTheTableHoldsIt)
{
    orvia::engine2d::SetFaceName(style.CurrentFont(), QStringLiteral("Vnx Titles"));
    style.CurrentFont().lfCharSet = orvia::kLegacyMachineFontCharSet;
    style.CurrentFont().lfOutPrecision = orvia::kLegacyMachineFontPrecision;
    MachineFontTable table;
    table.SetFont(3, QStringLiteral("VNX TITLES"));
    {
        orvia::ScopedService<orvia::ILegacyFontTable> installed(&table);
        page->Refresh(true);
        EXPECT_EQ(page->FaceBox()->currentIndex(), -1);
        EXPECT_EQ(page->FaceBox()->currentText(), QStringLiteral("Vnx Titles"));
        EXPECT_EQ(Items(page->StyleBox()), QStringList{"Varanox! Machine Font"});
        EXPECT_EQ(page->StyleBox()->currentIndex(), 0);
        EXPECT_TRUE(page->LastStatusText().isEmpty()) << "the table holds it: nothing to report";
    }
    page->Refresh(true);
    EXPECT_EQ(Items(page->StyleBox()), QStringList{"Varanox! Machine Font"});
    EXPECT_EQ(page->LastStatusText(), QStringLiteral("Vnx Titles not loaded!")) << "no table: nothing is loaded";

    // The table's names: a slot by "(n)", otherwise a name of any case.
    struct Lookup
    {
        const char* name;
        bool loaded;
    };
    for (const Lookup& lookup : {Lookup{"vnx titles", true}, Lookup{"Titles (3)", true}, Lookup{"Titles (4)", false},
                                 Lookup{"Titles (16)", false}, Lookup{"Other", false}, Lookup{"", false}}) {
        EXPECT_EQ(orvia::IsLegacyMachineFontLoaded(&table, QString::fromLatin1(lookup.name)), lookup.loaded)
            << lookup.name;
    }
    EXPECT_FALSE(orvia::IsLegacyMachineFontLoaded(nullptr, QStringLiteral("Vnx Titles")));

    // An ordinary face that is not installed is still the missing font.
    style.CurrentFont().lfCharSet = 1;
    style.CurrentFont().lfOutPrecision = 0;
    page->Refresh(true);
    EXPECT_EQ(page->LastStatusText(), QStringLiteral("Font Vnx Titles does not exist"));
}

TEST_F(FontStylePage, ThePreviewButtonOpensTheTrueTypePreviewWhoseOkChoosesItsFace)
{
    ASSERT_TRUE(page->PreviewButton()->isEnabled());
    QString title;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<orvia::ui::CTTFontPreviewDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        for (int row = 0; row < preview->FontList()->count(); ++row)
            listed << preview->FontList()->item(row)->text();
        preview->FontList()->setCurrentRow(listed.indexOf(QStringLiteral("Verdana")));
        preview->MinSpin()->setValue(40.0);
        preview->accept();
    });
    page->PreviewButton()->click();
    EXPECT_EQ(title, QStringLiteral("Truetype Font Preview"));
    EXPECT_EQ(listed, (QStringList{"Arial", "Latha", "Verdana"})) << "the page's faces, sorted";
    EXPECT_EQ(page->FaceName(), QStringLiteral("Verdana"));
    EXPECT_EQ(page->FaceBox()->currentText(), QStringLiteral("Verdana"));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(style.CurrentFont()), QStringLiteral("Verdana")) << "applied to the style";
    EXPECT_EQ(page->PreviewFirstCode(), 40);
    EXPECT_EQ(page->PreviewLastCode(), 255);

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto* preview = dynamic_cast<orvia::ui::CTTFontPreviewDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->FontList()->currentItem()->text(), QStringLiteral("Verdana")) << "opens on the face";
        EXPECT_EQ(preview->FirstCode(), 40);
        preview->FontList()->setCurrentRow(0);
        preview->reject();
    });
    page->PreviewButton()->click();
    EXPECT_EQ(page->FaceName(), QStringLiteral("Verdana"));
}

TEST(FontStylePageSheet, TheSheetShowsItFirst)
{
    orvia::test::WidgetApplication();
    CPropertiesWindow window(nullptr);
    ASSERT_NE(window.FontStylePage(), nullptr);
    EXPECT_EQ(window.Sheet()->tabText(0), QStringLiteral("2D Font"));
    EXPECT_EQ(window.Sheet()->indexOf(window.FontStylePage()), 0);
}

} // namespace font_style_page_test
