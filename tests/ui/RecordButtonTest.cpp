// The macro shot box's record button through mouse events: holding it down
// with the left button shows its partner (Play) pressed, with Play's pressed
// face and without running Play's click; releasing clears it. Without a
// partner, or with the other buttons, it is a plain image button.

#include "ui/controls/ImageButton.h"
#include "ui/controls/RecordButton.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

void SendRecordButtonMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

QImage RecordButtonStrip()
{
    QImage strip(4 * 23, 21, QImage::Format_ARGB32);
    for (int x = 0; x < strip.width(); ++x) {
        for (int y = 0; y < strip.height(); ++y)
            strip.setPixel(x, y, qRgb(40 * (x / 23 + 1), 0, 0));
    }
    return strip;
}

// The application comes before the buttons.
struct RecordButtonApplication
{
    RecordButtonApplication() { orvia::test::WidgetApplication(); }
};

struct ShotBoxButtons : RecordButtonApplication
{
    ShotBoxButtons()
    {
        record.LoadImages(RecordButtonStrip(), true);
        play.LoadImages(RecordButtonStrip(), true);
        QObject::connect(&play, &QAbstractButton::clicked, [this] { ++playClicks; });
        QObject::connect(&record, &QAbstractButton::clicked, [this] { ++recordClicks; });
    }

    CRecordButton record;
    CImageButton play;
    int playClicks = 0;
    int recordClicks = 0;
};

TEST(RecordButton, HoldingRecordShowsPlayPressedAndReleasingClearsIt)
{
    ShotBoxButtons buttons;
    buttons.record.SetPartner(&buttons.play);

    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(buttons.record.isDown());
    EXPECT_TRUE(buttons.play.isDown());
    EXPECT_EQ(buttons.play.CurrentFace(), CImageButton::kPressedFace);

    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(buttons.record.isDown());
    EXPECT_FALSE(buttons.play.isDown());
    EXPECT_EQ(buttons.play.CurrentFace(), CImageButton::kNormalFace);
    EXPECT_EQ(buttons.playClicks, 0) << "only Play's look follows Record";
    EXPECT_EQ(buttons.recordClicks, 1);
    EXPECT_TRUE(buttons.record.IsRecording());
}

TEST(RecordButton, WithoutAPartnerItIsAPlainImageButton)
{
    ShotBoxButtons buttons;

    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(buttons.record.CurrentFace(), CImageButton::kPressedFace);
    EXPECT_FALSE(buttons.play.isDown());
    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(buttons.recordClicks, 1);
    EXPECT_TRUE(buttons.record.IsRecording());
    EXPECT_FALSE(buttons.play.isDown());
}

TEST(RecordButton, OnlyTheLeftButtonMovesThePartner)
{
    ShotBoxButtons buttons;
    buttons.record.SetPartner(&buttons.play);
    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(buttons.play.isDown());
    SendRecordButtonMouse(buttons.record, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_FALSE(buttons.play.isDown());
    EXPECT_EQ(buttons.recordClicks, 0);
}

TEST(RecordButton, APartnerDestroyedWhileHeldIsForgotten)
{
    orvia::test::WidgetApplication();
    CRecordButton record;
    record.resize(23, 21);
    auto play = std::make_unique<CImageButton>();
    record.SetPartner(play.get());
    SendRecordButtonMouse(record, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(play->isDown());
    play.reset();
    SendRecordButtonMouse(record, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(record.isDown());
}

// The shot box's own faces: Play is picture 369, Record 371, four faces of
// 24 x 22 each.
TEST(RecordButton, TheShotBoxPicturesGiveFourFacesEach)
{
    orvia::test::WidgetApplication();
    constexpr uint32_t kPlayFaces = 369;
    constexpr uint32_t kRecordFaces = 371;
    for (uint32_t picture : {kPlayFaces, kRecordFaces}) {
        SCOPED_TRACE(picture);
        CRecordButton button;
        ASSERT_TRUE(button.LoadImages(picture, true));
        EXPECT_EQ(button.size(), QSize(24, 22));
        EXPECT_NE(button.FaceImage(CImageButton::kNormalFace), button.FaceImage(CImageButton::kPressedFace));
    }
    CImageButton none;
    EXPECT_FALSE(none.LoadImages(1, true)) << "no such picture";
}

} // namespace
