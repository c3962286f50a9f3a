// The frame buffer's audio clips: a movie's extracted sound made into a
// clip node on the movie node's timeline, and each output frame the sound
// of the clips that play on the output handed to its audio device, where it
// is mixed with everything else the output plays.

#include "output/framebuffer/FrameBuffer.h"

#include "media/decoders/AudioBlock.h"
#include "media/movie/MoviePrimitive.h"
#include "output/audio/AudioClipPrimitive.h"
#include "output/audio/SceneAudioClips.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QUuid>

namespace orvia {

namespace {

const QString kClipNameSuffix = QStringLiteral(" Audio");

// The clip `node` links to when it was made from `node`'s movie; else null.
CAudioClipPrimitive* LinkedClipOf(const CNode& node)
{
    CNode* linked = node.GetLinkedNode();
    auto* clip = linked ? dynamic_cast<CAudioClipPrimitive*>(linked->GetPrimitive()) : nullptr;
    return clip && clip->GetSourceNodeId() == node.GetId() ? clip : nullptr;
}

} // namespace

// IAudioClipOutput: the clip node goes under the movie node's parent,
// spans the movie node's frames and is named after it with " Audio"; the
// movie node links to it (a node already linked to a clip has it
// renewed).
HRESULT CFrameBuffer::AddAudioClip(CNode& node, std::unique_ptr<CAudioBlock>& block, int32_t frameCount,
                                   int32_t inPoint, int32_t outPoint, bool loop, int32_t loopTo, float frameRate)
{
    CSceneGraph* scene = node.GetScene();
    if (!scene || !scene->ContainsNode(&node) || !block || block->IsEmpty() || frameCount <= 0 || !(frameRate > 0.0f))
        return E_INVALIDARG;
    CAudioClipPrimitive::Clip clip;
    clip.frameCount = frameCount;
    clip.range.inPoint = inPoint;
    clip.range.outPoint = outPoint;
    clip.range.loop = loop;
    clip.range.loopTo = loopTo;
    clip.frameRate = frameRate;
    if (CAudioClipPrimitive* existing = LinkedClipOf(node)) {
        existing->SetSound(std::move(block), clip);
        return S_OK;
    }
    auto primitive = std::make_unique<CAudioClipPrimitive>(node.GetId());
    primitive->SetSound(std::move(block), clip);
    auto* clipNode = new CNode(primitive.release(), scene, true);
    clipNode->SetName(node.GetNodeName() + kClipNameSuffix);
    clipNode->AddRef();
    HRESULT hr = E_FAIL;
    if (scene->AddLink(clipNode, node.GetParent(), -1, true) >= 0) {
        clipNode->SetLabel(QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString());
        clipNode->SetStartFrame(node.GetStartFrame(), false);
        clipNode->SetEndFrame(node.GetEndFrame(), false, false);
        // A top-level clip is a timeline node of its own; under a parent it
        // shows with the parent's children.
        if (!node.GetParent())
            scene->AddTimelineNode(clipNode);
        if (scene->AddToLabelMap(clipNode)) {
            node.SetAudioClipLabel(clipNode->GetLabel());
            hr = S_OK;
        } else {
            scene->RemoveNodeChecked(clipNode, true, false);
        }
    }
    clipNode->Release();
    CLogger::Instance().Log(3, "Movies", "FB%d: audio clip for %s %s", GetNumber(),
                            node.GetNodeName().toUtf8().constData(), Succeeded(hr) ? "added" : "not added");
    return hr;
}

HRESULT CFrameBuffer::SetAudioClipRange(CNode& node, int32_t inPoint, int32_t outPoint, bool loop, int32_t loopTo)
{
    CAudioClipPrimitive* clip = LinkedClipOf(node);
    if (!clip)
        return S_FALSE;
    CMovieFrameMap::Range range;
    range.inPoint = inPoint;
    range.outPoint = outPoint;
    range.loop = loop;
    range.loopTo = loopTo;
    clip->SetRange(range);
    return S_OK;
}

// The audio clips of the items' scenes hand `device` their sound of the
// frame each item is about to draw: the clips whose movie node still
// links to them and spans that frame.
void CFrameBuffer::PlayAudioClips(const std::vector<CPlayItem*>& items, IOutputAudio& device)
{
    const auto rate = static_cast<float>(GetFrameRate());
    for (CPlayItem* item : items) {
        if (CSceneGraph* scene = item ? item->GetScene() : nullptr)
            PlaySceneAudioClips(*scene, item->GetOutputFrame(), device, rate);
    }
}

} // namespace orvia
