#include "GroupMessage.h"

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageEntry.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEventCodec.h"
#include "events/kinds/PBEFrameNotify.h"
#include "gl/VideoStandards.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "output/OutputTextWindowHost.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"
#include "templates3d/template/Template3D.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <utility>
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

namespace {

// A new message on FB1's canvas, saved after `fill` made its content;
// `saved` runs after the save, with the scene still there.
bool WriteMessage(const std::string& path, const std::function<bool(CSceneGraph&)>& fill, const CS* canvas = nullptr,
                  const std::function<void()>& saved = {})
{
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    bool written = false;
    {
        auto* manager = new CanvasOnlyFrameBuffers;
        CDocumentStreamSections sections;
        COutputTextWindowHost host;
        CTimelineDoc document{std::unique_ptr<IFrameBufferManager>(manager)};
        ScopedService<CTimelineDoc> documentService(&document);
        ScopedService<ISceneDocument> sceneDocumentService(&document);
        ScopedService<ISceneStreamSections> sectionsService(&sections);
        ScopedService<ITextWindowHost> hostService(&host);
        document.OnNewDocument();
        CFrameBuffer& fb1 = *manager->buffers[1];
        fb1.GetCanvasSceneManager()->DeleteItems(false, nullptr);
        fb1.AddSceneToPlayMap(true, 0, true);
        if (canvas)
            document.GetMessageEntry(fb1.GetScene()).canvas = *canvas;
        written = fill(*fb1.GetScene()) && document.SaveMessage(QString::fromStdString(path));
        if (saved)
            saved();
    }
    return written;
}

} // namespace

bool WriteGroupMessage(const std::string& path, int32_t nodes)
{
    return WriteMessage(path, [nodes](CSceneGraph& scene) {
        for (int32_t i = 0; i < nodes; ++i) {
            auto* node = new CNode(new CPrimitive(), &scene, true);
            node->SetName(QStringLiteral("Group %1").arg(i));
            scene.AddLink(node, nullptr, -1, true);
        }
        return true;
    });
}

bool WriteGroupMessageOfOneId(const std::string& path, int32_t nodes, int32_t id)
{
    // The nodes keep their own ids in the scene; only the saved records say
    // `id`, and the nodes take their own back before the scene goes.
    std::vector<std::pair<CNode*, int32_t>> own;
    return WriteMessage(
        path,
        [nodes, id, &own](CSceneGraph& scene) {
            for (int32_t i = 0; i < nodes; ++i) {
                auto* node = new CNode(new CPrimitive(), &scene, true);
                node->SetName(QStringLiteral("Group %1").arg(i));
                if (scene.AddLink(node, nullptr, -1, true) < 0)
                    return false;
                own.emplace_back(node, node->GetId());
            }
            for (auto& [node, ownId] : own)
                node->SetId(id);
            return true;
        },
        nullptr,
        [&own] {
            for (auto& [node, ownId] : own)
                node->SetId(ownId);
        });
}

namespace {

constexpr int32_t kCanvasWidth = 720;
constexpr int32_t kCanvasHeight = 486;

// A text window of the canvas's size, keyed as a still of `frames` frames
// where the canvas inserts a window; null when it could not be linked.
CWindow2D* AddTextWindow(CSceneGraph& scene, int32_t frames)
{
    auto* window = new CWindow2D;
    window->SetSize(kCanvasWidth, kCanvasHeight);
    window->SetWindowRect({0, 0, kCanvasWidth, kCanvasHeight});
    window->LegacyWindow().Resize({0, 0, kCanvasWidth, kCanvasHeight});
    auto* node = new CNode(window, &scene, true);
    node->SetName(QStringLiteral("Lower third"));
    // Keyed where it stands at its first and last frame: a still of that
    // length, at the depth and scale the canvas gives a window it inserts
    // (a window at depth 0 is never laid out).
    constexpr double kInsertDepth = -2.0;
    const std::pair<int32_t, double> keys[] = {{orvia::attr::XPosition, 0.0}, {orvia::attr::YPosition, 0.0},
                                               {orvia::attr::ZPosition, kInsertDepth}, {orvia::attr::XScale, 1.0},
                                               {orvia::attr::YScale, 1.0}, {orvia::attr::ZScale, 1.0}};
    bool keyed = node->SetEndFrame(frames, false, false);
    for (const auto& [attribute, value] : keys)
        for (const int32_t frame : {0, frames})
            keyed = keyed && node->SetKeyFrame(attribute, frame, value, 0, 0, nullptr, false);
    if (!keyed || scene.AddLink(node, nullptr, -1, true) < 0)
        return nullptr;
    return window;
}

bool AddField(CWindow2D& window, const FieldMessage& field)
{
    tagTemplate0 settings;
    settings.number = field.number;
    settings.name = field.name;
    settings.placement = {field.placement[0], field.placement[1], field.placement[2], field.placement[3]};
    settings.text = field.text;
    if (field.autoErase)
        settings.options |= tagTemplate0::kOptionAutoErase;
    const bool added = window.LegacyWindow().DLObject().AddLegacy2D(&settings) != nullptr;
    window.SetViewScales(1.0f, 1.0f);
    return added;
}

} // namespace

bool WriteFieldMessage(const std::string& path, const FieldMessage& field)
{
    return WriteMessage(path, [&field](CSceneGraph& scene) {
        CWindow2D* window = AddTextWindow(scene, field.frames);
        if (window && field.external)
            window->SetUpdateWords(0, 1, 0);
        return window && AddField(*window, field);
    }, &HD1080I_60M); // made for 1080i/59.94: the output shows it without bars
}

bool WriteElementsMessage(const std::string& path, const FieldMessage& first, const FieldMessage& second)
{
    return WriteMessage(path, [&](CSceneGraph& scene) {
        CWindow2D* window = AddTextWindow(scene, first.frames);
        if (!window || !AddField(*window, first) || !AddField(*window, second))
            return false;
        auto* headline = new C3DTemplate;
        auto* node = new CNode(headline, &scene, true);
        node->SetName(QStringLiteral("Headline"));
        return node->SetEndFrame(first.frames, false, false)
            && node->SetKeyFrame(orvia::attr::ZPosition, 0, -3.0, 0, 0, nullptr, false)
            && scene.AddLink(node, nullptr, -1, true) >= 0;
    }, &HD1080I_60M);
}

bool WriteFrameNotifyMessage(const std::string& path, int32_t frames, int32_t frame, int32_t id)
{
    // The events node and its chains as the program makes and stores them.
    CEventPrimitive::RegisterType();
    CPlaybackEventCodec codec;
    ScopedService<IEventChainCodec> codecService(&codec);
    return WriteMessage(path, [&](CSceneGraph& scene) {
        bool create = true;
        CNode* node = scene.GetEventsNode(&create, QString());
        auto* events = node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
        auto* notify =
            events ? dynamic_cast<CPBEFrameNotify*>(events->AddEventAtFrame(orvia::events::kFrameNotify, frame)) : nullptr;
        return notify && notify->SetNotifyId(id) && node->SetEndFrame(frames - 1, false, false);
    });
}

} // namespace orvia::test
