// The colour button as its owners use it: white text on a coloured face, a
// hot pair while hovered, a disabled pair; latched with and without a
// pressed border; hover started by a mouse move and ended by the poll
// finding the cursor outside. Pictures are compared with references, and
// the text's place is measured where it moves.

#include "ui/controls/ColorButton.h"

#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kButtonText = 0xFFFFFF;
constexpr uint32_t kButtonFace = 0x802000;    // dark blue (0x00BBGGRR)
constexpr uint32_t kButtonHotText = 0x00FFFF; // yellow
constexpr uint32_t kButtonHotFace = 0x0000C0; // red
constexpr uint32_t kButtonGreyText = 0x808080;
constexpr uint32_t kButtonGreyFace = 0xD0D0D0;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;

orvia::Image ColorButtonPicture(const QImage& picture)
{
    const QImage shot = picture.convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16)
                                         | (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// The box of the pixels inside `area` that are not the colour `face`.
QRect ColorButtonInkBox(const QImage& picture, const QRect& area, uint32_t face)
{
    const QRgb faceRgb = CColorControl::QColorOf(face).rgb();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixel(x, y) != faceRgb)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int ColorButtonPixelsOf(const QImage& picture, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

void SendColorButtonMove(QWidget& widget, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

class ColorButton : public ::testing::Test
{
protected:
    ColorButton()
    {
        orvia::test::WidgetApplication();
        button = std::make_unique<CColorButton>(QStringLiteral("Scrub"));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->SetColors(kButtonText, kButtonFace, kButtonHotText, kButtonHotFace);
        button->SetDisabledColors(kButtonGreyText, kButtonGreyFace);
        button->SetFont(14);
    }

    QImage Picture() const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Inside the frame of a button pressed with a 3-pixel border.
    static QRect Inside(int border)
    {
        const int inset = CColorButton::kEdgeWidth + border;
        return QRect(inset, inset, kButtonWidth - 2 * inset, kButtonHeight - 2 * inset);
    }

    std::unique_ptr<CColorButton> button;
};

TEST_F(ColorButton, ColoursStartUnsetWithWhiteBrushesAndSetColorsRemakesThem)
{
    CColorButton fresh;
    EXPECT_EQ(fresh.FaceBrush().color(), QColor(Qt::white));
    EXPECT_EQ(fresh.HotFaceBrush().color(), QColor(Qt::white));
    EXPECT_FALSE(fresh.IsHovering());
    EXPECT_EQ(fresh.PressedBorderWidth(), 0);
    EXPECT_FALSE(fresh.IsLatched());

    fresh.SetColors(kButtonText, kButtonFace, kButtonHotText, kButtonHotFace);
    EXPECT_EQ(fresh.FaceBrush().color(), QColor(0x00, 0x20, 0x80));
    EXPECT_EQ(fresh.HotFaceBrush().color(), QColor(0xC0, 0x00, 0x00));
    EXPECT_EQ(fresh.HotTextColour(), kButtonHotText);
}

TEST_F(ColorButton, WithoutTextOnlyTheFrameAndTheFaceAreDrawn)
{
    button->setText(QString());
    const QImage picture = Picture();
    const QRect inside = Inside(0);
    EXPECT_EQ(ColorButtonPixelsOf(picture, inside, CColorControl::QColorOf(kButtonFace).rgb()),
              inside.width() * inside.height());
    EXPECT_NE(picture.pixel(0, 0), CColorControl::QColorOf(kButtonFace).rgb()) << "the frame is not the face";
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(picture), "ui/controls/colour_button_empty", 8);
}

TEST_F(ColorButton, LatchedWithoutABorderIsSunkenAndMovesItsTextOneRightAndOneDown)
{
    const QImage raised = Picture();
    button->SetLatched(true);
    const QImage latched = Picture();

    const QRect area = Inside(0);
    const QRect before = ColorButtonInkBox(raised, area, kButtonFace);
    const QRect after = ColorButtonInkBox(latched, area, kButtonFace);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(after.topLeft(), before.topLeft() + QPoint(1, 1));
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(latched.pixel(0, 0), button->palette().shadow().color().rgb()) << "the pushed frame's outline";
    EXPECT_NE(raised.pixel(0, 0), latched.pixel(0, 0));
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(raised), "ui/controls/colour_button_raised", 24);
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(latched), "ui/controls/colour_button_latched", 24);
}

TEST_F(ColorButton, LatchedWithABorderOfThreeIsFramedInBlackAndKeepsItsText)
{
    const QImage raised = Picture();
    button->SetPressedBorderWidth(3);
    button->SetLatched(true);
    const QImage framed = Picture();

    const int frame = CColorButton::kEdgeWidth + 3;
    const QRect all(0, 0, kButtonWidth, kButtonHeight);
    const QRect inside = Inside(3);
    EXPECT_EQ(ColorButtonPixelsOf(framed, all, qRgb(0, 0, 0)), all.width() * all.height() - inside.width() * inside.height());
    EXPECT_EQ(framed.pixel(frame - 1, frame - 1), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(frame, frame), CColorControl::QColorOf(kButtonFace).rgb());
    EXPECT_EQ(ColorButtonInkBox(framed, inside, kButtonFace), ColorButtonInkBox(raised, inside, kButtonFace))
        << "the text does not move";
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(framed), "ui/controls/colour_button_border3", 24);
}

TEST_F(ColorButton, PressingWithTheMouseDrawsAsLatched)
{
    button->SetPressedBorderWidth(3);
    button->setDown(true);
    EXPECT_EQ(Picture().pixel(0, 0), qRgb(0, 0, 0));
    button->setDown(false);
    EXPECT_NE(Picture().pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(ColorButton, HoverTurnsHotOnAMoveAndEndsWhenThePollFindsTheCursorOutside)
{
    button->show();
    QCursor::setPos(button->mapToGlobal(QPoint(kButtonWidth / 2, kButtonHeight / 2)));
    SendColorButtonMove(*button, QPoint(kButtonWidth / 2, kButtonHeight / 2));
    ASSERT_TRUE(button->IsHovering());
    ASSERT_NE(button->HoverTimerId(), 0);
    const QImage hot = Picture();
    EXPECT_EQ(hot.pixel(Inside(0).topLeft()), CColorControl::QColorOf(kButtonHotFace).rgb());
    EXPECT_GT(ColorButtonPixelsOf(hot, Inside(0), CColorControl::QColorOf(kButtonHotText).rgb()), 0) << "hot text";
    EXPECT_EQ(ColorButtonPixelsOf(hot, Inside(0), CColorControl::QColorOf(kButtonText).rgb()), 0);
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(hot), "ui/controls/colour_button_hover", 24);

    // A second move while hovering starts no second timer.
    const int timer = button->HoverTimerId();
    SendColorButtonMove(*button, QPoint(3, 3));
    EXPECT_EQ(button->HoverTimerId(), timer);

    // The poll with the cursor still inside keeps the hover.
    QTimerEvent inside(timer);
    QApplication::sendEvent(button.get(), &inside);
    EXPECT_TRUE(button->IsHovering());

    QCursor::setPos(button->mapToGlobal(QPoint(kButtonWidth + 40, kButtonHeight + 40)));
    QTimerEvent outside(timer);
    QApplication::sendEvent(button.get(), &outside);
    EXPECT_FALSE(button->IsHovering());
    EXPECT_EQ(button->HoverTimerId(), 0);
    EXPECT_EQ(Picture().pixel(Inside(0).topLeft()), CColorControl::QColorOf(kButtonFace).rgb());
}

TEST_F(ColorButton, DisabledIgnoresTheHotColoursAndEmbossesItsText)
{
    button->show();
    SendColorButtonMove(*button, QPoint(kButtonWidth / 2, kButtonHeight / 2));
    button->setEnabled(false);
    const QImage picture = Picture();
    const QRect inside = Inside(0);
    EXPECT_EQ(picture.pixel(inside.topLeft()), CColorControl::QColorOf(kButtonGreyFace).rgb());
    EXPECT_EQ(ColorButtonPixelsOf(picture, inside, CColorControl::QColorOf(kButtonHotFace).rgb()), 0);
    EXPECT_EQ(ColorButtonPixelsOf(picture, inside, CColorControl::QColorOf(kButtonHotText).rgb()), 0);
    EXPECT_GT(ColorButtonPixelsOf(picture, inside, CColorControl::QColorOf(kButtonGreyText).rgb()), 0);
    EXPECT_GT(ColorButtonPixelsOf(picture, inside, button->palette().light().color().rgb()), 0) << "the emboss";
    orvia::test::ExpectImageMatchesReference(ColorButtonPicture(picture), "ui/controls/colour_button_disabled", 24);
}

TEST_F(ColorButton, SetFontTakesArialWithoutAFaceAndASecondCallReplacesTheFirst)
{
    button->SetFont(20);
    EXPECT_EQ(button->ButtonFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(button->ButtonFont().pixelSize(), 20);
    EXPECT_EQ(button->font().pixelSize(), 20);

    button->SetFont(11, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button->ButtonFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button->font().pixelSize(), 11);
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Sans"));
}

} // namespace
