// The font styles a browser window selects for the main frame (by GUID,
// by font name), stores from the properties window ("Save to database",
// "Update"), drags as "OrviaFont" and takes dropped: a style of another
// window and a legacy font file.

#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleCommands.h"
#include "assetbrowser/fonts/FontStyleDrops.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "mainframe/ports/LegacyFontKeys.h"
#include "views/legacy/VnxFontSet.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/legacy/LegacyFontBytes.h"
#include "ui/properties/StyleDoc.h"
#include "BrowserDocFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <cstring>

namespace font_style_selection_test {

namespace ab = orvia::assetbrowser;
using orvia::assetdb::FontStyleRecord;

constexpr size_t kGuidBytes = sizeof FontStyleRecord{}.effects.guid;

class FontStyleSelection : public orvia::test::CBrowserDocFixture
{
protected:
    static FontStyleRecord Style(const char* name, int height)
    {
        FontStyleRecord style;
        style.styleName = QString::fromLatin1(name);
        std::strncpy(style.font.lfFaceName, "Sans", sizeof style.font.lfFaceName - 1);
        style.font.lfHeight = height;
        style.effects.NewGuid();
        return style;
    }

    std::unique_ptr<ab::CBrowserFrame> OpenFrameWithStyles()
    {
        auto document = OpenDocument();
        if (!document)
            return nullptr;
        document->Fonts().AddFontRecord(Style("Headline", 40), false);
        document->Fonts().AddFontRecord(Style("Strap", 20), false);
        auto frame = std::make_unique<ab::CBrowserFrame>(std::move(document), QString());
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        return frame;
    }

    static int32_t CurrentStyleId(const ab::CBrowserFrame& frame)
    {
        auto* icons = dynamic_cast<ab::CBrowserIconView*>(frame.ActiveView());
        return icons ? icons->CurrentKey() : -1;
    }
};

TEST_F(FontStyleSelection, AStyleIsSelectedByItsGuidOrItsNameAndAnUnknownOneSelectsNothing)
{
    auto frame = OpenFrameWithStyles();
    ASSERT_NE(frame, nullptr);
    ab::CBrowserFontStyles& fonts = frame->Document()->Fonts();
    const FontStyleRecord strap = *fonts.FindFontStyleByName(QStringLiteral("Strap"));
    const FontStyleRecord headline = *fonts.FindFontStyleByName(QStringLiteral("Headline"));

    EXPECT_TRUE(frame->SelectStyleByKey(strap.effects.guid));
    EXPECT_EQ(CurrentStyleId(*frame), strap.id);
    EXPECT_TRUE(frame->SelectStyleByKey(strap.effects.guid)) << "the current style already";
    EXPECT_TRUE(frame->SelectStyleByFontName(QStringLiteral("Headline")));
    EXPECT_EQ(CurrentStyleId(*frame), headline.id);

    uint8_t none[kGuidBytes] = {};
    EXPECT_FALSE(frame->SelectStyleByKey(none)) << "a text without a browser style";
    uint8_t other[kGuidBytes];
    std::memset(other, 0x5A, sizeof other);
    EXPECT_FALSE(frame->SelectStyleByKey(other));
    EXPECT_FALSE(frame->SelectStyleByFontName(QStringLiteral("Nowhere")));
    EXPECT_EQ(CurrentStyleId(*frame), headline.id) << "nothing found changes nothing";
}

TEST_F(FontStyleSelection, ALoadedLegacyFontsNameSelectsItsSlotAndNoStyle)
{
    auto frame = OpenFrameWithStyles();
    ASSERT_NE(frame, nullptr);
    const int32_t before = CurrentStyleId(*frame);
    orvia::legacy::CVnxFontSet fonts;
    ab::CVaranoxFontSlots slots;
    slots.SetFontSet(&fonts);
    orvia::test::TempDir folder;
    const QString file = QString::fromStdString(folder.file("TITLE.1"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(orvia::test::LegacyFontBytes("Headline"));
    out.close();
    slots.SelectSlot(4);
    ASSERT_TRUE(slots.LoadFontFile(file));
    slots.SelectSlot(0);
    orvia::ScopedService<orvia::ILegacyFontKeys> keys(&slots);

    // "Headline" is a style too: the loaded legacy font of that name wins.
    EXPECT_TRUE(frame->SelectStyleByFontName(QStringLiteral("Headline")));
    EXPECT_EQ(slots.SelectedSlot(), 4);
    EXPECT_EQ(CurrentStyleId(*frame), before) << "no style is selected for it";
    // A name no slot holds is looked up among the styles as before.
    EXPECT_TRUE(frame->SelectStyleByFontName(QStringLiteral("Strap")));
    EXPECT_EQ(slots.SelectedSlot(), 4);
}

TEST_F(FontStyleSelection, SaveToDatabaseStoresThePropertiesStyleWithAGuidOfItsOwnWhichThePropertiesTake)
{
    auto frame = OpenFrameWithStyles();
    ASSERT_NE(frame, nullptr);
    ab::CBrowserFontStyles& fonts = frame->Document()->Fonts();
    const FontStyleRecord strap = *fonts.FindFontStyleByName(QStringLiteral("Strap"));
    const size_t stored = frame->Document()->FontStyles().size();
    EXPECT_FALSE(frame->SaveToDatabase()) << "without a properties window";
    EXPECT_EQ(frame->Document()->FontStyles().size(), stored);

    CStyleDoc properties;
    properties.CurrentFont().lfHeight = 61;
    std::strncpy(properties.CurrentFont().lfFaceName, "Serif", sizeof properties.CurrentFont().lfFaceName - 1);
    // The properties hold a style of the browser: the new one is another.
    std::memcpy(properties.CurrentEffects().guid, strap.effects.guid, kGuidBytes);
    orvia::ScopedService<CStyleDoc> propertiesService(&properties);
    const size_t before = frame->Document()->FontStyles().size();
    // The "Font Information" dialog names the new style; OK takes it.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_SAVE_TO_DATABASE));
    ASSERT_EQ(frame->Document()->FontStyles().size(), before + 1);
    const FontStyleRecord* saved = nullptr;
    for (const FontStyleRecord& style : frame->Document()->FontStyles()) {
        if (style.font.lfHeight == 61)
            saved = &style;
    }
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(std::memcmp(saved->effects.guid, strap.effects.guid, kGuidBytes), 0);
    EXPECT_EQ(std::memcmp(saved->effects.guid, properties.CurrentEffects().guid, kGuidBytes), 0);

    // "Update" takes the properties' style too, and keeps the style's GUID.
    properties.CurrentFont().lfHeight = 72;
    ASSERT_TRUE(ab::UpdateFontStyleFromCanvas(*frame->Document(), strap.id, false));
    const FontStyleRecord* updated = fonts.FindFontStyleByName(QStringLiteral("Strap"));
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->font.lfHeight, 72);
    EXPECT_EQ(std::memcmp(updated->effects.guid, strap.effects.guid, kGuidBytes), 0);
}

TEST_F(FontStyleSelection, AnInstalledStyleDragsAsOrviaFontAndADroppedOneIsAddedAsANewStyle)
{
    orvia::assetdb::CDragRecordTokens tokens;
    orvia::ScopedService<orvia::assetdb::CDragRecordTokens> tokenService(&tokens);
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    ab::CFontStyleDrops drops(document.get(), nullptr);

    FontStyleRecord installed = Style("Dragged", 30);
    installed.availability = orvia::assetdb::FontAvailabilityState::Available;
    std::unique_ptr<QMimeData> data(drops.DragData(installed));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(orvia::BrowserDragFormatName(orvia::kDragFontKind)));
    FontStyleRecord missing = installed;
    missing.availability = orvia::assetdb::FontAvailabilityState::Missing;
    EXPECT_EQ(drops.DragData(missing), nullptr) << "a style whose typeface is not there is not dragged";

    const size_t before = document->FontStyles().size();
    ASSERT_TRUE(drops.AddDroppedStyle(installed));
    ASSERT_EQ(document->FontStyles().size(), before + 1);
    EXPECT_NE(document->Fonts().FindFontStyleByName(QStringLiteral("Dragged")), nullptr);
}

TEST_F(FontStyleSelection, ADroppedLegacyFontFileBecomesAStyleAndADamagedOneAddsNothing)
{
    auto document = OpenDocument();
    ASSERT_NE(document, nullptr);
    ab::CFontStyleDrops drops(document.get(), nullptr);
    orvia::test::TempDir folder;
    const QString good = QString::fromStdString(folder.file("HEAD.12"));
    // Two characters, 8 pixels wide and 10 high, without a palette.
    const QByteArray bytes = orvia::test::LegacyFontBytes("Headline", false, 2);
    orvia::test::writeFile(good.toStdString(), bytes.toStdString());
    const QString damaged = QString::fromStdString(folder.file("CUT.13"));
    orvia::test::writeFile(damaged.toStdString(), bytes.left(40).toStdString());

    const size_t before = document->FontStyles().size();
    EXPECT_FALSE(drops.ImportVaranoxFont(damaged));
    EXPECT_FALSE(drops.ImportVaranoxFont(QString::fromStdString(folder.file("none.1"))));
    EXPECT_EQ(document->FontStyles().size(), before);
    ASSERT_TRUE(drops.ImportVaranoxFont(good));
    ASSERT_EQ(document->FontStyles().size(), before + 1);
    const FontStyleRecord* imported = document->Fonts().FindFontStyleByName(QStringLiteral("Headline"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->varanoxFontFile, good);
    uint8_t none[kGuidBytes] = {};
    EXPECT_NE(std::memcmp(imported->effects.guid, none, kGuidBytes), 0) << "a GUID of its own";
}

} // namespace font_style_selection_test
