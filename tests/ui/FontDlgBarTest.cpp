// The font bar over a canvas document that records its hints: the size
// box, the style buttons and the space-width hint, the keyboard filter, a
// face that is not installed, and the swatch picks, refreshes and palette
// colours over the main frame's palette set.

#include "ui/FontDlgBar.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/fonts/FontFaceList.h"
#include "ui/SwatchCbox.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerDialogs.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using orvia::ui::CFontDlgBar;
using orvia::ui::CSwatchCbox;

// The canvas view as the bar's hints reach it.
class HintLog : public orvia::IDocumentView
{
public:
    struct Hint
    {
        uint32_t hint;
        intptr_t value;
        QString text; // a face hint's name
    };
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        const bool face = hint == 0x10009u && object;
        hints.push_back({hint, reinterpret_cast<intptr_t>(object),
                         face ? QString::fromLocal8Bit(static_cast<const char*>(object)) : QString()});
    }
    bool IsCanvasView() const override { return true; }
    std::vector<Hint> hints;
};

class FontBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        store = std::make_unique<CRegistryStore>(dir.file("settings.reg"));
        frame = std::make_unique<orvia::CMainFrame>(store.get());
        document.AddView(&log);
        bar = std::make_unique<CFontDlgBar>(nullptr, frame.get());
    }
    void TearDown() override
    {
        bar.reset();
        document.RemoveView(&log);
    }
    void Key(QWidget* to, Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }

    orvia::test::TempDir dir;
    std::unique_ptr<CRegistryStore> store;
    std::unique_ptr<orvia::CMainFrame> frame;
    CTimelineDoc document;
    HintLog log;
    orvia::ScopedService<CTimelineDoc> current{&document};
    std::unique_ptr<CFontDlgBar> bar;
};

TEST_F(FontBar, TheSizeBoxListsItsSizesAndAppliesATypedSizeAsAtoiReadsIt)
{
    QComboBox* sizes = bar->SizeBox();
    ASSERT_EQ(sizes->count(), 198);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("10"));
    EXPECT_EQ(sizes->itemText(197), QStringLiteral("995"));
    EXPECT_EQ(sizes->findText(QStringLiteral("50")), 8) << "the current size once, in its place";
    EXPECT_EQ(sizes->currentText(), QStringLiteral("50"));

    QLineEdit* edit = sizes->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    for (const char* typed : {"1", "2", "a"})
        Key(edit, typed[0] == 'a' ? Qt::Key_A : static_cast<Qt::Key>(Qt::Key_0 + (typed[0] - '0')), QLatin1String(typed));
    EXPECT_EQ(edit->text(), QStringLiteral("12")) << "the letter is swallowed";
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(edit, &leave);
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.front().hint, 0x20009u);
    EXPECT_EQ(log.hints.front().value, 12);
    EXPECT_EQ(bar->Data().size, 12);

    // A chosen size; a text without leading digits gives 0.
    log.hints.clear();
    sizes->setCurrentIndex(2);
    Q_EMIT sizes->activated(2);
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.front().value, 20);
    log.hints.clear();
    sizes->setEditText(QStringLiteral("x7"));
    bar->Data().size = 50;
    Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    QApplication::sendEvent(edit, &leave);
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.front().value, 0);
}

TEST_F(FontBar, BoldSendsItsFlagThenTheSpaceWidthWhenItChanged)
{
    const QStringList faces = orvia::FontFaceNames();
    ASSERT_FALSE(faces.isEmpty());
    LOGFONTA font{};
    font.lfHeight = 50;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, faces.front().toLocal8Bit().constData(), sizeof font.lfFaceName - 1);
    document.RestoreTextStyle(font, EFFPAR(), 0);

    QAbstractButton* bold = bar->Button(CFontDlgBar::kIdBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->text(), QStringLiteral("Bld"));
    bold->click();
    ASSERT_EQ(log.hints.size(), 2u);
    EXPECT_EQ(log.hints[0].hint, 0x30009u);
    EXPECT_EQ(log.hints[0].value, 1);
    EXPECT_EQ(log.hints[1].hint, 0x4000Cu);
    EXPECT_GT(log.hints[1].value, 0);
    EXPECT_EQ(document.GetStoredSpaceWidth(), log.hints[1].value) << "the document stores the width it was told";
    EXPECT_TRUE(bold->isChecked());
    // The document's font did not change: no second width.
    log.hints.clear();
    bold->click();
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x30009u);
    EXPECT_EQ(log.hints[0].value, 0);

    log.hints.clear();
    bar->Button(CFontDlgBar::kIdItalic)->click();
    bar->Button(CFontDlgBar::kIdUnderline)->click();
    ASSERT_EQ(log.hints.size(), 2u);
    EXPECT_EQ(log.hints[0].hint, 0x40009u);
    EXPECT_EQ(log.hints[1].hint, 0x50009u);

    // Justification: code 12, kind 3, the index.
    log.hints.clear();
    bar->SetJustification(32849);
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x3000Cu);
    EXPECT_EQ(log.hints[0].value, 2);
    EXPECT_EQ(bar->Data().justification, 2);
}

TEST_F(FontBar, AFaceNotInstalledStaysInTheEditAndAChosenFaceIsSentByName)
{
    LOGFONTA font{};
    font.lfHeight = 40;
    font.lfWeight = 700;
    font.lfUnderline = 1;
    std::strncpy(font.lfFaceName, "No Such Face Here", sizeof font.lfFaceName - 1);
    bar->ShowTextStyle(font, EFFPAR(), 0);
    EXPECT_EQ(bar->FontBox()->currentIndex(), -1);
    EXPECT_EQ(bar->FontBox()->currentText(), QStringLiteral("No Such Face Here"));
    EXPECT_EQ(bar->SizeBox()->currentText(), QStringLiteral("40"));
    EXPECT_TRUE(bar->Button(CFontDlgBar::kIdBold)->isChecked());
    EXPECT_TRUE(bar->Button(CFontDlgBar::kIdUnderline)->isChecked());
    EXPECT_FALSE(bar->Button(CFontDlgBar::kIdItalic)->isChecked());
    EXPECT_TRUE(log.hints.empty()) << "showing the caret's style sends nothing";

    ASSERT_GT(bar->FontBox()->count(), 0);
    bar->FontBox()->setCurrentIndex(0);
    Q_EMIT bar->FontBox()->activated(0);
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints[0].hint, 0x10009u);
    EXPECT_EQ(log.hints[0].text, bar->FontBox()->itemText(0).left(31));
}

TEST_F(FontBar, TheKeyboardFilterLetsThroughOnlyWhatEachControlTakes)
{
    QLineEdit* face = bar->FontBox()->lineEdit();
    face->clear();
    Key(face, Qt::Key_A, QStringLiteral("A"));
    Key(face, Qt::Key_1, QStringLiteral("1"));
    Key(face, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(face->text(), QStringLiteral("Ab")) << "letters only in the face box";
    // Keys without characters reach the control.
    Key(face, Qt::Key_Left, QString());
    EXPECT_EQ(face->cursorPosition(), 1);

    const struct
    {
        QWidget* control;
        Qt::Key key;
        const char* text;
        bool swallowed;
    } cases[] = {
        {bar->FaceSwatch(), Qt::Key_A, "a", true},
        {bar->FaceSwatch(), Qt::Key_Escape, "\x1b", false},
        {bar->Button(CFontDlgBar::kIdBold), Qt::Key_Space, " ", true},
        {bar->Button(CFontDlgBar::kIdBold), Qt::Key_Escape, "\x1b", true},
        {bar->SizeBox()->lineEdit(), Qt::Key_Escape, "\x1b", false},
        {bar->SizeBox()->lineEdit(), Qt::Key_Minus, "-", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QLatin1String(c.text));
        EXPECT_EQ(bar->eventFilter(c.control, &press), c.swallowed);
    }
    EXPECT_FALSE(bar->Button(CFontDlgBar::kIdBold)->isChecked()) << "a swallowed space clicks nothing";
}

TEST_F(FontBar, SwatchPicksApplyTheirColourOrOpenNothingWithoutAPicker)
{
    ROVUColorGradient& palettes = frame->GetPalettes();
    palettes.SetPaletteEntryColor(0, 2, 0x00A0B0);
    AnchorRamp ramp = palettes.GetEntry(2, 0)->anchors;
    ASSERT_TRUE(palettes.SetPaletteEntryAnchors(1, 4, ramp.data()));
    bar->RefreshSwatchItem(CFontDlgBar::kFaceComponent, 19, true, false);
    CSwatchCbox* face = bar->FaceSwatch();
    CSwatchCbox* edge = bar->EdgeSwatch();
    ASSERT_EQ(face->count(), CSwatchCbox::kItems);
    EXPECT_EQ(face->ItemData(0), 0xFFFFFF) << "the face colour in use";
    EXPECT_EQ(face->ItemData(3), 0x00A0B0);
    EXPECT_EQ(face->ItemData(17), CSwatchCbox::kNoColour);
    EXPECT_EQ(edge->ItemData(5), CSwatchCbox::kGradientMarker);

    // Item 0 changes nothing; the last item applies nothing (no picker here).
    Q_EMIT face->activated(0);
    EXPECT_TRUE(log.hints.empty());
    EXPECT_FALSE(bar->OperatorPicked());
    Q_EMIT face->activated(17);
    EXPECT_TRUE(log.hints.empty());
    EXPECT_TRUE(bar->OperatorPicked());

    face->setCurrentIndex(3);
    Q_EMIT face->activated(3);
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x1000Cu);
    EXPECT_EQ(log.hints[0].value, 0x00A0B0);
    EXPECT_EQ(bar->Data().faceColour, 0x00A0B0u);

    // A gradient edge entry: kind 6 pointing at the entry of the edge
    // palette, which becomes the palette set's current group; the 3D
    // template's edge takes the entry's corner anchors (the selection is no
    // 3D character).
    log.hints.clear();
    ASSERT_TRUE(palettes.SetCurrentGroup(3));
    edge->setCurrentIndex(5);
    Q_EMIT edge->activated(5);
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x6000Cu);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(log.hints[0].value), 4);
    EXPECT_EQ(palettes.GetCurrentGroup(), 1) << "the canvas reads entry 4 of the edge palette";
    const EFFPAR& effects = document.GetCurrentTextEffects();
    EXPECT_NE(effects.edgeHasRamp[5], 0);
    EXPECT_EQ(effects.edgeRamp[5][3].Color(), ramp[3].Color());
    EXPECT_EQ(effects.edgeRamp[5][1].inUse, 0);
}

TEST_F(FontBar, PicksSetTheDocumentsColourTargetWhichThePickerEditsAfterAFontToolsChange)
{
    orvia::ui::CColorPickerDialogs pickers;
    orvia::ScopedService<orvia::views::IColorPicker> installed(&pickers);
    bar->RefreshSwatchItem(CFontDlgBar::kFaceComponent, 19, true, false);
    bar->EdgeSwatch()->setCurrentIndex(2);
    Q_EMIT bar->EdgeSwatch()->activated(2);
    EXPECT_EQ(document.GetColourTarget(), 1);
    CColorDlg* picker = pickers.Picker();

    // The selection mode (0) for another component: the last change's
    // source decides which palette the picker edits.
    struct Case
    {
        int32_t source;
        int32_t target;
        int page; // -1: the page before stays
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{3, 0, 1}, Case{2, 0, -1}, Case{-1, 0, -1}}) {
        if (picker)
            picker->SetPalettePage(4);
        document.SetLastChangeSource(c.source);
        document.SetColourTarget(c.target);
        bar->ShowColourPicker(2, 0, false);
        picker = pickers.Picker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->CurrentPage(), c.page < 0 ? 4 : c.page) << "source " << c.source;
    }

    // The edge's more-colours item: the edge palette after a font tools change.
    document.SetLastChangeSource(0);
    picker->SetPalettePage(4);
    Q_EMIT bar->EdgeSwatch()->activated(bar->EdgeSwatch()->count() - 1);
    EXPECT_EQ(document.GetColourTarget(), 1);
    EXPECT_EQ(picker->CurrentPage(), 1);
    bar->FaceSwatch()->setCurrentIndex(1);
    Q_EMIT bar->FaceSwatch()->activated(1);
    EXPECT_EQ(document.GetColourTarget(), 0);
}

TEST_F(FontBar, RefreshesAndPaletteColoursFollowTheSwatches)
{
    ROVUColorGradient& palettes = frame->GetPalettes();
    palettes.SetPaletteEntryColor(1, 15, 0x123456);
    bar->RefreshSwatchItem(CFontDlgBar::kEdgeComponent, 16, true, true);
    EXPECT_EQ(bar->EdgePaletteColours()[15], 0x123456u) << "the sixteenth edge colour";
    EXPECT_EQ(bar->EdgeSwatch()->ItemData(16), 0x123456);
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x2000Cu);
    // Items 0, 17 and 18 change nothing.
    log.hints.clear();
    for (const int32_t item : {0, 17, 18})
        bar->RefreshSwatchItem(CFontDlgBar::kEdgeComponent, item, true, true);
    EXPECT_TRUE(log.hints.empty());

    EXPECT_EQ(bar->GetPaletteColours(2), CFontDlgBar::StandardColours());
    EXPECT_EQ(CFontDlgBar::StandardColours()[2], 0x000080u) << "red 128";
    CFontDlgBar::PaletteColours colours{};
    for (size_t at = 0; at < colours.size(); ++at)
        colours[at] = 0x010101u * static_cast<uint32_t>(at);
    bar->SetColourAndPalette(CFontDlgBar::kFaceComponent, 0x00FF00, colours);
    EXPECT_EQ(bar->GetPaletteColours(CFontDlgBar::kFaceComponent), colours);
    EXPECT_EQ(bar->FaceSwatch()->currentIndex(), 0);
    ASSERT_EQ(log.hints.size(), 1u);
    EXPECT_EQ(log.hints[0].hint, 0x1000Cu);
    EXPECT_EQ(log.hints[0].value, 0x00FF00);
}

TEST_F(FontBar, ReloadingFallsBackToTheStandardColoursOnAnEmptyStore)
{
    store->DeleteKey(QStringLiteral("Palettes"));
    bar->ReloadSwatches();
    for (int32_t item = 1; item <= CSwatchCbox::kStoredItems; ++item)
        EXPECT_EQ(static_cast<uint32_t>(bar->FaceSwatch()->ItemData(item)), CFontDlgBar::StandardColours()[static_cast<size_t>(item - 1)]) << item;
    EXPECT_EQ(bar->FaceSwatch()->count(), CSwatchCbox::kItems);
}

} // namespace
