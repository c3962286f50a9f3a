#include "GroupMessage.h"

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace orvia::test {

namespace {

// FB0 and FB1 without outputs, FB1 current: the canvas the message is made on.
class CanvasOnlyFrameBuffers : public IFrameBufferManager
{
public:
    CanvasOnlyFrameBuffers()
    {
        for (int i = 0; i < 2; ++i)
            buffers.push_back(std::make_unique<CFrameBuffer>(this));
    }
    ~CanvasOnlyFrameBuffers() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<size_t>(n)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
};

} // namespace

bool WriteGroupMessage(const std::string& path, int32_t nodes)
{
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    bool saved = false;
    {
        auto* manager = new CanvasOnlyFrameBuffers;
        CDocumentStreamSections sections;
        CTimelineDoc document{std::unique_ptr<IFrameBufferManager>(manager)};
        ScopedService<CTimelineDoc> documentService(&document);
        ScopedService<ISceneDocument> sceneDocumentService(&document);
        ScopedService<ISceneStreamSections> sectionsService(&sections);
        document.OnNewDocument();
        CFrameBuffer& fb1 = *manager->buffers[1];
        fb1.GetCanvasSceneManager()->DeleteItems(false, nullptr);
        fb1.AddSceneToPlayMap(true, 0, true);
        CSceneGraph& scene = *fb1.GetScene();
        for (int32_t i = 0; i < nodes; ++i) {
            auto* node = new CNode(new CPrimitive(), &scene, true);
            node->SetName(QStringLiteral("Group %1").arg(i));
            scene.AddLink(node, nullptr, -1, true);
        }
        saved = document.SaveMessage(QString::fromStdString(path));
    }
    return saved;
}

} // namespace orvia::test
