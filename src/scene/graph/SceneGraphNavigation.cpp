// CSceneGraph's timeline navigation and pauses: the next and previous key
// frames over the nodes (or the timeline nodes only), the earliest start,
// the pausable-node pass, the pause status text shown on the output, and
// the check that warns of GPI pauses on lines assigned to global actions.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/ports/OutputStatus.h"
#include "scene/ports/PauseGpi.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <climits>

namespace {

// The nearest key after `frame` (at most `limit`) or before it (at least
// `limit`) among the nodes that `next` walks.
template <typename Walk>
int32_t NearestKey(Walk next, int32_t frame, bool after, int32_t limit)
{
    int32_t candidate = limit;
    for (CNode* node = next(nullptr); node; node = next(node)) {
        if (after) {
            const int32_t key = node->GetNextKeyFrame(frame);
            if (key > frame && key <= candidate) {
                candidate = key;
            }
        } else {
            const int32_t key = node->GetPrevKeyFrame(frame);
            if (key < frame && key >= candidate) {
                candidate = key;
            }
        }
    }
    return candidate;
}

} // namespace

// The nearest key frame strictly after the frame over every node, at
// most the maximum end frame (which it is when no node has one).
int32_t CSceneGraph::GetNextKeyFrame(int32_t frame)
{
    return NearestKey([this](CNode* node) { return GetNextNode(node); }, frame, true, std::max(0, GetMaxEndFrame()));
}

// The nearest key frame strictly before the frame, else 0.
int32_t CSceneGraph::GetPreviousKeyFrame(int32_t frame)
{
    return NearestKey([this](CNode* node) { return GetNextNode(node); }, frame, false, 0);
}

// The same over the timeline nodes only.
int32_t CSceneGraph::GetNextTimelineKeyFrame(int32_t frame)
{
    return NearestKey([this](CNode* node) { return GetNextTimelineNode(node); }, frame, true,
                      std::max(0, GetMaxEndFrame()));
}

int32_t CSceneGraph::GetPreviousTimelineKeyFrame(int32_t frame)
{
    return NearestKey([this](CNode* node) { return GetNextTimelineNode(node); }, frame, false, 0);
}

// Every visible primitive's IsPausable with the argument; the AND (true
// when no node qualifies).
bool CSceneGraph::ForEachPausableNode(int32_t argument)
{
    bool result = true;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->IsVisible()) {
            result = primitive->IsPausable(argument) && result;
        }
    }
    return result;
}

// The smallest start frame of the nodes; INT32_MAX without nodes.
int32_t CSceneGraph::GetMinStartFrame() const
{
    int32_t minimum = INT32_MAX;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        minimum = std::min(minimum, node->GetStartFrame());
    }
    return minimum;
}

// The status text of a pause on the calling thread's output (else the
// default one): "<name>: " and the kind's text (0 clears it, 1
// "Paused for Keypress", 2 "Paused for Delay", 3 "Paused for GPI" with
// the number when above 0, others "Paused"). False without an output.
bool CSceneGraph::ShowPauseStatus(int32_t kind, int32_t gpiNumber)
{
    if (!GetFrameBuffer()) {
        return false;
    }
    const orvia::ISceneElementsCanvas* elements = HasSceneElements() ? GetSceneElementsCanvas() : nullptr;
    const QString itemName = elements ? elements->GetItemName() : QString();
    const QString name = itemName.isEmpty() ? GetMessageName() : itemName;
    QString text = QStringLiteral("<%1>: ").arg(name);
    switch (kind) {
    case 0:
        text.clear();
        break;
    case 1:
        text += QStringLiteral("Paused for Keypress");
        break;
    case 2:
        text += QStringLiteral("Paused for Delay");
        break;
    case 3:
        text += gpiNumber < 1 ? QStringLiteral("Paused for GPI") : QStringLiteral("Paused for GPI %1").arg(gpiNumber);
        break;
    default:
        text += QStringLiteral("Paused");
        break;
    }
    SetStatusText(text);
    return true;
}

// With the output hardware enabled: a warning prompt for every frame of
// every node that pauses for a GPI number assigned to a global action.
void CSceneGraph::CheckGpiPauseConflicts()
{
    const orvia::IPauseGpi* gpi = orvia::Service<orvia::IPauseGpi>();
    const bool pauses = gpi && gpi->IsEnabled();
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive) {
            continue;
        }
        if (primitive->GetTypeId() == orvia::ptype::ClockTimer) {
            // Clocks and timers check the GPI lines of their own actions.
            if (auto* clock = dynamic_cast<orvia::IClockGpiSceneRole*>(primitive)) {
                clock->CheckGlobalGpiConflicts();
            }
            continue;
        }
        if (!pauses) {
            continue;
        }
        for (int32_t frame = node->GetStartFrame(); frame <= node->GetEndFrame(); ++frame) {
            int32_t enabled = 0;
            int32_t type = 0;
            int32_t number = 0;
            if (node->GetPauseInfo(frame, &enabled, &type, &number) && type == 3
                && gpi->IsAssignedToGlobalAction(number) && GetDefaultFrameBuffer()) {
                orvia::PromptRequest request = orvia::PromptRequest::FromType(
                    QStringLiteral("Use of GPI %1 for pause at frame %2 may yield unexpected results")
                        .arg(number)
                        .arg(frame),
                    orvia::MB_OK | orvia::MB_ICONEXCLAMATION | orvia::MB_TOPMOST);
                request.caption = QStringLiteral("Global GPI Conflict!");
                orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
            }
        }
    }
}

// Before a render to a file: the playback events of kind 8 keyed at the
// first PlaybackEvent key of every transformation of every events node
// may fire again. The number of events reset.
int32_t CSceneGraph::ResetKind8PlaybackEvents()
{
    constexpr int32_t kRenderedToFileKind = 8;
    const int32_t attribute = orvia::attr::PlaybackEvent;
    int32_t reset = 0;
    for (CNode* node = d->GetNextEventPrimitiveNode(nullptr, QString()); node;
         node = d->GetNextEventPrimitiveNode(node, QString())) {
        auto* events = dynamic_cast<orvia::IEventTimelineRole*>(node->GetPrimitive());
        if (!events) {
            continue;
        }
        QString name;
        while (node->GetNextTransformation(name)) {
            const CTransformation* transformation = node->FindTransformation(name);
            const int32_t key = transformation ? transformation->GetNextKeyFrame(attribute, -1) : -1;
            if (key >= 0) {
                reset += events->ResetFiredEvents(*transformation, key, kRenderedToFileKind);
            }
        }
    }
    return reset;
}
