// The browser's legacy font slots: hot-key texts, a font file loaded into
// the selected slot (its display name cut to 31 characters, a file the
// library refuses changing nothing), the entries following the font set,
// and a slot applied to the canvas by its font key.

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetbrowser/legacy/VaranoxFontThumbnail.h"
#include "assetbrowser/legacy/VaranoxIconView.h"
#include "core/files/BrowserDragBlock.h"
#include "support/WidgetApplication.h"
#include "views/drops/BrowserBitmapDropTarget.h"
#include "views/legacy/VnxFontSet.h"

#include "support/TempDir.h"
#include "support/legacy/LegacyFontBytes.h"

#include <QByteArray>
#include <QDropEvent>
#include <QFile>
#include <QAction>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CVaranoxFontSlots;

// A legacy font file of four 8-pixel characters with a palette.
QByteArray SlotFontBytes(const QByteArray& name)
{
    return orvia::test::LegacyFontBytes(name);
}

class LegacyFontSlots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_slots.SetFontSet(&m_fonts);
        m_slots.SetSlotChanged([this](int32_t slot) { m_changed.push_back(slot); });
    }
    QString WriteFont(const char* fileName, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(m_dir.file(fileName));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    orvia::test::TempDir m_dir;
    orvia::legacy::CVnxFontSet m_fonts;
    CVaranoxFontSlots m_slots;
    std::vector<int32_t> m_changed;
};

TEST_F(LegacyFontSlots, OnlyTheDigitsOneToEightOfEitherBankNameASlot)
{
    const struct
    {
        const char* key;
        int32_t slot;
    } keys[] = {
        {"Alt + 1", 0},          {"Alt + 8", 7},          {"Alt + Shift + 1", 8}, {"Alt + Shift + 8", 15},
        {"Alt + 9", -1},         {"Alt + 0", -1},         {"Alt + Shift + 9", -1}, {"Alt + Shift + 0", -1},
        {"Alt + ", -1},          {"Ctrl + 1", -1},        {"Alt + Shift + 12", -1},
    };
    for (const auto& key : keys)
        EXPECT_EQ(CVaranoxFontSlots::SlotOfHotKey(QString::fromLatin1(key.key)), key.slot) << key.key;
    EXPECT_FALSE(m_slots.SelectSlotByHotKey(QStringLiteral("Alt + 1"))) << "a slot without a font file";
    EXPECT_FALSE(m_slots.SelectSlotByHotKey(QStringLiteral("Alt + 9")));
    EXPECT_FALSE(m_slots.SelectSlotByHotKey(QStringLiteral("Alt + Shift + 0")));
    EXPECT_EQ(m_slots.SelectedSlot(), CVaranoxFontSlots::kNoSlot);
}

TEST_F(LegacyFontSlots, AFileLoadsIntoTheSelectedSlotUnderANameOf31Characters)
{
    const QString path = WriteFont("HEADLINE.120", SlotFontBytes("A Very Long Legacy Typeface Name Indeed"));
    EXPECT_FALSE(m_slots.LoadFontFile(path)) << "no slot selected";
    m_slots.SelectSlot(15);
    ASSERT_TRUE(m_slots.LoadFontFile(path));
    const orvia::legacy::VnxFontData* font = m_fonts.Font(15);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->displayName.size(), 31);
    EXPECT_TRUE(font->displayName.startsWith(QStringLiteral("Varanox! (15) A Very")));
    EXPECT_EQ(m_fonts.FontName(15), path);
    EXPECT_EQ(m_fonts.Palette()[1], 0x1001u) << "the set takes the font's colour table";
    EXPECT_EQ(m_slots.Entry(15).fullPath, path);
    EXPECT_EQ(m_slots.Entry(15).fileName, QStringLiteral("HEADLINE.120"));
    EXPECT_EQ(m_slots.HotKeyText(15), QStringLiteral("Alt + Shift + 8"));
    EXPECT_TRUE(m_slots.HotKeyText(14).isEmpty());
    EXPECT_NE(std::find(m_changed.begin(), m_changed.end(), 15), m_changed.end());
}

TEST_F(LegacyFontSlots, AFileTheLibraryRefusesChangesNothing)
{
    m_slots.SelectSlot(2);
    const QString good = WriteFont("GOOD.1", SlotFontBytes("Good"));
    ASSERT_TRUE(m_slots.LoadFontFile(good));
    const uint32_t colour = m_fonts.Palette()[1];
    QByteArray cut = SlotFontBytes("Bad");
    cut.chop(40);
    QString error;
    EXPECT_FALSE(m_slots.LoadFontFile(WriteFont("BAD.2", cut), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_NE(m_fonts.Font(2), nullptr);
    EXPECT_EQ(m_fonts.Font(2)->name, QStringLiteral("Good"));
    EXPECT_EQ(m_fonts.FontName(2), good);
    EXPECT_EQ(m_fonts.Palette()[1], colour);
    EXPECT_EQ(m_slots.Entry(2).fullPath, good);
}

TEST_F(LegacyFontSlots, TheEntriesFollowTheFontSetAndAKeyAppliesItsSlot)
{
    const QString path = WriteFont("BODY.7", SlotFontBytes("Body"));
    m_fonts.LoadSlot(3, path, false);
    m_slots.WatchFontSet();
    EXPECT_EQ(m_slots.Entry(3).fullPath, path);
    m_fonts.LoadSlot(3, QString(), true);
    EXPECT_TRUE(m_slots.Entry(3).fullPath.isEmpty()) << "the set's notice reached the slots";
    m_fonts.LoadSlot(3, path, true);
    EXPECT_EQ(m_slots.Entry(3).fileName, QStringLiteral("BODY.7"));
    // No canvas: the slot is applied without one and selected.
    EXPECT_TRUE(m_slots.SelectSlotByHotKey(QStringLiteral("Alt + 4")));
    EXPECT_EQ(m_slots.SelectedSlot(), 3);
    m_slots.ClearEntry(3);
    EXPECT_FALSE(m_slots.SelectSlotByHotKey(QStringLiteral("Alt + 4")));
}

TEST_F(LegacyFontSlots, TheViewShowsTheSlotsLoadsAChosenFileAndIgnoresDrops)
{
    orvia::test::WidgetApplication();
    orvia::assetbrowser::CBrowserVaranoxIconView view(nullptr);
    view.SetSlots(&m_slots);
    view.resize(120, 400);
    view.show();
    view.OnInitialUpdate();
    ASSERT_EQ(view.List()->GetItemCount(), 16);
    view.List()->SetCurrentItem(8);
    const QString path = WriteFont("TITLE.9", SlotFontBytes("Title"));
    view.OnFontFileChosen(path);
    ASSERT_NE(m_fonts.Font(8), nullptr);
    const orvia::assetbrowser::BrowserCell* cell = view.List()->PageModel()->Cell(8);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, QStringLiteral("TITLE.9"));
    EXPECT_EQ(cell->subText, QStringLiteral("Alt + Shift + 1"));

    // A legacy font list dropped on the view changes nothing.
    QMimeData data;
    const std::vector<uint8_t> block = orvia::WriteBrowserListBlock({path.toStdString()});
    data.setData(QStringLiteral("OrviaVaranox"), QByteArray(reinterpret_cast<const char*>(block.data()),
                                                            static_cast<qsizetype>(block.size())));
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.List()->viewport(), &drop);
    EXPECT_TRUE(m_slots.Entry(0).fullPath.isEmpty());

    view.DeleteCurrent();
    EXPECT_TRUE(m_slots.Entry(8).fullPath.isEmpty());
    EXPECT_NE(m_fonts.Font(8), nullptr) << "the set keeps its font";
}

TEST_F(LegacyFontSlots, TheMenuShowsALoadedFontsTypefaceAndNamesElseUnavailable)
{
    const QString path = WriteFont("NEWS.4", SlotFontBytes("News"));
    m_slots.SelectSlot(4);
    ASSERT_TRUE(m_slots.LoadFontFile(path));
    EXPECT_EQ(m_slots.FontInfoLines(4),
              (QStringList{QStringLiteral("Typeface: Varanox! (4) News"), QStringLiteral("Name 1: News"),
                           QStringLiteral("Name 2: ")}));
    EXPECT_TRUE(m_slots.FontInfoLines(5).isEmpty()) << "no font file, no lines";
    // The set names a file it could not read: the slot has a file, no font.
    m_fonts.LoadSlot(6, m_dir.file("MISSING.6").c_str(), false);
    m_slots.SyncWithFontSet();
    ASSERT_TRUE(m_slots.HasFontFile(6));
    EXPECT_EQ(m_slots.FontInfoLines(6), QStringList{QStringLiteral("UNAVAILABLE")});

    orvia::test::WidgetApplication();
    orvia::assetbrowser::CBrowserVaranoxIconView view(nullptr);
    view.SetSlots(&m_slots);
    view.OnInitialUpdate();
    orvia::assetbrowser::CBrowserPopupMenu menu;
    view.PrepareContextMenu(4, menu);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts.push_back(action->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("&Custom Font Editor")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Font File: %1").arg(path)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Typeface: Varanox! (4) News")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Name 1: News")));
}

TEST_F(LegacyFontSlots, AFontIsSelectedByItsTypefaceAndASlotShowsASampleOfItsGlyphs)
{
    m_slots.SelectSlot(2);
    ASSERT_TRUE(m_slots.LoadFontFile(WriteFont("ONE.1", SlotFontBytes("Title"))));
    m_slots.SelectSlot(9);
    ASSERT_TRUE(m_slots.LoadFontFile(WriteFont("TWO.2", SlotFontBytes("Ticker"))));
    EXPECT_TRUE(m_slots.SelectVaranoxFontByName(QStringLiteral("Title")));
    EXPECT_EQ(m_slots.SelectedSlot(), 2) << "the text windows' face";
    EXPECT_TRUE(m_slots.SelectVaranoxFontByName(QStringLiteral("Varanox! (9) Ticker")));
    EXPECT_EQ(m_slots.SelectedSlot(), 9) << "the slot's own name";
    EXPECT_FALSE(m_slots.SelectVaranoxFontByName(QStringLiteral("Tit")));
    EXPECT_FALSE(m_slots.SelectVaranoxFontByName(QString()));
    EXPECT_EQ(m_slots.SelectedSlot(), 9) << "no match keeps the selection";

    // The test font's four glyphs (codes 0 to 3) are all 0x5A rows; the
    // name has none of them, so the sample is those glyphs.
    const QImage picture = m_slots.Thumbnail(2, 80);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(80, 80));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 0);
    EXPECT_LT(dark, 80 * 80 / 2);
    EXPECT_TRUE(m_slots.Thumbnail(3, 80).isNull()) << "an empty slot has no picture";
    m_slots.ClearEntry(2);
    EXPECT_TRUE(m_slots.Thumbnail(2, 80).isNull());
}

TEST(VaranoxFontThumbnail, AGlyphOutsideTheBitmapBlockIsNotDrawn)
{
    orvia::legacy::VnxFontData font;
    font.name = QStringLiteral("AB");
    font.height = 2;
    font.characters.resize(0x43);
    font.characters[0x41][1] = 8;                  // 'A': one byte a row, at 0
    font.characters[0x42][1] = 8;                  // 'B': at 0x100, past the block
    font.characters[0x42][4] = 0x01;
    font.bitmaps = {0xFF, 0xFF};
    const QImage picture = orvia::assetbrowser::RenderVaranoxFontThumbnail(font, 40);
    ASSERT_FALSE(picture.isNull());
    font.characters[0x41][1] = 0;
    EXPECT_TRUE(orvia::assetbrowser::RenderVaranoxFontThumbnail(font, 40).isNull()) << "nothing drawable";
}

} // namespace
