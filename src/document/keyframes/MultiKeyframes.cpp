#include "document/keyframes/MultiKeyframes.h"

#include "document/CanvasHints.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>

namespace orvia::keyframes {

namespace {

// The shared attribute ids a node row's edit goes over.
constexpr int32_t kMultiKeysLastSharedId = 53;
constexpr int32_t kMultiKeysFirstEaseKind = 3;
constexpr int32_t kMultiKeysLastEaseKind = 6;
constexpr double kMultiKeysValueLimit = 1000.0;

uint32_t MultiKeysKeyHint(int32_t attribute)
{
    return hint::Pack(hint::kAttributeChanged, static_cast<uint32_t>(attribute));
}

void MultiKeysNotify(const KeyNotify& notify, uint32_t hintWord, CNode* node)
{
    if (notify)
        notify(hintWord, node);
}

// The ids of the attributes of a state, in attribute order (read before
// any key changes, which may evaluate the state again).
std::vector<int32_t> MultiKeysStateIds(const CAnimationState* state)
{
    std::vector<int32_t> ids;
    for (int32_t id = state ? state->GetNextAttribute(-1) : -1; id >= 0; id = state->GetNextAttribute(id))
        ids.push_back(id);
    return ids;
}

std::vector<CNode*> MultiKeysNodes(const CSceneGraph& scene, bool allObjects)
{
    std::vector<CNode*> nodes;
    if (allObjects) {
        for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene.GetNextNodeInTransform(node, nullptr))
            nodes.push_back(node);
    } else {
        for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node))
            nodes.push_back(node);
    }
    return nodes;
}

// A key that a move takes: where it was and where it goes (relative).
struct MultiKeysMove
{
    int32_t attribute;
    KeyFrame key;
    int32_t to;
};

} // namespace

int32_t DefaultRangeEnd(const CSceneGraph* scene, int32_t defaultLength)
{
    int32_t last = -1;
    for (CNode* node = scene ? scene->GetNextTimelineNode(nullptr) : nullptr; node;
         node = scene->GetNextTimelineNode(node))
        last = std::max(last, node->GetStartFrame() + node->GetLength());
    if (last >= 0)
        return last - 1;
    return defaultLength < 0 ? kRangeEndWithoutMainFrame : defaultLength - 1;
}

QStringList CopyAttributeNames(CNode& node)
{
    QStringList names;
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive)
        return names;
    const int32_t frame = std::max(node.GetStartFrame(), primitive->GetCurrentFrame());
    for (int32_t id : MultiKeysStateIds(node.GetAnimationState(frame, 0))) {
        QString name;
        if (primitive->GetAttributeName(id, &name) && !name.isEmpty())
            names.push_back(name);
    }
    return names;
}

bool CopyKeys(CNode& node, int32_t start, int32_t end, const QStringList& attributes, CopiedKeyframeList& list)
{
    list.clear();
    CPrimitive* primitive = node.GetPrimitive();
    const CTransformation* transformation = node.GetTransformation();
    if (!primitive || !transformation)
        return false;
    const int32_t first = std::max(0, start - node.GetStartFrame());
    const int32_t last = end - node.GetStartFrame();
    for (const QString& name : attributes) {
        const int32_t id = primitive->FindAttributeByName(name);
        if (id < 0)
            continue;
        KeyFrame key;
        for (int32_t at = transformation->GetKeyData(id, first, key) ? first : transformation->GetNextKeyFrame(id, first);
             at >= 0 && at <= last; at = transformation->GetNextKeyFrame(id, at)) {
            if (!transformation->GetKeyData(id, at, key))
                continue;
            key.attributeId = id;
            key.frame = at;
            list.push_back({id, key});
        }
    }
    return !list.empty();
}

PasteOutcome PasteKeys(const PasteRequest& request, const CopiedKeyframeList& list, const KeyNotify& notify)
{
    if (list.empty())
        return PasteOutcome::KeepOpen;
    CNode* target = request.target;
    CPrimitive* primitive = target ? target->GetPrimitive() : nullptr;
    if (!primitive)
        return PasteOutcome::NoPrimitive;
    const int32_t first = list.front().key.frame;
    if (request.extendEnd) {
        int32_t latest = first;
        for (const CopiedKeyframe& entry : list)
            latest = std::max(latest, entry.key.frame);
        const int32_t end = latest - first + request.at;
        if (end > target->GetEndFrame())
            target->SetEndFrame(end, false, true);
    }
    auto supported = [&](int32_t attribute) {
        QString name;
        if (request.source)
            request.source->GetAttributeName(attribute, &name);
        return primitive->IsAttributeAvailable(attribute, &name);
    };
    const auto lost = std::count_if(list.begin(), list.end(),
                                    [&](const CopiedKeyframe& entry) { return !supported(entry.attribute); });
    if (lost > 0 && request.confirmMismatch) {
        const int32_t answer = orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QString::fromLatin1(kMismatchText), MB_YESNO | MB_ICONQUESTION));
        if (answer != IDYES)
            return PasteOutcome::Declined;
    }
    for (const CopiedKeyframe& entry : list) {
        KeyFrame key = entry.key;
        key.ShiftTime(static_cast<double>(request.at - first - target->GetStartFrame()));
        if (supported(entry.attribute))
            target->SetKeyRecord(key, entry.attribute, nullptr);
        MultiKeysNotify(notify, MultiKeysKeyHint(entry.attribute), target);
    }
    return PasteOutcome::Pasted;
}

MoveMode MoveModeOf(const QString& text)
{
    if (text == QLatin1String("Negative Offset"))
        return MoveMode::NegativeOffset;
    if (text == QLatin1String("Positive Offset"))
        return MoveMode::PositiveOffset;
    return MoveMode::MoveTo;
}

QStringList MoveAttributeNames(CSceneGraph& scene)
{
    QStringList names;
    for (CNode* node : MultiKeysNodes(scene, true)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        for (int32_t id : MultiKeysStateIds(node->GetAnimationState(node->GetStartFrame(), 0))) {
            QString name;
            if (primitive->GetAttributeName(id, &name) && !name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names.push_back(name);
        }
    }
    return names;
}

MoveResult MoveKeys(CSceneGraph& scene, const MoveRequest& request, const KeyNotify& notify)
{
    MoveResult result;
    if (request.attributes.isEmpty())
        return result;
    const bool moveTo = request.mode == MoveMode::MoveTo;
    int32_t offset = request.mode == MoveMode::NegativeOffset ? -request.amount : request.amount;
    if (!moveTo && offset == 0)
        return result;
    if (request.start > request.end) {
        result.startAfterEnd = true;
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QString::fromLatin1(kStartAfterEndText), MB_OK | MB_ICONEXCLAMATION));
        return result;
    }
    const int32_t s = request.start > 0 ? request.start - 1 : 0;
    for (CNode* node : MultiKeysNodes(scene, request.allObjects)) {
        CPrimitive* primitive = node->GetPrimitive();
        CTransformation* transformation = primitive ? node->GetTransformation() : nullptr;
        if (!transformation)
            continue;
        const int32_t ts = node->GetStartFrame();
        for (const QString& name : request.attributes) {
            const int32_t a = primitive->FindAttributeByName(name);
            if (a < 0)
                continue;
            // The keys in the range, in frame order, and where each goes.
            std::vector<MultiKeysMove> moves;
            for (int32_t at = transformation->GetNextKeyFrame(a, s - ts); at >= 0 && at <= request.end - ts;
                 at = transformation->GetNextKeyFrame(a, at)) {
                KeyFrame key;
                if (!node->GetKeyRecord(at, a, transformation, false, false, key))
                    continue;
                if (moveTo && moves.empty())
                    offset = request.amount - at;
                moves.push_back({a, key, at + offset});
            }
            // A key whose new frame lies outside the node stays where it is.
            std::vector<MultiKeysMove> going;
            for (const MultiKeysMove& move : moves) {
                const int32_t absolute = move.to + ts;
                const bool inside = move.to >= 0 && absolute <= node->GetEndFrame();
                if (inside || (move.to >= 0 && request.extendEnd))
                    going.push_back(move);
                else
                    ++result.stayed;
            }
            for (const MultiKeysMove& move : going) {
                if (a == attr::PlaybackEvent)
                    node->SetKeyFrame(a, ts + move.key.frame, 0.0, -1, 0, transformation, true);
                if (move.key.frame != 0)
                    node->DeleteKey(a, ts + move.key.frame, transformation);
            }
            for (const MultiKeysMove& move : going) {
                const int32_t absolute = move.to + ts;
                if (absolute > node->GetEndFrame()) {
                    node->SetEndFrame(absolute, false, true);
                    MultiKeysNotify(notify, hint::kKeysChanged, node);
                }
                KeyFrame key = move.key;
                key.ShiftTime(static_cast<double>(move.to - move.key.frame));
                if (node->SetKeyRecord(key, -1, nullptr))
                    ++result.moved;
                MultiKeysNotify(notify, MultiKeysKeyHint(a), node);
            }
        }
    }
    return result;
}

QString MoveStayedText(const MoveResult& result)
{
    if (result.stayed <= 0)
        return {};
    return QStringLiteral("%1 keyframe(s) left in place: their new frames lie outside their objects")
        .arg(result.stayed);
}

DeleteOutcome DeleteKeys(CSceneGraph* scene, int32_t start, int32_t end, bool allObjects, const KeyNotify& notify)
{
    if (start > end) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QString::fromLatin1(kStartAfterEndText), MB_OK | MB_ICONEXCLAMATION));
        return DeleteOutcome::StartAfterEnd;
    }
    if (!scene) {
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QString::fromLatin1(kNoSceneText), MB_OK | MB_ICONEXCLAMATION));
        return DeleteOutcome::NoScene;
    }
    const QString name = scene->GetActiveTransformName();
    for (CNode* node : MultiKeysNodes(*scene, allObjects)) {
        CTransformation* transformation = node->FindTransformation(name);
        const int32_t stateFrame = allObjects ? 0 : node->GetStartFrame();
        const std::vector<int32_t> ids = MultiKeysStateIds(node->GetAnimationState(stateFrame, 0));
        if (!transformation || ids.empty())
            continue;
        for (int32_t id : ids)
            node->DeleteKeysInRange(id, start, end, transformation);
        MultiKeysNotify(notify, hint::kKeysChanged, node);
    }
    return DeleteOutcome::Deleted;
}

bool IsEaseKind(int32_t kind)
{
    return kind >= kMultiKeysFirstEaseKind && kind <= kMultiKeysLastEaseKind;
}

KeyEdit EaseDialogStart(const KeyEdit& key)
{
    KeyEdit start = key;
    if (!IsEaseKind(key.kind)) {
        start.kind = kNoEase;
        start.easeTime = 0;
    }
    return start;
}

void ApplyEaseChoice(KeyEdit& key, int32_t easeKind, int32_t easeTime)
{
    if (IsEaseKind(easeKind)) {
        key.kind = easeKind;
        key.easeTime = easeTime;
        return;
    }
    if (IsEaseKind(key.kind))
        key.kind = 0;
    key.easeTime = 0;
}

bool ShowsValueField(bool singleAttribute, const QString& name, double value)
{
    return singleAttribute && name != QLatin1String("PlaybackEvent") && value >= -kMultiKeysValueLimit &&
           value <= kMultiKeysValueLimit;
}

void ApplyKeyEdit(CNode& node, int32_t attribute, int32_t frame, const KeyEdit& before, const KeyEdit& after,
                  const KeyNotify& notify)
{
    const int32_t first = node.GetStartFrame();
    const int32_t last = node.GetEndFrame();
    const bool inner = frame > first && frame < last;
    const int32_t to = inner ? after.frame : frame;
    if (attribute >= 0) {
        if (attribute == attr::PlaybackEvent) {
            if (inner && to != frame)
                node.MovePlaybackEventKey(attribute, frame, to);
        } else {
            int32_t easeTime = 0;
            node.GetKeyParams(frame, attribute, &easeTime, nullptr, nullptr, nullptr);
            if (IsEaseKind(after.kind))
                easeTime = after.easeTime;
            if (node.ChangeKey(attribute, frame, after.value, easeTime, after.kind, to))
                node.KeyMoved(attribute, to, frame);
        }
        MultiKeysNotify(notify, MultiKeysKeyHint(attribute), &node);
        return;
    }
    for (int32_t id = 0; id <= kMultiKeysLastSharedId; ++id) {
        double value = 0.0;
        int32_t kind = -1;
        if (!node.GetKey(id, frame, &value, &kind, nullptr))
            continue;
        if (kind == after.kind && to == frame && after.easeTime == before.easeTime)
            continue;
        if (id == attr::PlaybackEvent) {
            if (inner && to != frame)
                node.MovePlaybackEventKey(id, frame, to);
        } else if (node.SetKeyFrame(id, to, value, after.kind, CTransformation::kKeepKeyParams, nullptr, true)) {
            if (IsEaseKind(after.kind))
                node.SetKeyParams(to, id, after.easeTime, -1, false, nullptr);
            if (inner && to != frame)
                node.DeleteKey(id, frame, nullptr);
        }
        MultiKeysNotify(notify, MultiKeysKeyHint(id), &node);
    }
}

uint32_t PasteOptionsWord(uint32_t offset, bool extendEnd, bool keepRelative, bool maintainStart)
{
    uint32_t word = std::min(offset, kPasteMaxOffset);
    if (keepRelative)
        word |= kPasteKeepRelative;
    if (maintainStart)
        word |= kPasteMaintainStart;
    if (extendEnd)
        word |= kPasteExtendEnd;
    return word;
}

} // namespace orvia::keyframes
