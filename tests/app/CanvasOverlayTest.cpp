// The canvas document's overlay shapes over the canvas view of the running
// program: the root object's DrawList (as a plug-in or a macro calls it, its
// record stream by reference) puts a rectangle and a line on the document's
// list, and the view's paint outlines both over the frame; a stream by
// value changes nothing.

#include "app/OrviaApp.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "automation/root/OrviaObject.h"
#include "document/ITVElementList.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/egl/Image.h"
#include "support/ReferenceImage.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QColor>
#include <QImage>

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace canvas_overlay_test {

using namespace orvia;

// A rectangle of radius 20 round (100, 100) in red and a line from (10, 10)
// to (200, 50) in green, y counted up from the view's bottom edge.
const std::vector<int32_t> kOverlayStream{2, 1, 100, 100, 20, 0x0000FF, 2, 10, 10, 200, 50, 0x00FF00};

Variant StreamArray(const std::vector<int32_t>& words)
{
    std::vector<Variant> elements;
    for (int32_t word : words)
        elements.push_back(Variant::FromI4(word));
    return Variant::FromTypedArray(VT_I4, std::move(elements));
}

Image ImageOf(const QImage& shot)
{
    const QImage rgba = shot.convertToFormat(QImage::Format_RGBA8888);
    Image image(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        for (int x = 0; x < rgba.width(); ++x) {
            const QRgb p = rgba.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16)
                                         | (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// The pixels of the view's picture close to an opaque colour.
int PixelsNear(const QImage& shot, QColor colour)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor p = shot.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40
                             && std::abs(p.blue() - colour.blue()) < 40
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST(CanvasOverlay, DrawListShapesAreOutlinedOverTheCanvasView)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    // The canvas frame at the size the reference pictures were drawn at,
    // and room for its canvas scroll bars.
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (QMdiSubWindow* canvasFrame = app.GetMainWindow() ? app.GetMainWindow()->GetCanvasFrame() : nullptr)
        canvasFrame->setGeometry(184, 104, 528 + scrollBar, 389 + scrollBar);
    QCoreApplication::processEvents();
    ::unsetenv("DISPLAY");
    {
        CMfcglView* view = app.GetCanvasView();
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(document, nullptr);
        auto* root = new automation::COrviaObject;
        Variant result;

        // By value: nothing is drawn.
        ASSERT_EQ(root->InvokeByName(QStringLiteral("DrawList"), DISPATCH_METHOD, {StreamArray(kOverlayStream)}, &result),
                  S_OK);
        EXPECT_TRUE(document->GetITVElementList().IsEmpty());
        view->DrawNow();
        const QImage plain = view->grab().toImage();
        EXPECT_EQ(PixelsNear(plain, Qt::red), 0);

        // By reference: both shapes, outlined over the frame.
        Variant stream = StreamArray(kOverlayStream);
        ASSERT_EQ(root->InvokeByName(QStringLiteral("DrawList"), DISPATCH_METHOD, {Variant::FromTypedByRef(&stream)},
                                     &result),
                  S_OK);
        EXPECT_EQ(document->GetITVElementList().Count(), 2);
        view->DrawNow();
        const QImage shot = view->grab().toImage();
        EXPECT_GT(PixelsNear(shot, Qt::red), 100) << "the rectangle's outline";
        EXPECT_GT(PixelsNear(shot, Qt::green), 100) << "the line";
        // The rectangle's top-left corner: x - r, h - y - r in the view's pixels.
        const QColor corner = shot.pixelColor(80, view->height() - 120);
        EXPECT_GT(corner.red(), 200) << corner.name().toStdString();
        test::ExpectImageMatchesReference(ImageOf(shot), "app/canvas_drawlist_overlay", 24);
        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace canvas_overlay_test
