#include "document/DocumentTestSupport.h"

#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

#include <QCoreApplication>

namespace orvia::test {

NotedUndoEvent::NotedUndoEvent(std::vector<std::string>& log, const std::string& name, CNode* node, int32_t kind)
    : CUndoEvent(node, kind), m_log(log), m_label(name)
{
    SetName(QString::fromStdString(name));
}

NotedUndoEvent::~NotedUndoEvent()
{
    m_log.push_back(m_label + " deleted");
}

bool NotedUndoEvent::Undo()
{
    m_log.push_back(m_label + " undo");
    return true;
}

bool NotedUndoEvent::Redo()
{
    m_log.push_back(m_label + " redo");
    return true;
}

bool NotedUndoEvent::Finish()
{
    m_log.push_back(m_label + " finish");
    return finishAnswer;
}

void NotedUndoEvent::OnDiscard(CUndoEvent* dropped)
{
    m_log.push_back(m_label + (dropped == this ? " discard self" : dropped ? " discard other" : " discard null"));
}

std::vector<uint32_t> NotedView::Hints() const
{
    std::vector<uint32_t> hints;
    for (const Update& update : updates)
        hints.push_back(update.hint);
    return hints;
}

void EnsureUiThread()
{
    static int argc = 1;
    static char name[] = "orvia_tests_document";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    UiThread::Initialize();
}

void CanvasDocumentTest::SetUp()
{
    SceneTest::SetUp();
    EnsureUiThread();
    m_scene = std::make_unique<CSceneGraph>(false);
    for (int i = 0; i < 5; ++i) {
        CNode* node = MakeNode(0, QStringLiteral("N%1").arg(i));
        ASSERT_GE(m_scene->AddLink(node, nullptr, -1, false), 0);
        m_nodes.push_back(node);
    }
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
    m_doc->AddView(&m_view);
}

void CanvasDocumentTest::TearDown()
{
    m_doc.reset();
    m_scene.reset();
    SceneTest::TearDown();
}

void PrepareSampleCrawlOutput()
{
    EnsureUiThread();
    static const bool registered = [] {
        CWindow2D::RegisterKinds();
        RegisterCameraAndLightPrimitives();
        return true;
    }();
    (void)registered;
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
}

} // namespace orvia::test
