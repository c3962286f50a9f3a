// The XYZ page's position alignment through the current output: its "M"
// button keys the X position the canvas buffer's screen alignment gives
// (the text window centred in the view angle's viewport), and leaves Y.

#include "ui/properties/CurrentOutputAlignment.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "text/window/LayoutTestSupport.h"
#include "text/window/Window2D.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/XYZParamPage.h"

#include "gl/GLSelect.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const CS kAlignCanvas(720, 486, 9, 10, 0, 0, 29.97f);

bool AlignNoButton()
{
    return false;
}

TEST(CurrentOutputAlignment, TheXYZPagesMiddleButtonCentresTheWindowOnTheCurrentOutput)
{
    orvia::test::WidgetApplication();
    orvia::test::MatrixGL gl;
    const int32_t savedType = orvia::CurrentContextType();
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    orvia::SetCurrentContextType(ContextTypeWin);
    gl.PixelProjection(720, 486);
    {
        orvia::test::EditorCanvas editor(kAlignCanvas);
        orvia::ScopedService<CTimelineDoc> current(&editor.Document());
        orvia::ScopedService<orvia::IUndoHost> host(&editor.Document());
        CCurrentOutputAlignment alignment;
        orvia::ScopedService<orvia::ui::INodeScreenAlignment> service(&alignment);
        orvia::CFrameBuffer* buffer = editor.CanvasBuffer();
        ASSERT_NE(buffer, nullptr);
        orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
        angle.SetViewport(0, 0, 720, 486);
        angle.SetProjection(gl.projection);
        CWindow2D* window = editor.AddText(QStringLiteral("ALIGN"), 40.0, 30.0, 200, 100);
        ASSERT_NE(window, nullptr);
        CNode* node = window->GetOwnerNode();
        ASSERT_NE(node, nullptr);
        double y = 0.0, before = 0.0;
        ASSERT_TRUE(node->GetAttributeAt(orvia::attr::YPosition, &y, 0, 0));
        ASSERT_TRUE(node->GetAttributeAt(orvia::attr::XPosition, &before, 0, 0));
        double expectedX = NAN, expectedY = NAN;
        ASSERT_TRUE(buffer->AlignToScreen(orvia::CFrameBuffer::kAlignCentre, CXYZParamPage::kAlignUnchanged, node, 0,
                                          &expectedX, &expectedY));
        EXPECT_TRUE(std::isnan(expectedY)) << "an axis left alone is not written";

        CStyleDoc styleDoc;
        CStyleView view(styleDoc, &editor.Document());
        view.SetButtonHeldQuery(&AlignNoButton);
        editor.Document().SelectNode(node, true, false, false, nullptr);
        view.UpdatePages(false, nullptr);
        auto* middle = dynamic_cast<QAbstractButton*>(
            view.Pages()->XYZPage()->Control(CXYZParamPage::kAlignPositionFirst + 1));
        ASSERT_NE(middle, nullptr);
        middle->click();
        double x = NAN, after = NAN;
        ASSERT_TRUE(node->GetAttributeAt(orvia::attr::XPosition, &x, 0, 0));
        ASSERT_TRUE(node->GetAttributeAt(orvia::attr::YPosition, &after, 0, 0));
        EXPECT_NEAR(x, expectedX, 1e-6);
        EXPECT_GT(std::fabs(x - before), 1.0) << "the window was not centred before";
        EXPECT_DOUBLE_EQ(after, y);
    }
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    orvia::SetCurrentContextType(savedType);
}

} // namespace
