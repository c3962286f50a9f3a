#include "effects/image/FlipboardSources.h"

#include "effects/image/FlipboardParams.h"
#include "output/compositor/CapturedPicture.h"
#include "output/compositor/ObjectCapture.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <utility>
#include <vector>

namespace orvia::image {

namespace {

const QString kEffectImagePrefix = QStringLiteral("ImgEffect.");

bool IsFlipboardGrabTemplateChild(const CNode& node)
{
    const CNode* parent = node.GetParent();
    const CPrimitive* primitive = parent ? parent->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == ptype::Template3D;
}

bool IsFlipboardGrabAncestor(const CNode& candidate, const CNode& node)
{
    for (const CNode* up = node.GetParent(); up; up = up->GetParent()) {
        if (up == &candidate)
            return true;
    }
    return false;
}

// Every node of the scene but the window (and what it needs to be drawn)
// hidden while the object lives, each shown again as it was after.
class CFlipboardGrabHiding
{
public:
    CFlipboardGrabHiding(const CSceneGraph& scene, const CNode& window)
    {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            CPrimitive* primitive = node->GetPrimitive();
            if (!primitive || node == &window || IsFlipboardGrabAncestor(*node, window) ||
                IsFlipboardGrabTemplateChild(*node))
                continue;
            m_saved.emplace_back(primitive, primitive->GetVisibleFlag());
            primitive->SetVisibleFlag(false);
        }
    }
    ~CFlipboardGrabHiding()
    {
        for (const auto& [primitive, visible] : m_saved)
            primitive->SetVisibleFlag(visible);
    }
    CFlipboardGrabHiding(const CFlipboardGrabHiding&) = delete;
    CFlipboardGrabHiding& operator=(const CFlipboardGrabHiding&) = delete;

private:
    std::vector<std::pair<CPrimitive*, bool>> m_saved;
};

// The window drawn as an object texture while the object lives.
class CFlipboardGrabTextureMode
{
public:
    explicit CFlipboardGrabTextureMode(CPrimitive& primitive)
        : m_window(dynamic_cast<CWindow2D*>(&primitive)), m_wasOn(m_window && m_window->IsObjectTexture())
    {
        if (m_window && !m_wasOn)
            m_window->SetObjectTextureMode(true);
    }
    ~CFlipboardGrabTextureMode()
    {
        if (m_window && !m_wasOn)
            m_window->SetObjectTextureMode(false);
    }
    CFlipboardGrabTextureMode(const CFlipboardGrabTextureMode&) = delete;
    CFlipboardGrabTextureMode& operator=(const CFlipboardGrabTextureMode&) = delete;

private:
    CWindow2D* m_window;
    const bool m_wasOn;
};

} // namespace

bool IsFlipboardSourceName(const QString& nodeName)
{
    return !nodeName.startsWith(kEffectImagePrefix);
}

bool IsFlipboardTextWindow(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == ptype::kMaskTextWindow;
}

QStringList FlipboardObjectSources(const CSceneGraph& scene)
{
    QStringList names;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        const QString name = QString::fromStdString(node->GetName());
        if (IsFlipboardTextWindow(*node) || (primitive->GetTypeId() == ptype::Image2D && IsFlipboardSourceName(name)))
            names << name;
    }
    return names;
}

bool GrabFlipboardTextWindow(CNode& node, CFlipboardParams& params)
{
    CSceneGraph* scene = node.GetScene();
    CPrimitive* window = node.GetPrimitive();
    auto* buffer = scene ? dynamic_cast<CFrameBuffer*>(scene->GetFrameBuffer()) : nullptr;
    if (!buffer || !window || !IsFlipboardTextWindow(node))
        return false;
    // A scene that plays is not hidden node by node under its output.
    if (scene->IsRunning()) {
        CLogger::Instance().Log(3, "Effects", "The Flipboard's back object \"%s\" is not drawn while its scene plays",
                                node.GetName().c_str());
        return false;
    }
    CapturedPicture picture;
    {
        CObjectCapture capture(*buffer);
        if (!capture.HasContext())
            return false;
        CFlipboardGrabHiding hiding(*scene, node);
        CFlipboardGrabTextureMode textureMode(*window);
        if (!capture.DrawCanvas(nullptr, false))
            return false;
        // GL's own row order: the bottom row first, as a graphic's picture.
        picture = capture.Read(capture.WholeCanvas(), CFrameBuffer::kCaptureBottomUp);
    }
    if (picture.IsEmpty())
        return false;
    CEffectPicture back;
    back.width = picture.width;
    back.height = picture.height;
    back.pixels = std::move(picture.pixels);
    params.SetPicture(&back);
    params.m_nBackComponents = 4;
    params.m_nBackFormat = CFlipboardParams::kFormatRGBA;
    params.m_dBackTexRight = 1.0;
    params.m_dBackTexTop = 1.0;
    params.m_strBackSource = QString::fromStdString(node.GetName());
    return true;
}

} // namespace orvia::image
