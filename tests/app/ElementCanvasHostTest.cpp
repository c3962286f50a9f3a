// The canvas view as the program's element proxies reach it: the program
// with its windows on Qt's offscreen platform, an image of the canvas
// document's scene reached through the element factory. A relative Move
// drags the element as the canvas mouse tool does: over its whole path with
// frame -1, else keyed at the frame given, the canvas's own switch and frame
// given back. The canvas background proxy imports an image file as the
// canvas background with its apply mode, and in the editing system's mode
// its rectangle is the whole canvas.

#include "app/OrviaApp.h"

#include "automation/elements/BackgroundProxy.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "platform/prompt/PromptService.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace element_canvas_host_test {

using namespace orvia;

Variant HostCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
        << name;
    return result;
}

Variant HostGet(CDispatchObject& object, const char* name)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
    return result;
}

void HostPut(CDispatchObject& object, const char* name, Variant value)
{
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr), S_OK)
        << name;
}

Variant Drag(CDispatchObject& element, int32_t dx, int32_t frame)
{
    return HostCall(element, "Move",
                    {Variant::FromI4(dx), Variant::FromI4(0), Variant::FromI4(frame), Variant::FromBool(true)});
}

// The document's hints a view of it is given: the select hints counted.
class HostHints : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t code, void*) override
    {
        if (code == orvia::hint::kSelectNode)
            ++selected;
    }
    int selected = 0;
};

TEST(ElementCanvasHost, ElementsAreDraggedByTheCanvasAndTheCanvasTakesABackgroundImage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    test::TempDir dir;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_FALSE(app.IsHeadless());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CMfcglView* view = GetActiveMfcglView();
        ASSERT_NE(view, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* image = new C2DObjectPrimitive;
        auto* node = new CNode(image, scene, true);
        node->SetName(QStringLiteral("Bug"));
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 0, 0.0, 1, 0, nullptr, true));
        ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, 60, 0.5, 1, 0, nullptr, true));
        const auto xAt = [&](int32_t frame) {
            double value = 0.0;
            EXPECT_TRUE(node->GetAttributeAt(attr::XPosition, &value, frame, 0));
            return value;
        };

        automation::CElementProxy* element = automation::CreateElementProxy(-1, image, nullptr);
        ASSERT_NE(element, nullptr);
        const int32_t frameBefore = view->GetCurrentFrame();

        // Frame -1: the whole path moves right, and the member answers FALSE.
        EXPECT_FALSE(Drag(*element, 10, -1).Bool());
        const double shift = xAt(0);
        EXPECT_GT(shift, 0.0) << "ten pixels to the right";
        EXPECT_NEAR(xAt(60), 0.5 + shift, 1e-9) << "every key shifts";
        EXPECT_FALSE(document->IsGlobalKeyframes()) << "the canvas's whole-path switch is given back";

        // Frame 30: a key at 30 only; the view's frame is given back.
        const double before30 = xAt(30);
        EXPECT_FALSE(Drag(*element, 10, 30).Bool());
        EXPECT_NEAR(xAt(30), before30 + shift, 1e-6);
        EXPECT_NEAR(xAt(0), shift, 1e-9);
        EXPECT_NEAR(xAt(60), 0.5 + shift, 1e-9);
        EXPECT_EQ(view->GetCurrentFrame(), frameBefore);

        // A position-locked element stays.
        image->SetPositionLocked(true);
        Drag(*element, 10, -1);
        EXPECT_NEAR(xAt(0), shift, 1e-9);

        // A change of the selected image tells the document's views with
        // the select hint, through the view's object-changed message.
        document->SelectNode(node, true, false, false, scene);
        HostHints hints;
        document->AddView(&hints);
        HostPut(*element, "ReplaceMode", Variant::FromI4(0));
        document->RemoveView(&hints);
        EXPECT_GE(hints.selected, 1);
        element->Release();

        // The canvas background: an image file with its apply mode.
        auto* background = new automation::CBackgroundProxy();
        const QString file = QString::fromStdString(dir.file("backdrop.png"));
        QImage picture(16, 9, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(file));
        HostPut(*background, "ApplyMode", Variant::FromI4(automation::CBackgroundProxy::kApplySizeToFit));
        HostPut(*background, "FileName", Variant::FromString(file));
        C2DObjectPrimitive* backdrop = document->GetBackgroundImage();
        ASSERT_NE(backdrop, nullptr) << "the file is the canvas background";
        EXPECT_EQ(backdrop->GetFitMode(), automation::CBackgroundProxy::kApplySizeToFit);
        EXPECT_EQ(HostGet(*background, "FileName").String(), backdrop->GetPath());
        // Apply mode 1 centres the next picture; 2 is no mode.
        HostPut(*background, "ApplyMode", Variant::FromI4(automation::CBackgroundProxy::kApplyCentred));
        HostPut(*background, "ApplyMode", Variant::FromI4(2));
        HostPut(*background, "FileName", Variant::FromString(file));
        backdrop = document->GetBackgroundImage();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->GetFitMode(), automation::CBackgroundProxy::kApplyCentred) << "drawn at its own size";
        EXPECT_EQ(HostGet(*background, "ApplyMode").Int64(), automation::CBackgroundProxy::kApplyCentred);
        // A file that does not load is reported and changes nothing.
        auto answers = std::make_shared<test::AnsweringPresenter>(1);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
        HostPut(*background, "FileName", Variant::FromString(QString::fromStdString(dir.file("missing.png"))));
        EXPECT_EQ(answers->texts.size(), 1) << "the operator is told";
        EXPECT_EQ(document->GetBackgroundImage(), backdrop);

        // In the editing system's mode the rectangle is the whole canvas.
        CSceneGraph::SetEditingSystemMode(true);
        CDispatchObject* rect = DispatchOf(HostGet(*background, "Rect"));
        CSceneGraph::SetEditingSystemMode(false);
        ASSERT_NE(rect, nullptr);
        CFrameBuffer* buffer = view->GetFrameBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(HostGet(*rect, "Right").Int64(), buffer->GetWidth());
        EXPECT_EQ(HostGet(*rect, "Bottom").Int64(), buffer->GetHeight());
        rect->Release();
        background->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

} // namespace element_canvas_host_test
