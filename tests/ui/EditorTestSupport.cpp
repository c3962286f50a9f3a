#include "EditorTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "platform/archive/Exception.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include "support/CanvasCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace orvia::test {

EditorCanvas::EditorCanvas(const CS& canvas)
{
    // The kinds a message of text windows holds, as the program registers them.
    static const bool registered = [] {
        CWindow2D::RegisterKinds();
        RegisterCameraAndLightPrimitives();
        return true;
    }();
    (void)registered;
    m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
    m_document->OnNewDocument();
    m_document->GetFrameBufferMgr()->StartFrameBuffers();
    m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), canvas);
    m_outputs->Bind(nullptr);
}

EditorCanvas::~EditorCanvas()
{
    m_outputs.reset();
    m_document->OnCloseDocument();
    m_document->GetFrameBufferMgr()->DeleteAll();
    m_document.reset();
}

CFrameBuffer* EditorCanvas::CanvasBuffer() const
{
    return dynamic_cast<CFrameBuffer*>(m_document->GetFrameBufferMgr()->GetFrameBuffer(0));
}

CWindow2D* EditorCanvas::AddText(const QString& text, double x, double y, int32_t width, int32_t height)
{
    CSceneGraph* scene = m_document->GetCurrentScene();
    if (!scene)
        return nullptr;
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, scene, true);
    node->AddRef();
    EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    // The canvas point in scene units, where the scene's camera shows it.
    const std::array<double, 3> at = SceneAtPixel(*scene, x, y);
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false));
    window->SetSize(width, height);
    window->SetWindowRect({0, 0, width, height});
    window->LegacyWindow().Resize({0, 0, width, height});
    window->LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    node->Release(); // the scene holds the node now
    return window;
}

bool WriteTextMessage(const std::string& path, const CS& canvas, const QString& text)
{
    EditorCanvas editor(canvas);
    if (!editor.AddText(text, canvas.width / 8.0, canvas.height / 2.0, canvas.width * 3 / 4, canvas.height / 5))
        return false;
    try {
        editor.Document().WriteMessageFile(QString::fromStdString(path));
        return true;
    } catch (const CException& error) {
        ADD_FAILURE() << "the message could not be saved: " << error.GetErrorMessage().toStdString();
        return false;
    }
}

void TypeTemplateText(C3DTemplate& textTemplate, const QString& text)
{
    orvia::LogFontA font;
    font.lfHeight = -48;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    textTemplate.ApplyDefaultFont(font);
    textTemplate.ReplaceText(text);
}

} // namespace orvia::test
