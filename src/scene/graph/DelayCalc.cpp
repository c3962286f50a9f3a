#include "scene/graph/DelayCalc.h"

#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kChannel = "ZazuCGPlugin";

// The last frame of a transform over its nodes (start + length - 1 of each
// node's transformation of that name); 0 without one.
int32_t TransformEndFrame(const CSceneGraph& scene, const QString& name)
{
    int32_t last = 0;
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, &name); node;
         node = scene.GetNextNodeInTransform(node, &name)) {
        if (const CTransformation* transformation = node->FindTransformation(name)) {
            last = std::max(last, transformation->GetStart() + transformation->GetLength() - 1);
        }
    }
    return last;
}

// A transform the scene can play: an event of the manager, or the transform
// set itself (which a scene without a manager still plays).
bool PlaysTransform(const CSceneGraph& scene, const QString& name)
{
    return scene.HasTransform(name) || name == scene.GetTransformSetName();
}

// The times a loop plays: once for an endless loop, else its iterations + 1,
// at most kMaxRepeat.
int32_t RepeatOf(double iterations)
{
    if (std::isinf(iterations) || std::isnan(iterations)) {
        return 1;
    }
    const double times = std::trunc(iterations) + 1.0;
    return times < 1.0 ? 1 : static_cast<int32_t>(std::min<double>(times, CDelayCalc::kMaxRepeat));
}

} // namespace

void CDelayCalc::Clear()
{
    m_pauses.clear();
    m_segments.clear();
    m_frameMap.clear();
    m_flagMap.clear();
    m_length = 0;
    m_starts.clear();
}

void CDelayCalc::Build(CSceneGraph& scene)
{
    CLogger::Instance().Log(1, kChannel, "Parsing SceneGraph, transition workflow %s",
                            m_workflow ? "enabled" : "disabled");
    Clear();
    m_segments.emplace_back();
    QStringList sections;
    if (m_workflow) {
        sections = {QStringLiteral("Effect In"), QStringLiteral("Default"), QStringLiteral("Effect Out")};
    } else {
        sections = {scene.GetActiveTransformName()};
    }
    int32_t sourceLength = 0;
    for (const QString& name : sections) {
        if (!PlaysTransform(scene, name)) {
            continue;
        }
        int32_t sectionEnd = 0;
        ReadSection(scene, name, sectionEnd);
        sourceLength += sectionEnd;
    }
    m_currentName = scene.GetActiveTransformName();
    const int64_t total = AssignPauses(sourceLength);
    if (total > kMaxFrames) {
        throw std::length_error("the clip is too long");
    }
    Fill(sourceLength, total);
    m_length = static_cast<int32_t>(total);
}

void CDelayCalc::ReadSection(CSceneGraph& scene, const QString& name, int32_t& sectionEnd)
{
    m_currentName = name;
    if (m_segments.front().name.isEmpty()) {
        m_segments.front().name = name;
    }
    const QString* filter = m_workflow ? &name : nullptr;
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, filter); node;
         node = scene.GetNextNodeInTransform(node, filter)) {
        const QString previous = node->GetTransformationName();
        const bool switched = m_workflow && previous != name && node->SetActiveTransformation(name);
        ReadNode(scene, *node);
        sectionEnd = std::max(sectionEnd, node->GetEndFrame());
        if (switched) {
            node->SetActiveTransformation(previous);
        }
    }
}

void CDelayCalc::ReadNode(CSceneGraph& scene, CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive) {
        return;
    }
    if (primitive->GetTypeId() == orvia::ptype::Events) {
        CollectDelayPauses(node);
        CollectLoops(node);
        if (m_workflow) {
            CollectPlaybackSegments(scene, node);
        }
        return;
    }
    if (primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow) {
        int32_t enabled = 0;
        if (node.GetPauseInfo(node.GetStartFrame(), &enabled, nullptr, nullptr) && enabled >= 1 && enabled <= 6) {
            CollectDelayPauses(node);
        }
    }
}

void CDelayCalc::CollectDelayPauses(CNode& node)
{
    int32_t frame = 0;
    for (int32_t at = node.FindNextPause(frame, 2, true); at > frame; at = node.FindNextPause(frame, 2, true)) {
        frame = at;
        int32_t enabled = 0;
        int32_t type = 0;
        int32_t timeout = 0;
        if (!node.GetPauseInfo(at, &enabled, &type, &timeout) || type != 2) {
            continue;
        }
        InsertPause({timeout, enabled == 1 ? std::max(at - 1, 0) : at});
    }
}

void CDelayCalc::InsertPause(const DelayPause& pause)
{
    const auto after = std::upper_bound(m_pauses.begin(), m_pauses.end(), pause.frame,
                                        [](int32_t frame, const DelayPause& entry) { return frame < entry.frame; });
    m_pauses.insert(after, pause);
}

void CDelayCalc::CollectLoops(CNode& node)
{
    auto* role = dynamic_cast<orvia::IEventTimelineRole*>(node.GetPrimitive());
    if (!role) {
        return;
    }
    for (int32_t frame = node.GetStartFrame(); frame < node.GetEndFrame(); ++frame) {
        const std::unique_ptr<LoopSpan> loop = role->GetLoopAt(frame);
        if (loop && loop->enabled && loop->start == frame) {
            PlaybackSegment segment;
            segment.first = loop->start;
            segment.last = loop->end;
            segment.repeat = RepeatOf(loop->iterations);
            InsertLoop(std::move(segment));
        }
    }
}

void CDelayCalc::InsertLoop(PlaybackSegment loop)
{
    for (auto it = m_segments.begin(); it != m_segments.end(); ++it) {
        PlaybackSegment& segment = *it;
        if (loop.last < segment.first) {
            m_segments.insert(it, std::move(loop));
            return;
        }
        if (segment.last < loop.first) {
            continue;
        }
        if (loop.first > segment.first) {
            if (loop.last >= segment.last) {
                return; // reaches past the segment it starts in
            }
            PlaybackSegment rest;
            rest.first = loop.last + 1;
            rest.last = segment.last;
            rest.repeat = segment.repeat;
            segment.last = loop.first - 1;
            const auto next = std::next(it);
            m_segments.insert(next, std::move(loop));
            m_segments.insert(next, std::move(rest));
            return;
        }
        if (loop.last < segment.last) {
            segment.first = loop.last + 1;
            m_segments.insert(it, std::move(loop));
        }
        return; // a loop that covers the segment entirely is left out
    }
    m_segments.push_back(std::move(loop));
}

void CDelayCalc::CollectPlaybackSegments(CSceneGraph& scene, CNode& node)
{
    auto* role = dynamic_cast<orvia::IEventTimelineRole*>(node.GetPrimitive());
    const CTransformation* transformation = node.FindTransformation(m_currentName);
    if (!role || !transformation) {
        return;
    }
    const std::string nodeName = node.GetName();
    const std::string transition = m_currentName.toUtf8().toStdString();
    for (int32_t key = transformation->GetNextKeyFrame(orvia::attr::PlaybackEvent, -1); key >= 0;
         key = transformation->GetNextKeyFrame(orvia::attr::PlaybackEvent, key)) {
        CLogger::Instance().Log(1, kChannel, "Found PlaybackEvent at f%d for \"%s\", transition \"%s\"", key,
                                nodeName.c_str(), transition.c_str());
        for (const QString& name : role->GetActivationNames(*transformation, key)) {
            if (name.isEmpty() || !scene.HasTransform(name)) {
                continue;
            }
            PlaybackSegment segment;
            segment.first = 0;
            segment.last = TransformEndFrame(scene, name);
            segment.name = name;
            m_segments.back().last = key - 1;
            m_segments.push_back(std::move(segment));
            CLogger::Instance().Log(1, kChannel, "Added playback segment for %s", name.toUtf8().constData());
            return;
        }
    }
}

int64_t CDelayCalc::AssignPauses(int32_t sourceLength)
{
    int64_t total = 0;
    auto pause = m_pauses.begin();
    for (PlaybackSegment& segment : m_segments) {
        while (pause != m_pauses.end() && pause->frame >= segment.first && pause->frame < segment.last) {
            segment.pauses.push_back(*pause);
            if (pause->count > 0) {
                segment.extra += pause->count;
            }
            ++pause;
        }
        if (segment.last == kOpenEnd && segment.first < sourceLength) {
            segment.last = sourceLength;
        }
        if (segment.last != kOpenEnd) {
            const int64_t frames =
                segment.last >= segment.first ? int64_t{segment.last} - segment.first + 1 : int64_t{0};
            total += (segment.extra + frames) * segment.repeat;
        }
    }
    m_pauses.erase(m_pauses.begin(), pause);
    return total;
}

void CDelayCalc::Fill(int32_t sourceLength, int64_t total)
{
    const auto size = static_cast<std::size_t>(total);
    m_frameMap.assign(size, 0);
    m_flagMap.assign(size, 0);
    std::size_t position = 0;
    const auto put = [&](int32_t frame, uint8_t flag) {
        if (position < size) {
            m_frameMap[position] = frame;
            m_flagMap[position] = flag;
            ++position;
        }
    };
    QString previousName;
    // A segment's frames keep the mark it had when it came first, on every
    // pass.
    const auto markOf = [](const PlaybackSegment& segment) {
        return segment.repeat > 1 ? kRepeatedFrame : kPlainFrame;
    };
    uint8_t mark = m_segments.empty() ? kPlainFrame : markOf(m_segments.front());
    while (!m_segments.empty() && m_segments.front().first < sourceLength) {
        PlaybackSegment& segment = m_segments.front();
        if (segment.name != previousName) {
            previousName = segment.name;
            m_starts.emplace(static_cast<int32_t>(position), segment.name);
        }
        // The segment's pauses are in frame order: one walk over them per pass.
        auto pause = segment.pauses.cbegin();
        for (int32_t frame = segment.first; frame <= segment.last && position < size; ++frame) {
            for (; pause != segment.pauses.cend() && pause->frame <= frame; ++pause) {
                for (int32_t held = 0; pause->frame == frame && held < pause->count; ++held) {
                    put(frame, static_cast<uint8_t>(mark + kHoldFrame));
                }
            }
            put(frame, mark);
        }
        if (--segment.repeat <= 0 || position >= size) {
            m_segments.pop_front();
            if (!m_segments.empty()) {
                mark = markOf(m_segments.front());
            }
        }
    }
    // Output frames of segments that were counted but not laid out show
    // their own number.
    for (; position < size; ++position) {
        m_frameMap[position] = static_cast<int32_t>(position);
        m_flagMap[position] = kPlainFrame;
    }
}

int32_t CDelayCalc::ClampIndex(int32_t frame) const
{
    return std::min(frame, static_cast<int32_t>(m_frameMap.size()) - 1);
}

int32_t CDelayCalc::MapFrame(int32_t frame, QString* name) const
{
    if (frame < 0) {
        return 0;
    }
    if (m_frameMap.empty()) {
        return frame;
    }
    const int32_t index = ClampIndex(frame);
    if (name) {
        *name = m_currentName;
        for (const auto& [start, transition] : m_starts) {
            if (start > index) {
                break;
            }
            *name = transition;
        }
    }
    return m_frameMap[static_cast<std::size_t>(index)];
}

bool CDelayCalc::IsHoldFrame(int32_t frame) const
{
    return (GetFlag(frame) & kHoldFrame) != 0;
}

uint8_t CDelayCalc::GetFlag(int32_t frame) const
{
    if (frame < 0 || m_flagMap.empty()) {
        return 0;
    }
    return m_flagMap[static_cast<std::size_t>(ClampIndex(frame))];
}

int32_t CDelayCalc::GetTransitionLength(const CSceneGraph& scene, const QString& transform) const
{
    if (transform.isEmpty() || m_starts.empty()) {
        return -1;
    }
    for (auto it = m_starts.begin(); it != m_starts.end(); ++it) {
        if (it->second != transform) {
            continue;
        }
        const auto next = std::next(it);
        return next != m_starts.end() ? next->first - it->first : TransformEndFrame(scene, transform) + 1;
    }
    return -1;
}
