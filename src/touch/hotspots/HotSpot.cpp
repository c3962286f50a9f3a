#include "touch/hotspots/HotSpot.h"

#include "automation/transitionproxies/RulesReaction.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "touch/TouchMode.h"
#include "touch/hotspots/HotSpotMgr.h"
#include "touch/hotspots/HotSpotProjection.h"
#include "touch/reactions/ReactionFactory.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <algorithm>

namespace orvia::touch {

namespace {

constexpr std::array<const char*, automation::IHotSpot::kGestureCount> kHotSpotGestureNames{
    "NW",      "N",       "NE",     "W",      "E",       "SW",     "S",       "SE",     "NWFlick",
    "NFlick",  "NEFlick", "WFlick", "EFlick", "SWFlick", "SFlick", "SEFlick", "Select",
};

// The triggers a rules manager gets when it becomes a hot spot's reaction:
// the Event trigger alone (a touch is an event).
void GiveHotSpotTriggers(CReaction& reaction)
{
    if (auto* rules = dynamic_cast<CTransitionRulesMgr*>(&reaction))
        rules->SetDefaultTriggers(false, true, false, false);
}

// Strictly inside, both axes in the same direction.
bool StrictlyInside(float x1, float x2, float y1, float y2, QPointF point)
{
    const auto x = static_cast<float>(point.x());
    const auto y = static_cast<float>(point.y());
    return (x1 < x && x < x2 && y1 < y && y < y2) || (x2 < x && x < x1 && y2 < y && y < y1);
}

} // namespace

CHotSpot::CHotSpot(CSceneGraph* owner) : m_owner(owner) {}

CHotSpot::CHotSpot(const CHotSpot& other) : automation::IHotSpot()
{
    std::lock_guard lock(other.m_lock);
    m_user = other.m_user;
    m_extents = other.m_extents;
    m_offset = other.m_offset;
    m_followNode = other.m_followNode;
    m_useNodeExtents = other.m_useNodeExtents;
    m_owner = other.m_owner;
    m_gestures = other.m_gestures;
    m_node = other.m_node;
    m_transformation = other.m_transformation;
    m_manager = other.m_manager;
    for (const Held& held : other.m_reactions) {
        if (std::unique_ptr<CReaction> copy = CloneReaction(*held.reaction))
            AppendLocked(std::move(copy));
    }
}

CHotSpot::~CHotSpot()
{
    m_alive->Detach();
    for (Held& held : m_reactions) {
        if (held.faceAlive)
            held.faceAlive->Detach();
    }
}

int32_t CHotSpot::GestureIndex(const QString& name)
{
    if (name.isEmpty())
        return kSelectGesture;
    for (size_t i = 0; i < kHotSpotGestureNames.size(); ++i) {
        if (name == QLatin1String(kHotSpotGestureNames[i]))
            return static_cast<int32_t>(i);
    }
    return kUnknownGesture;
}

// ---------------------------------------------------------------------------
// Reactions

int32_t CHotSpot::AppendLocked(std::unique_ptr<CReaction> reaction)
{
    if (!reaction)
        return -1;
    GiveHotSpotTriggers(*reaction);
    Held held;
    held.reaction = std::shared_ptr<CReaction>(std::move(reaction));
    if (auto* rules = dynamic_cast<CTransitionRulesMgr*>(held.reaction.get())) {
        held.faceAlive = LivenessToken::Make();
        held.face = std::make_shared<automation::CRulesReaction>(*rules, held.faceAlive);
    } else {
        held.face = std::shared_ptr<automation::IReaction>(
            held.reaction, dynamic_cast<automation::IReaction*>(held.reaction.get()));
    }
    m_reactions.push_back(std::move(held));
    return static_cast<int32_t>(m_reactions.size()) - 1;
}

int32_t CHotSpot::AddReaction(std::unique_ptr<CReaction> reaction)
{
    std::lock_guard lock(m_lock);
    return AppendLocked(std::move(reaction));
}

int32_t CHotSpot::AddNewReaction(int32_t kind)
{
    std::lock_guard lock(m_lock);
    return AppendLocked(CreateReaction(kind, m_owner));
}

int32_t CHotSpot::AddReaction(std::unique_ptr<automation::IReaction>& reaction)
{
    if (!reaction)
        return -1;
    std::unique_ptr<CReaction> taken;
    if (auto* own = dynamic_cast<CReaction*>(reaction.get())) {
        // An activation or macro made here: taken over as it is.
        reaction.release();
        taken.reset(own);
    } else if (auto* rules = dynamic_cast<automation::IRulesReaction*>(reaction.get()); rules && rules->GetRules()) {
        // A detached rule set: the hot spot holds a copy of its own.
        taken = std::make_unique<CTransitionRulesMgr>(*rules->GetRules());
        reaction.reset();
    } else {
        return -1;
    }
    std::lock_guard lock(m_lock);
    taken->SetOwner(m_owner);
    return AppendLocked(std::move(taken));
}

automation::IReaction* CHotSpot::GetReaction(int32_t position)
{
    std::lock_guard lock(m_lock);
    if (position < 0 || static_cast<size_t>(position) >= m_reactions.size())
        return nullptr;
    return m_reactions[static_cast<size_t>(position)].face.get();
}

int32_t CHotSpot::ReactionCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_reactions.size());
}

int32_t CHotSpot::RemoveReaction(int32_t position)
{
    Held removed;
    int32_t next = position;
    {
        std::lock_guard lock(m_lock);
        const auto at = static_cast<uint32_t>(position);
        if (at < m_reactions.size()) {
            removed = std::move(m_reactions[at]);
            m_reactions.erase(m_reactions.begin() + at);
        }
        // Compared as unsigned values: with none left the position comes back.
        const auto count = static_cast<uint32_t>(m_reactions.size());
        if (count > 0)
            next = static_cast<int32_t>(std::min(at, count - 1));
    }
    if (removed.faceAlive)
        removed.faceAlive->Detach();
    if (removed.reaction) {
        if (auto* face = dynamic_cast<automation::IReaction*>(removed.reaction.get()))
            face->GetLivenessToken()->Detach();
    }
    return next;
}

void CHotSpot::SetOwners()
{
    std::lock_guard lock(m_lock);
    if (!m_node)
        return;
    m_owner = m_node->GetScene();
    for (Held& held : m_reactions)
        held.reaction->SetOwner(m_owner);
}

void CHotSpot::Execute()
{
    std::vector<std::shared_ptr<CReaction>> reactions;
    CNode* node = nullptr;
    {
        std::lock_guard lock(m_lock);
        for (const Held& held : m_reactions)
            reactions.push_back(held.reaction);
        node = m_node;
    }
    for (const std::shared_ptr<CReaction>& reaction : reactions)
        reaction->Execute();
    // After an activation the node's active transformation may be another:
    // its dirty hot spots take their areas now.
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (auto* manager = active ? dynamic_cast<CHotSpotMgr*>(active->FindHotSpotSet()) : nullptr)
        manager->RenormaliseDirty();
}

// ---------------------------------------------------------------------------
// Gestures

void CHotSpot::RecomputeSelectLocked()
{
    const bool any = std::any_of(m_gestures.begin(), m_gestures.begin() + kSelectGesture, [](bool on) { return on; });
    m_gestures[kSelectGesture] = !any;
}

void CHotSpot::SetGesture(int32_t index, bool on)
{
    std::lock_guard lock(m_lock);
    const auto at = static_cast<uint32_t>(index);
    if (at < m_gestures.size())
        m_gestures[at] = on;
    RecomputeSelectLocked();
}

bool CHotSpot::GetGesture(int32_t index) const
{
    std::lock_guard lock(m_lock);
    const auto at = static_cast<uint32_t>(index);
    return at < m_gestures.size() && m_gestures[at];
}

bool CHotSpot::GestureAcceptedLocked(const QString& gesture) const
{
    const int32_t index = GestureIndex(gesture);
    if (TouchMode::OnLiftoff())
        return index < kUnknownGesture && m_gestures[static_cast<size_t>(index)];
    return index == kSelectGesture;
}

// ---------------------------------------------------------------------------
// Modes and the user area

bool CHotSpot::GetFollowNode() const
{
    std::lock_guard lock(m_lock);
    return m_followNode;
}

void CHotSpot::SetFollowNodeLocked(bool on)
{
    if (on)
        m_useNodeExtents = false;
    if (on == m_followNode)
        return;
    if (!on) {
        // The area becomes absolute.
        m_user.x1 += static_cast<float>(m_offset.x());
        m_user.x2 += static_cast<float>(m_offset.x());
        m_user.y1 += static_cast<float>(m_offset.y());
        m_user.y2 += static_cast<float>(m_offset.y());
    } else if (m_node) {
        if (const std::optional<QPointF> offset = NodeReferenceOffset(*m_node))
            m_offset = *offset;
        m_user.x1 -= static_cast<float>(m_offset.x());
        m_user.x2 -= static_cast<float>(m_offset.x());
        m_user.y1 -= static_cast<float>(m_offset.y());
        m_user.y2 -= static_cast<float>(m_offset.y());
    }
    m_followNode = on;
}

void CHotSpot::SetFollowNode(bool on)
{
    std::lock_guard lock(m_lock);
    SetFollowNodeLocked(on);
}

bool CHotSpot::GetUseNodeExtents() const
{
    std::lock_guard lock(m_lock);
    return m_useNodeExtents;
}

void CHotSpot::SetUseNodeExtents(bool on)
{
    std::lock_guard lock(m_lock);
    m_useNodeExtents = on;
    if (on)
        SetFollowNodeLocked(false);
}

automation::IHotSpot::Rect CHotSpot::GetUserRect() const
{
    std::lock_guard lock(m_lock);
    return {m_user.x1, m_user.x2, m_user.y1, m_user.y2};
}

void CHotSpot::SetUserRect(const Rect& rect)
{
    std::lock_guard lock(m_lock);
    m_user.x1 = rect[0];
    m_user.x2 = rect[1];
    m_user.y1 = rect[2];
    m_user.y2 = rect[3];
}

void CHotSpot::AssignLocked(float x1, float y1, float x2, float y2, int32_t width, int32_t height, bool preTransformed)
{
    if (!preTransformed) {
        if (width <= 0 || height <= 0)
            return;
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        x1 /= w;
        x2 /= w;
        y1 = 1.0f - y1 / h;
        y2 = 1.0f - y2 / h;
    }
    if (m_followNode && m_node) {
        if (const std::optional<QPointF> offset = NodeReferenceOffset(*m_node))
            m_offset = *offset;
        x1 -= static_cast<float>(m_offset.x());
        x2 -= static_cast<float>(m_offset.x());
        y1 -= static_cast<float>(m_offset.y());
        y2 -= static_cast<float>(m_offset.y());
    }
    m_user.x1 = std::min(x1, x2);
    m_user.x2 = std::max(x1, x2);
    m_user.y1 = std::min(y1, y2);
    m_user.y2 = std::max(y1, y2);
}

void CHotSpot::AssignUserRect(float x1, float y1, float x2, float y2, int32_t width, int32_t height,
                              bool preTransformed)
{
    std::lock_guard lock(m_lock);
    AssignLocked(x1, y1, x2, y2, width, height, preTransformed);
}

// ---------------------------------------------------------------------------
// Relations

void CHotSpot::SetNode(CNode* node)
{
    std::lock_guard lock(m_lock);
    m_node = node;
}

CNode* CHotSpot::GetNode() const
{
    std::lock_guard lock(m_lock);
    return m_node;
}

void CHotSpot::SetTransformation(CTransformation* transformation)
{
    std::lock_guard lock(m_lock);
    m_transformation = transformation;
    if (transformation)
        m_node = dynamic_cast<CNode*>(transformation->GetNode());
}

CTransformation* CHotSpot::GetTransformation() const
{
    std::lock_guard lock(m_lock);
    return m_transformation;
}

void CHotSpot::SetManager(CHotSpotMgr* manager)
{
    std::lock_guard lock(m_lock);
    m_manager = manager;
}

CHotSpotMgr* CHotSpot::GetManager() const
{
    std::lock_guard lock(m_lock);
    return m_manager;
}

CSceneGraph* CHotSpot::GetScene() const
{
    std::lock_guard lock(m_lock);
    return m_owner;
}

std::unique_ptr<automation::IHotSpot> CHotSpot::Clone() const
{
    return std::make_unique<CHotSpot>(*this);
}

// ---------------------------------------------------------------------------
// The area at a frame and the hit test

bool CHotSpot::IsDirty() const
{
    std::lock_guard lock(m_lock);
    return m_dirty;
}

void CHotSpot::RenormaliseLocked()
{
    int32_t width = 0;
    int32_t height = 0;
    if (m_node && NodeOutputSize(*m_node, &width, &height))
        AssignLocked(m_user.x1, m_user.y1, m_user.x2, m_user.y2, width, height, true);
    m_dirty = false;
}

void CHotSpot::Renormalise()
{
    std::lock_guard lock(m_lock);
    RenormaliseLocked();
}

CHotSpot::Area CHotSpot::AreaAtLocked(int32_t frame, bool freshOffset)
{
    if (m_dirty)
        RenormaliseLocked();
    QPointF motion;
    if (m_node && m_useNodeExtents) {
        std::array<float, 4> extents{};
        if (NodeExtents(*m_node, frame, &extents)) {
            m_extents.x1 = extents[0];
            m_extents.x2 = extents[1];
            m_extents.y1 = extents[2];
            m_extents.y2 = extents[3];
        }
    }
    if (m_node && m_followNode)
        motion = NodeMotion(*m_node, frame);
    Area area = m_useNodeExtents ? m_extents : m_user;
    if (m_followNode) {
        if (freshOffset && m_node) {
            if (const std::optional<QPointF> offset = NodeReferenceOffset(*m_node))
                m_offset = *offset;
        }
        const auto dx = static_cast<float>(m_offset.x() + motion.x());
        const auto dy = static_cast<float>(m_offset.y() + motion.y());
        area.x1 += dx;
        area.x2 += dx;
        area.y1 += dy;
        area.y2 += dy;
    }
    return area;
}

std::array<double, 4> CHotSpot::GetBounds(int32_t frame)
{
    std::lock_guard lock(m_lock);
    const Area area = AreaAtLocked(frame, true);
    return {area.x1, area.y1, area.x2, area.y2};
}

bool CHotSpot::Colliding(float x, float y, int32_t frame, const QString& gesture)
{
    CLogger::Instance().Log(1, "Touch", "CHotSpot::Colliding(%f, %f, %d, %s)\n", static_cast<double>(x),
                            static_cast<double>(y), frame, gesture.toUtf8().constData());
    std::lock_guard lock(m_lock);
    const Area area = AreaAtLocked(frame, false);
    if (!GestureAcceptedLocked(gesture))
        return false;
    return StrictlyInside(area.x1, area.x2, area.y1, area.y2, QPointF(x, y));
}

bool CHotSpot::Colliding(const std::vector<QPointF>& points, int32_t frame, const QString& gesture)
{
    if (points.size() == 1)
        return Colliding(static_cast<float>(points.front().x()), static_cast<float>(points.front().y()), frame,
                         gesture);
    CLogger& log = CLogger::Instance();
    log.Log(1, "Touch", "CHotSpot::Colliding(POINTLIST, %d, %s)\n", frame, gesture.toUtf8().constData());
    std::lock_guard lock(m_lock);
    if (m_dirty)
        RenormaliseLocked();
    if (points.empty())
        return false;
    const Area area = AreaAtLocked(frame, false);
    if (!GestureAcceptedLocked(gesture))
        return false;
    for (const QPointF& point : points) {
        if (StrictlyInside(area.x1, area.x2, area.y1, area.y2, point)) {
            log.Log(1, "Touch", "CHotSpot::Colliding intersecting X: %f < %f < %f Y: %f < %f < %f\n",
                    static_cast<double>(area.x1), point.x(), static_cast<double>(area.x2),
                    static_cast<double>(area.y1), point.y(), static_cast<double>(area.y2));
            return true;
        }
    }
    log.Log(1, "Touch", "CHotSpot::Colliding failed intersection X: %f < %f < %f Y: %f < %f < %f\n",
            static_cast<double>(area.x1), points.back().x(), static_cast<double>(area.x2),
            static_cast<double>(area.y1), points.back().y(), static_cast<double>(area.y2));
    return false;
}

} // namespace orvia::touch
