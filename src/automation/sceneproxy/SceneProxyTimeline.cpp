// The scene proxy's pauses, loops and timeline copy: pauses and loops are
// keys of the scene's "Events" node; a node's transformation is copied into
// the scene's timeline slot and pasted onto the selected nodes.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ValueConversions.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "automation/transitionproxies/TransitionProxy.h"
#include "document/transformevents/TransformEvent.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopSpan.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

#include <limits>

namespace orvia::automation {

namespace {

// Pause time-outs given as text are read at 30 frames per second.
constexpr int32_t kTimelinePauseRate = 30;
// The PauseEnabled value of a pause the proxy adds.
constexpr int32_t kTimelinePauseEnabled = 5;
// Pause and loop keys are step keys.
constexpr int32_t kTimelineStepKey = 2;
// The document's hints: node timing, a node added, and key changes (11
// with the attribute id in the high word).
constexpr uint32_t kTimelineTimingHint = 3;
constexpr uint32_t kTimelineNodeAddedHint = 4;
constexpr uint32_t kTimelineKeysHint = 11;
constexpr uint32_t kTimelineFrameStepMask = 0xFFFF;

uint32_t TimelineKeyHint(int32_t attribute) { return (static_cast<uint32_t>(attribute) << 16) | kTimelineKeysHint; }

void TimelineNotify(CSceneGraph& scene, uint32_t hint, CNode* node)
{
    if (ISceneDocument* document = scene.GetDocument())
        document->UpdateAllViews(hint, node);
}

// Makes the events node's transformation reach `frame` when it ends
// before it; the views hear of a frame outside it.
void TimelineReach(CSceneGraph& scene, CNode& events, int32_t frame)
{
    if (events.IsFrameInRange(frame))
        return;
    if (frame > events.GetEndFrame())
        events.SetEndFrame(frame, false, true);
    TimelineNotify(scene, kTimelineTimingHint, &events);
}

QString TimelineLogText(const Variant& value) { return QString::fromStdString(VariantToLogString(value)); }

} // namespace

bool CSceneProxy::AddPause(int32_t frame, int16_t type, const Variant& timeout)
{
    return RunMember(this, "CSceneProxy::AddPause",
                     EntryLine("CSceneProxy::AddPause", this,
                               QString::asprintf(",lFrame=%d,iType=%hd,varParam=\"", frame, type)
                                   + TimelineLogText(timeout) + QLatin1Char('"')),
                     [&] {
                         bool added = false;
                         WithScene([&](CSceneGraph& scene) {
                             bool created = true;
                             CNode* events = scene.GetEventsNode(&created, QString());
                             if (!events)
                                 return;
                             added = true;
                             TimelineReach(scene, *events, frame);
                             int32_t frames = 0;
                             VariantToFrames(&frames, timeout, kTimelinePauseRate);
                             if (events->SetPause(frame, kTimelinePauseEnabled, type, frames)) {
                                 for (const int32_t attribute : {attr::PauseEnabled, attr::PauseType, attr::PauseTimeout})
                                     TimelineNotify(scene, TimelineKeyHint(attribute), events);
                             }
                             if (created)
                                 TimelineNotify(scene, kTimelineNodeAddedHint, events);
                         });
                         return added;
                     });
}

bool CSceneProxy::AddLoop(int32_t startFrame, int32_t endFrame, int32_t loopCount)
{
    return RunMember(this, "CSceneProxy::AddLoop",
                     EntryLine("CSceneProxy::AddLoop", this,
                               QString::asprintf(",lStartFrame=%d,lEndFrame=%d,lLoopCount=%d", startFrame, endFrame, loopCount)),
                     [&] {
                         bool added = false;
                         // A loop must run forwards: a start after its end adds nothing.
                         if (startFrame > endFrame)
                             return added;
                         WithScene([&](CSceneGraph& scene) {
                             bool created = true;
                             CNode* events = scene.GetEventsNode(&created, QString());
                             if (!events)
                                 return;
                             auto* timeline = dynamic_cast<IEventTimelineRole*>(events->GetPrimitive());
                             if (!timeline)
                                 return;
                             // A range that meets a loop starting elsewhere is refused.
                             for (int64_t f = startFrame; f <= endFrame; ++f) {
                                 const std::unique_ptr<LoopSpan> loop = timeline->GetLoopAt(static_cast<int32_t>(f));
                                 if (loop && loop->start != startFrame)
                                     return;
                                 if (loop)
                                     f = loop->end;
                             }
                             TimelineReach(scene, *events, endFrame);
                             const double iterations =
                                 loopCount < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(loopCount);
                             const bool keyed =
                                 events->SetKeyFrame(attr::LoopEnabled, endFrame, 1.0, kTimelineStepKey, 1, nullptr, false)
                                 && events->SetKeyFrame(attr::LoopFrames, endFrame, static_cast<double>(endFrame - startFrame),
                                                        kTimelineStepKey, 1, nullptr, false)
                                 && events->SetKeyFrame(attr::LoopIterations, endFrame, iterations, kTimelineStepKey, 1,
                                                        nullptr, false);
                             for (const int32_t attribute : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations})
                                 TimelineNotify(scene, TimelineKeyHint(attribute), events);
                             added = keyed;
                         });
                         return added;
                     });
}

bool CSceneProxy::CopyTimeline(const Variant& node, const Variant& transition)
{
    return RunMember(this, "CSceneProxy::CopyTimeline", QString::asprintf("CSceneProxy::CopyTimeline(this:%p", static_cast<void*>(this)),
                     [&] {
                         bool copied = false;
                         SceneProxyLock lock(*this);
                         CNode* source = NodeFromVariant(node);
                         WithScene([&](CSceneGraph& scene) {
                             if (!source)
                                 source = scene.GetNextTimelineNode(nullptr);
                             Variant plain;
                             QString name;
                             if (Succeeded(transition.CopyDeref(&plain)) && plain.Type() == VT_BSTR)
                                 name = plain.String();
                             // A transition object names its transition.
                             if (auto* given = plain.Type() == VT_DISPATCH ? dynamic_cast<CTransitionProxy*>(DispatchOf(plain)) : nullptr)
                                 given->Use([&](CSceneGraph*, CTransformEvent& t) { name = t.GetName(); });
                             if (name.isEmpty())
                                 name = scene.GetActiveTransformName();
                             else if (!scene.HasTransform(name))
                                 return;
                             CTransformation* transformation = source ? source->FindTransformation(name) : nullptr;
                             if (!transformation)
                                 return;
                             scene.CopyTransformation(*transformation);
                             copied = true;
                         });
                         return copied;
                     });
}

bool CSceneProxy::PasteTimeline(int32_t offset, int32_t options)
{
    return RunMember(this, "CSceneProxy::PasteTimeline",
                     QString::asprintf("CSceneProxy::PasteTimeline(this:%p,offset=%d,options=%d", static_cast<void*>(this),
                                       offset, options),
                     [&] {
                         bool pasted = false;
                         WithScene([&](CSceneGraph& scene) {
                             const CPendingRecord* record = scene.GetPendingRecord();
                             if (!record || record->GetKind() != CPendingRecord::kTransformation)
                                 return;
                             // The low 16 bits are the frame step, the high ones the options.
                             const uint32_t word = (static_cast<uint32_t>(options) << 16)
                                                   | (static_cast<uint32_t>(offset) & kTimelineFrameStepMask);
                             pasted = scene.PasteTimeline(word);
                         });
                         return pasted;
                     });
}

void AddSceneTimelineRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "AddPause", {VT_I4, VT_I2, VT_VARIANT}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(p.AddPause(c.Long(0), c.Short(1), c.Arg(2)));
    });
    AddMethod<SceneP>(own, "AddLoop", {VT_I4, VT_I4, VT_I4}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(p.AddLoop(c.Long(0), c.Long(1), c.Long(2)));
    });
    AddMethod<SceneP>(own, "CopyTimeline", {VT_VARIANT, VT_VARIANT}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.CopyTimeline(c.Arg(0), c.Arg(1))); });
    AddMethod<SceneP>(own, "PasteTimeline", {VT_I4, VT_I4}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.PasteTimeline(c.Long(0), c.Long(1))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
