// C3DTextMgr: life, the lock, Load, Clear, Update and Display, the held
// updates, Flush and the loop switches, and the commands the template hands
// on from its text.

#include "templates3d/textmgr/TextManager.h"

#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/TextManagerPrivate.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

using orvia::E_ABORT;
using orvia::E_FAIL;
using orvia::E_INVALIDARG;
using orvia::E_OUTOFMEMORY;
using orvia::S_OK;

namespace {

// Background margins are given in pixels of a 200-pixel unit.
constexpr double kMarginScale = 0.005;
constexpr int32_t kExceptionLevel = 15;

// The RAII form of Lock and Unlock.
class ManagerLock
{
public:
    explicit ManagerLock(C3DTextMgr& manager) : m_manager(manager) { m_manager.Lock(); }
    ~ManagerLock() { m_manager.Unlock(); }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;

private:
    C3DTextMgr& m_manager;
};

// The template's own lock, taken after the manager's.
class TemplateLock
{
public:
    explicit TemplateLock(C3DTemplate* owner) : m_owner(owner)
    {
        if (m_owner)
            m_owner->LockPara();
    }
    ~TemplateLock()
    {
        if (m_owner)
            m_owner->UnlockPara();
    }
    TemplateLock(const TemplateLock&) = delete;
    TemplateLock& operator=(const TemplateLock&) = delete;

private:
    C3DTemplate* m_owner;
};

} // namespace

C3DTextMgr::C3DTextMgr(C3DTemplate* owner) : m_pTemplate(owner), m_state(std::make_unique<Data>()) {}

C3DTextMgr::~C3DTextMgr()
{
    // No call back into a template that is going.
    m_pTemplate = nullptr;
    Clear(kClearWait | kClearPending);
}

void C3DTextMgr::LogException(const char* operation) const
{
    CLogger::Instance().Log(kExceptionLevel, "Main", "Caught exception in C3DTextMgr::%s", operation);
}

// ---------------------------------------------------------------------------
// The lock

void C3DTextMgr::Lock()
{
    m_cs.lock();
    ++m_busy;
}

void C3DTextMgr::Unlock()
{
    --m_busy;
    m_cs.unlock();
}

bool C3DTextMgr::TryLock()
{
    if (!m_cs.try_lock())
        return false;
    ++m_busy;
    return true;
}

// ---------------------------------------------------------------------------
// Units and state

int32_t C3DTextMgr::GetRenderUnitCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    return static_cast<int32_t>(m_state->units.size());
}

ThreeDRenderUnit* C3DTextMgr::GetRenderUnit(int32_t index)
{
    ManagerLock lock(*this);
    if (index < 0 || index >= static_cast<int32_t>(m_state->units.size()))
        return nullptr;
    auto it = m_state->units.begin();
    std::advance(it, index);
    return it->get();
}

int32_t C3DTextMgr::GetPendingCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_cs);
    return static_cast<int32_t>(m_state->pending.size());
}

int32_t C3DTextMgr::GetMode() const { return m_state->mode; }
int32_t C3DTextMgr::GetState() const { return m_state->state; }
int32_t C3DTextMgr::GetHold() const { return m_state->hold; }
uint32_t C3DTextMgr::GetFrame() const { return m_state->frame; }
double C3DTextMgr::GetSpeed() const { return m_state->speed; }
double C3DTextMgr::GetFieldSpeed() const { return m_state->fieldSpeed; }
double C3DTextMgr::GetLoopGap() const { return m_state->loopGap; }
bool C3DTextMgr::IsLooping() const { return m_state->loop; }
const RectD& C3DTextMgr::GetWindow() const { return m_state->window; }

bool C3DTextMgr::IsMovingMode() const
{
    return m_state->mode >= kCrawlRight && m_state->mode <= kRollUp;
}

bool C3DTextMgr::MovesAlongX() const
{
    return m_state->mode == kCrawlRight || m_state->mode == kCrawlLeft;
}

// ---------------------------------------------------------------------------
// Making and releasing units

std::unique_ptr<ThreeDRenderUnit> C3DTextMgr::MakeUnit(bool isStatic, std::unique_ptr<CTextCommand> commands)
{
    C3DTemplate* owner = m_pTemplate;
    if (!owner)
        return nullptr;
    auto unit = std::make_unique<ThreeDRenderUnit>();
    unit->m_bStatic = isStatic;
    unit->m_bkgMargins = {m_state->bkgMargins[0] * kMarginScale, m_state->bkgMargins[1] * kMarginScale,
                          m_state->bkgMargins[2] * kMarginScale};
    // The extent of the template's text; the template's own box stays.
    const std::array<float, 6> saved = owner->GetExtents();
    owner->UpdateBoundingBox();
    const std::array<float, 6> box = owner->GetExtents();
    owner->SetExtents(saved.data());
    RectD extent{box[0], box[1], box[3], box[2]};
    // Scale factors: the fit scales in force, exchanged for vertical text.
    const bool vertical = owner->GetParaOption22();
    const double fitW = owner->GetSizeToFitWidth() ? owner->GetSizeToFitScaleW() : 1.0;
    const double fitH = owner->GetSizeToFitHeight() ? owner->GetSizeToFitScaleH() : 1.0;
    unit->m_dScaleX = vertical ? fitH : fitW;
    unit->m_dScaleY = vertical ? fitW : fitH;
    extent.left *= unit->m_dScaleX;
    extent.right *= unit->m_dScaleX;
    extent.top *= unit->m_dScaleY;
    extent.bottom *= unit->m_dScaleY;
    unit->m_rcExtent = extent;
    unit->m_nStartFrame = ThreeDRenderUnit::kUnsetFrame;
    unit->m_clipPlanes = owner->Editor().GetClipPlanes();
    unit->FillFromCharacters(owner->GetTextCharacters());
    if (m_state->mode == kTypeOn) {
        unit->m_pTypeOn = std::make_unique<TypeOnState>();
        owner->FillTypeOnState(true, unit->m_pTypeOn.get());
        for (auto& [character, index] : unit->m_pTypeOn->characters) {
            (void)index;
            character->SetVisibility(0.0);
        }
    }
    // Each command is filed under its own character's rectangle (the whole
    // unit's for character -1), so a chain fires command by command.
    CTextCommand* head = commands.release();
    while (head) {
        CTextCommand* next = head->pNext;
        head->pNext = nullptr;
        RectD rectangle = unit->m_rcExtent;
        double e[4];
        if (head->nChar != CTextCommand::kWholeUnit && owner->GetCharExtents(head->nChar, e))
            rectangle = RectD{e[0] * unit->m_dScaleX, e[1] * unit->m_dScaleX, e[2] * unit->m_dScaleY,
                              e[3] * unit->m_dScaleY};
        unit->AttachCommand(rectangle, std::unique_ptr<CTextCommand>(head));
        head = next;
    }
    return unit;
}

void C3DTextMgr::ReleaseUnit(ThreeDRenderUnit* unit)
{
    if (!unit)
        return;
    Data& s = *m_state;
    if (s.loopStart == unit)
        s.loopStart = nullptr;
    if (s.loopEnd == unit)
        s.loopEnd = nullptr;
    if (s.loopTail == unit)
        s.loopTail = nullptr;
    if (s.current == unit)
        s.current = nullptr;
    s.recycled.erase(std::remove(s.recycled.begin(), s.recycled.end(), unit), s.recycled.end());
    unit->Commands().clear();
    unit->m_pTypeOn.reset();
    // The characters' nodes go on the user-interface thread: the last
    // reference of a node the template let go of deletes it.
    if (m_pTemplate)
        m_pTemplate->ReleaseUnitNodes(unit->DetachCharacters());
    else
        unit->ReleaseCharacters();
}

// ---------------------------------------------------------------------------
// Load and Clear

C3DTextMgr::HRESULT C3DTextMgr::Load()
{
    Clear(0);
    ManagerLock lock(*this);
    try {
        return LoadLocked();
    } catch (...) {
        LogException("Load");
        return E_ABORT;
    }
}

C3DTextMgr::HRESULT C3DTextMgr::LoadLocked()
{
    C3DTemplate* owner = m_pTemplate;
    if (!owner)
        return E_FAIL;
    Data& s = *m_state;
    const C3DTemplateEditor& editor = owner->Editor();
    s.speed = editor.GetRate();
    s.fieldSpeed = s.speed / 2.0;
    s.state = kRunning;
    s.vertical = owner->GetParaOption22();
    const bool reverse = editor.GetOption(C3DTemplateEditor::kReverseScroll) != 0;
    switch (editor.GetMode()) {
    case C3DTemplateEditor::kCrawl:
        s.mode = reverse ? kCrawlRight : kCrawlLeft;
        break;
    case C3DTemplateEditor::kRoll:
        s.mode = reverse ? kRollDown : kRollUp;
        break;
    case C3DTemplateEditor::kTypeOn:
        s.mode = kTypeOn;
        break;
    default:
        s.mode = kStatic;
        break;
    }
    s.pixelScale = owner->GetWorldPerPixel();
    if (!IsMovingMode())
        s.frame = 0;
    const std::array<double, 4>& box = editor.GetBox();
    s.window = RectD{box[0], box[1], box[2], box[3]};
    s.forceInPlace = false;
    s.forceAppend = false;
    const CNode* node = owner->GetOwnerNode();
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    s.loop = transformation && transformation->GetLoop();
    {
        TemplateLock templateLock(owner);
        // The text's own positional commands, behind the loop marker (which
        // covers the whole unit).
        std::unique_ptr<CTextCommand> chain = owner->CopyCommandChain(false);
        if (s.loop) {
            auto marker = std::make_unique<CTextCommand>();
            marker->nCommand = CTextCommand::kLoopStart;
            marker->pNext = chain.release();
            chain = std::move(marker);
        }
        std::unique_ptr<ThreeDRenderUnit> unit = MakeUnit(true, std::move(chain));
        ThreeDRenderUnit* made = unit.get();
        if (made) {
            AddUnit(std::move(unit), kPlaceBehind);
            s.restartGap = s.loopGap;
            s.current = made;
            ReadGap();
        }
        s.scaled = owner->IsSizeToFit();
        if (made) {
            s.refScaleX = made->m_dScaleX;
            s.refScaleY = made->m_dScaleY;
        }
    }
    s.hold = 0;
    s.held = false;
    s.started = false;
    return S_OK;
}

void C3DTextMgr::ReadGap()
{
    C3DTemplate* owner = m_pTemplate;
    if (!owner)
        return;
    if (!owner->GetLastCharacterSpace(&m_state->gap)) {
        double width = 0.0;
        if (owner->GetSpaceWidth(-1, nullptr, &width, nullptr, true))
            m_state->gap = width;
    }
}

C3DTextMgr::HRESULT C3DTextMgr::Clear(uint32_t flags)
{
    ManagerLock lock(*this);
    try {
        return ClearLocked(flags);
    } catch (...) {
        LogException("Clear");
        return E_ABORT;
    }
}

C3DTextMgr::HRESULT C3DTextMgr::ClearLocked(uint32_t flags)
{
    Data& s = *m_state;
    s.loopStart = s.loopEnd = s.loopTail = s.firingUnit = nullptr;
    if (s.units.empty() && (s.pending.empty() || (flags & kClearPending) == 0))
        return S_OK;
    Data::UnitList gone;
    gone.splice(gone.end(), s.units);
    if (flags & kClearPending)
        gone.splice(gone.end(), s.pending);
    for (auto& unit : gone)
        ReleaseUnit(unit.get());
    s.current = nullptr;
    // A unit whose command is being fired goes once the walk is over.
    if (s.walking)
        s.retired.splice(s.retired.end(), gone);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Update, Display, Defer and the held updates

C3DTextMgr::HRESULT C3DTextMgr::Update(int32_t kind, std::unique_ptr<CTextCommand> commands)
{
    Data& s = *m_state;
    if (s.state != kRunning)
        return E_FAIL;
    if (kind == kInPlaceUpdate && !s.current && !s.forceInPlace && !s.loop)
        return E_FAIL;
    try {
        std::unique_ptr<ThreeDRenderUnit> unit;
        {
            TemplateLock templateLock(m_pTemplate);
            unit = MakeUnit(false, std::move(commands));
        }
        if (!unit)
            return E_OUTOFMEMORY;
        unit->m_nUpdateKind = kind;
        if (s.holdUpdates)
            return Defer(std::move(unit));
        return Display(std::move(unit));
    } catch (...) {
        LogException("Update");
        return E_ABORT;
    }
}

C3DTextMgr::HRESULT C3DTextMgr::Display(std::unique_ptr<ThreeDRenderUnit> unit)
{
    if (!unit)
        return E_INVALIDARG;
    ManagerLock lock(*this);
    try {
        DisplayLocked(std::move(unit));
    } catch (...) {
        LogException("Display");
    }
    return S_OK;
}

C3DTextMgr::HRESULT C3DTextMgr::DisplayLocked(std::unique_ptr<ThreeDRenderUnit> unit)
{
    Data& s = *m_state;
    s.state = kRunning;
    s.forceAppend = false;
    const bool refit = s.current
        && (s.current->m_rcExtent.IsEmpty() || (s.current->m_pTypeOn && s.current->m_pTypeOn->typeOnCount == 0));
    const int32_t kind = unit->m_nUpdateKind;
    if (kind == kInPlaceUpdate) {
        const bool hadCurrent = s.current != nullptr;
        if (hadCurrent)
            s.saved = {s.current->m_ptPos[0] * s.current->m_dScaleX, s.current->m_ptPos[1] * s.current->m_dScaleY};
        ClearLocked(0);
        if (!hadCurrent && !s.forceInPlace && s.loop)
            s.forceAppend = true;
    }
    if (refit && m_pTemplate) {
        const CNode* node = m_pTemplate->GetOwnerNode();
        s.speed = FittedSpeed(*unit, node ? node->GetLength() - 1 : 0);
        s.fieldSpeed = s.speed / 2.0;
    }
    ThreeDRenderUnit* added = unit.get();
    AddUnit(std::move(unit), kind == kInPlaceUpdate ? kPlaceInPlace : kPlaceBehind);
    if (kind == kInPlaceUpdate) {
        s.current = added;
        if (s.loop)
            s.loopTail = s.loopEnd = s.loopStart = added;
    }
    {
        TemplateLock templateLock(m_pTemplate);
        ReadGap();
    }
    for (auto& other : s.units) {
        if ((other->m_nFlags & ThreeDRenderUnit::kInBuffer) == 0)
            other->m_nFlags &= ~ThreeDRenderUnit::kShown;
    }
    added->m_nFlags |= ThreeDRenderUnit::kShown;
    // A buffer prepared for the update becomes the template's.
    if (added->m_pVBO && m_pTemplate)
        m_pTemplate->AdoptVBO(std::move(added->m_pVBO));
    return S_OK;
}

C3DTextMgr::HRESULT C3DTextMgr::Defer(std::unique_ptr<ThreeDRenderUnit> unit)
{
    if (!unit)
        return E_INVALIDARG;
    unit->m_nFlags = ThreeDRenderUnit::kInBuffer;
    {
        ManagerLock lock(*this);
        try {
            m_state->pending.push_back(std::move(unit));
        } catch (...) {
            LogException("Defer");
        }
    }
    ProcessPendingUnits();
    return S_OK;
}

void C3DTextMgr::ProcessPendingUnits()
{
    // The template's buffer for the newest held update is filled now, with
    // the held units in the list as they will stand, so that releasing the
    // updates shows the new text without a build on air.
    ManagerLock lock(*this);
    Data& s = *m_state;
    if (s.pending.empty())
        return;
    ThreeDRenderUnit* newest = s.pending.back().get();
    if (newest->m_nUpdateKind == kInPlaceUpdate) {
        for (auto& unit : s.units)
            unit->m_nFlags &= ~ThreeDRenderUnit::kInBuffer;
    }
    newest->m_nFlags |= ThreeDRenderUnit::kInBuffer;
    if (!m_pTemplate || newest->m_pVBO || !m_pTemplate->IsVertexBufferMode())
        return;
    const size_t held = s.pending.size();
    s.units.splice(s.units.end(), s.pending);
    try {
        auto buffer = std::make_unique<ThreeDTemplateVBO>();
        m_pTemplate->PrepareVBOAhead(*buffer);
        if (!buffer->Records().empty())
            newest->m_pVBO = std::move(buffer);
    } catch (...) {
        LogException("ProcessPendingUnits");
    }
    // The active list ends as it began.
    auto first = s.units.end();
    std::advance(first, -static_cast<std::ptrdiff_t>(held));
    s.pending.splice(s.pending.end(), s.units, first, s.units.end());
}

void C3DTextMgr::HoldUpdates()
{
    m_state->holdUpdates = true;
}

bool C3DTextMgr::IsHoldingUpdates() const
{
    return m_state->holdUpdates;
}

bool C3DTextMgr::ReleaseUpdates()
{
    Data& s = *m_state;
    if (!s.holdUpdates)
        return false;
    bool displayed = false;
    ManagerLock lock(*this);
    try {
        while (!s.pending.empty()) {
            std::unique_ptr<ThreeDRenderUnit> unit = std::move(s.pending.front());
            s.pending.pop_front();
            DisplayLocked(std::move(unit));
            displayed = true;
        }
    } catch (...) {
        LogException("ReleaseUpdates");
    }
    s.holdUpdates = false;
    return displayed;
}

// ---------------------------------------------------------------------------
// Flush and the loop

C3DTextMgr::HRESULT C3DTextMgr::FlushUnits(bool all)
{
    ManagerLock lock(*this);
    Data& s = *m_state;
    try {
        if (all) {
            ClearLocked(kClearPending);
            if (!IsMovingMode())
                s.forceInPlace = true;
        } else {
            for (auto it = s.units.begin(); it != s.units.end();) {
                if (IsUnitVisible(**it)) {
                    ++it;
                    continue;
                }
                ReleaseUnit(it->get());
                if (s.walking) {
                    auto next = std::next(it);
                    s.retired.splice(s.retired.end(), s.units, it);
                    it = next;
                } else {
                    it = s.units.erase(it);
                }
            }
        }
        s.loop = false;
        LoopOffLocked(true);
    } catch (...) {
        LogException("Flush");
    }
    return S_OK;
}

void C3DTextMgr::SetLoop(const orvia::RtfEvent& command)
{
    Data& s = *m_state;
    const bool on = command.value.Int64() != 0;
    if (on == s.loop)
        return;
    s.loop = on;
    if (!on) {
        LoopOff(false);
        return;
    }
    // The marker goes with the next update's last character: the cycle
    // starts when that character's leading edge reaches the entry edge.
    if (m_pTemplate)
        m_pTemplate->PlantLoopMarker();
}

void C3DTextMgr::MarkLoopStart()
{
    Data& s = *m_state;
    ThreeDRenderUnit* last = s.units.empty() ? nullptr : s.units.back().get();
    s.loopEnd = s.loopTail = last;
    s.restartGap = s.loopGap;
    s.loopStart = s.current = s.firingUnit;
}

void C3DTextMgr::LoopOff(bool all)
{
    ManagerLock lock(*this);
    try {
        LoopOffLocked(all);
    } catch (...) {
        LogException("LoopOff");
    }
}

void C3DTextMgr::LoopOffLocked(bool all)
{
    Data& s = *m_state;
    int32_t next = (all || !s.loopStart) ? ThreeDRenderUnit::kRunsOnce : ThreeDRenderUnit::kOneMorePass;
    for (auto& unit : s.units) {
        if (unit.get() == s.loopStart)
            next = ThreeDRenderUnit::kRunsOnce;
        if (unit->m_nLoopState != ThreeDRenderUnit::kInLoop) {
            if (all)
                unit->m_nLoopState = next;
            continue;
        }
        auto& commands = unit->Commands();
        for (auto it = commands.begin(); it != commands.end();) {
            if (it->second->nCommand == CTextCommand::kLoopStart)
                it = commands.erase(it);
            else
                ++it;
        }
        unit->m_nLoopState = next;
    }
    s.loopStart = nullptr;
    s.loopEnd = nullptr;
}

// ---------------------------------------------------------------------------
// Commands

void C3DTextMgr::SetHold(int32_t frames)
{
    Data& s = *m_state;
    s.hold = frames;
    if (frames == kHoldEnd && s.state == kRunning) {
        s.state = kEnding;
        s.hold = 1;
    }
}

void C3DTextMgr::SetSpeed(double pixelsPerFrame)
{
    Data& s = *m_state;
    if (!std::isfinite(pixelsPerFrame))
        return;
    s.speed = s.pixelScale * pixelsPerFrame;
    s.fieldSpeed = s.speed / 2.0;
}

void C3DTextMgr::SetBackgroundMargin(int32_t axis, double value)
{
    if (axis >= kAxisX && axis <= kAxisZ)
        m_state->bkgMargins[static_cast<size_t>(axis)] = value;
}

// ---------------------------------------------------------------------------
// The fitted speed

double C3DTextMgr::FittedSpeed(const ThreeDRenderUnit& unit, int32_t frames) const
{
    const C3DTemplate* owner = m_pTemplate;
    if (!owner || frames <= 0)
        return 0.0;
    const C3DTemplateEditor& editor = owner->Editor();
    if (editor.GetMode() == C3DTemplateEditor::kTypeOn) {
        if (!unit.m_pTypeOn)
            return 0.0;
        // The paragraph-end pauses take a frame each: none left, no rate.
        const int32_t typing = frames - unit.m_pTypeOn->OffsetCount();
        if (typing <= 0)
            return 0.0;
        return unit.m_pTypeOn->typeOnCount * static_cast<double>(editor.GetFrameRate()) / typing;
    }
    return std::max(0.0, owner->GetTravelDistance()) / frames;
}
