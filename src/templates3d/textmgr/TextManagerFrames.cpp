// C3DTextMgr: the frame hooks. PreRender starts the units that have come
// into the window (and types them on, one after another in Type On), Render
// draws them, PostRender fires their commands, moves them by the speed (half
// of it a field), retires the units that have left and puts looping ones
// round again behind the loop's tail.

#include "templates3d/textmgr/TextManager.h"

#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "platform/log/Logger.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/TextManagerPrivate.h"

#include <vector>

namespace {

constexpr int32_t kTriggerCount = 12;
// Trigger mod 4: the reference.
constexpr int32_t kEntryEdge = 0;
constexpr int32_t kExitEdge = 1;
constexpr int32_t kWindowMiddle = 2;
// Trigger / 4: the point.
constexpr int32_t kLeadingEdge = 0;
constexpr int32_t kTrailingEdge = 1;

class HookLock
{
public:
    explicit HookLock(C3DTextMgr& manager) : m_manager(manager) { m_manager.Lock(); }
    ~HookLock() { m_manager.Unlock(); }
    HookLock(const HookLock&) = delete;
    HookLock& operator=(const HookLock&) = delete;

private:
    C3DTextMgr& m_manager;
};

} // namespace

// ---------------------------------------------------------------------------
// Visibility, exit and the trigger test

bool C3DTextMgr::IsUnitVisible(const ThreeDRenderUnit& unit) const
{
    const RectD x = unit.GetExtent(true);
    const RectD& w = m_state->window;
    switch (m_state->mode) {
    case kCrawlRight: return x.right >= w.left;
    case kCrawlLeft: return x.left <= w.right;
    case kRollDown: return x.bottom <= w.top;
    case kRollUp: return x.top >= w.bottom;
    default: return true;
    }
}

bool C3DTextMgr::HasUnitExited(const ThreeDRenderUnit& unit) const
{
    const RectD x = unit.GetExtent(true);
    const RectD& w = m_state->window;
    switch (m_state->mode) {
    case kCrawlRight: return x.left > w.right;
    case kCrawlLeft: return x.right < w.left;
    case kRollDown: return x.top < w.bottom;
    case kRollUp: return x.bottom > w.top;
    default: return false;
    }
}

bool C3DTextMgr::TriggerHolds(const CTextCommand& command, const RectD& x) const
{
    const Data& s = *m_state;
    if (command.nTrigger < 0 || command.nTrigger >= kTriggerCount)
        return false;
    const double d = command.nOffset * s.pixelScale;
    const RectD& w = s.window;
    // The motion: axis and direction.
    bool alongX = false;
    bool positive = true;
    switch (s.mode) {
    case kCrawlRight: alongX = true; positive = true; break;
    case kCrawlLeft: alongX = true; positive = false; break;
    case kRollDown: alongX = false; positive = false; break;
    case kRollUp: alongX = false; positive = true; break;
    default: alongX = s.vertical; positive = true; break;
    }
    const double lo = alongX ? x.left : x.bottom;
    const double hi = alongX ? x.right : x.top;
    const double wLo = alongX ? w.left : w.bottom;
    const double wHi = alongX ? w.right : w.top;
    const double leading = positive ? hi : lo;
    const double trailing = positive ? lo : hi;
    const double entry = positive ? wLo : wHi;
    const double exit = positive ? wHi : wLo;
    const int32_t which = command.nTrigger / 4;
    const int32_t reference = command.nTrigger % 4;
    const double p = which == kLeadingEdge ? leading : which == kTrailingEdge ? trailing : (lo + hi) / 2.0;
    if (reference == kEntryEdge || reference == kExitEdge || reference == kWindowMiddle) {
        const double r = reference == kEntryEdge ? entry : reference == kExitEdge ? exit : (wLo + wHi) / 2.0;
        return positive ? p - d >= r : p + d <= r;
    }
    // The line d inside the window from its left (along x) or top (along y).
    const double line = alongX ? w.left + d : w.top - d;
    return positive ? p >= line : p <= line;
}

// ---------------------------------------------------------------------------
// PreRender and Render

void C3DTextMgr::PreRender(int32_t frame, int32_t field)
{
    (void)frame;
    HookLock lock(*this);
    Data& s = *m_state;
    try {
        if (!s.started) {
            s.started = true;
            s.frame = 0;
        }
        C3DTemplate* owner = m_pTemplate;
        bool go = true;
        for (auto& unit : s.units) {
            unit->m_bVisible = false;
            if (go && IsUnitVisible(*unit)) {
                unit->m_bVisible = true;
                if (unit->m_nStartFrame == ThreeDRenderUnit::kUnsetFrame)
                    unit->m_nStartFrame = s.frame;
                TypeOnState* typeOn = unit->m_pTypeOn.get();
                if (typeOn && owner) {
                    if (typeOn->startFrame == TypeOnState::kUnsetFrame)
                        typeOn->startFrame = static_cast<int32_t>(s.frame);
                    const int32_t since = static_cast<int32_t>(s.frame) - typeOn->startFrame;
                    C3DTemplateEditor& editor = owner->Editor();
                    if (!typeOn->finished)
                        editor.RevealTypeOn(owner->GetOwnerNode(), since, field, typeOn, s.speed, true);
                    if (s.mode == kTypeOn)
                        editor.CheckTypeOnPause(owner->GetOwnerNode(), since, 0, typeOn, s.speed, true);
                }
            }
            if (s.mode == kTypeOn)
                go = unit->m_pTypeOn && unit->m_pTypeOn->finished;
        }
    } catch (...) {
        LogException("PreRender");
    }
}

void C3DTextMgr::Render(int32_t frame, int32_t field)
{
    HookLock lock(*this);
    Data& s = *m_state;
    try {
        C3DTemplate* owner = m_pTemplate;
        const bool clips = owner && owner->FrameClips();
        for (auto& unit : s.units) {
            if (unit->m_bVisible)
                unit->Draw(owner, frame, field, clips ? &s.window : nullptr);
        }
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "C3DTextMgr::Render");
    }
}

// ---------------------------------------------------------------------------
// PostRender: fire, move, retire, recycle

void C3DTextMgr::FireCommands(ThreeDRenderUnit* unit)
{
    C3DTemplate* owner = m_pTemplate;
    if (!owner)
        return;
    Data& s = *m_state;
    auto& commands = unit->Commands();
    for (auto it = commands.begin(); it != commands.end();) {
        RectD x = it->first;
        const double sx = s.scaled ? unit->m_dScaleX : 1.0;
        const double sy = s.scaled ? unit->m_dScaleY : 1.0;
        x.Offset(unit->m_ptPos[0] * sx, unit->m_ptPos[1] * sy);
        CTextCommand& command = *it->second;
        if (!TriggerHolds(command, x)) {
            if (command.nState != CTextCommand::kLastChance)
                command.nState = CTextCommand::kArmed;
            ++it;
            continue;
        }
        if (command.nState == CTextCommand::kDisarmed) {
            ++it;
            continue;
        }
        // The command leaves the unit before it runs: a command that clears
        // the units finds nothing of its own left to fire.
        std::unique_ptr<CTextCommand> fired = std::move(it->second);
        it = commands.erase(it);
        s.firingUnit = unit;
        owner->FireTextCommand(*fired);
        s.firingUnit = nullptr;
        if (unit->Commands().empty() || s.Find(unit) == s.units.end())
            break;
    }
}

void C3DTextMgr::Move(ThreeDRenderUnit* unit, int32_t field)
{
    Data& s = *m_state;
    if (!unit) {
        if (field == 0 || field == 1)
            ++s.frame;
        return;
    }
    double d = field == 0 ? s.speed : s.fieldSpeed;
    switch (s.mode) {
    case kCrawlRight:
    case kCrawlLeft:
        if (s.scaled)
            d *= s.refScaleX / unit->m_dScaleX;
        unit->m_ptPos[0] += s.mode == kCrawlRight ? d : -d;
        break;
    case kRollDown:
    case kRollUp:
        if (s.scaled)
            d *= s.refScaleY / unit->m_dScaleY;
        unit->m_ptPos[1] += s.mode == kRollUp ? d : -d;
        break;
    default:
        break;
    }
    int32_t designated = 2;
    if (C3DTemplate* owner = m_pTemplate) {
        if (const orvia::ISceneOutput* output = owner->GetFrameBuffer())
            designated = output->IsFieldOneFirst() ? 1 : 2;
    }
    if (field == designated)
        unit->m_ptFirstFieldPos = unit->m_ptPos;
}

void C3DTextMgr::PostRender(int32_t frame, int32_t field)
{
    (void)frame;
    HookLock lock(*this);
    Data& s = *m_state;
    try {
        C3DTemplate* owner = m_pTemplate;
        const CSceneGraph* scene = owner ? owner->GetSceneGraph() : nullptr;
        const bool moving = scene && scene->IsRunning() && s.hold <= 0 && s.state == kRunning;
        const CNode* node = owner ? owner->GetOwnerNode() : nullptr;
        const CTransformation* governing = node ? node->GetActiveTransformation() : nullptr;
        const bool held = governing && governing->IsPaused();
        s.walking = true;
        s.recycled.clear();
        // The walk goes over the units as they stood: a command may release
        // units (this one too), which are then passed over.
        std::vector<ThreeDRenderUnit*> walk;
        for (auto& unit : s.units)
            walk.push_back(unit.get());
        const ThreeDRenderUnit* previous = nullptr;
        for (ThreeDRenderUnit* unit : walk) {
            if (s.Find(unit) == s.units.end())
                continue;
            FireCommands(unit);
            auto it = s.Find(unit);
            if (it == s.units.end())
                continue;
            const ThreeDRenderUnit* before = previous;
            previous = unit;
            if (s.mode == kTypeOn && before && !(before->m_pTypeOn && before->m_pTypeOn->finished))
                continue;
            if (!moving || held)
                continue;
            Move(unit, field);
            if (!HasUnitExited(*unit))
                continue;
            bool armed = false;
            for (auto& [rectangle, command] : unit->Commands()) {
                (void)rectangle;
                if (command->nState == CTextCommand::kArmed) {
                    command->nState = CTextCommand::kLastChance;
                    armed = true;
                }
            }
            if (armed)
                continue;
            if (unit->m_nLoopState == ThreeDRenderUnit::kRunsOnce) {
                ReleaseUnit(unit);
                s.retired.splice(s.retired.end(), s.units, it);
                continue;
            }
            if (unit->m_nLoopState == ThreeDRenderUnit::kOneMorePass)
                unit->m_nLoopState = ThreeDRenderUnit::kRunsOnce;
            s.recycled.push_back(unit);
            if (!(unit == s.loopStart && unit == s.loopTail))
                s.retired.splice(s.retired.end(), s.units, it);
        }
        // Recycled units go round again behind the loop's tail.
        for (ThreeDRenderUnit* unit : s.recycled) {
            PlaceRecycled(unit);
            if (unit == s.loopStart && unit == s.loopTail)
                continue;
            for (auto r = s.retired.begin(); r != s.retired.end(); ++r) {
                if (r->get() != unit)
                    continue;
                auto at = s.loopTail ? std::next(s.Find(s.loopTail)) : s.units.end();
                s.units.splice(at, s.retired, r);
                s.loopTail = unit;
                break;
            }
        }
        if (!s.recycled.empty() && !s.units.empty() && s.units.front().get() == s.loopStart)
            s.loopTail = s.loopEnd;
        s.walking = false;
        s.recycled.clear();
        s.retired.clear();
        s.held = held;
        if (moving && !held)
            Move(nullptr, field);
        if (field != 1) {
            if (s.hold > 0)
                --s.hold;
            else if (s.hold <= 0 && s.state == kEnding)
                s.state = kStopped;
        }
    } catch (...) {
        s.walking = false;
        s.recycled.clear();
        s.retired.clear();
        LogException("PostRender");
    }
}
