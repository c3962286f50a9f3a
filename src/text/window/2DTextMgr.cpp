#include "text/window/2DTextMgr.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "render/2DTextVBO.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/rtf/RtfParser.h"
#include "text/rtf/RtfSink.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <new>

namespace {
constexpr int32_t kAttrEffectPct = 17;

} // namespace

C2DTextMgr::C2DTextMgr(CWindow2D* owner, orvia::ITextQuadSource* quads)
    : m_pOwner(owner)
    , m_pQuads(quads)
{
}

C2DTextMgr::~C2DTextMgr()
{
    Clear();
}

// ---------------------------------------------------------------------------
// Kinds and directions of the owner

bool C2DTextMgr::IsCrawl() const
{
    return m_pOwner && m_pOwner->GetKind() == CWindow2D::kCrawl;
}

bool C2DTextMgr::IsRoll() const
{
    return m_pOwner && m_pOwner->GetKind() == CWindow2D::kRoll;
}

bool C2DTextMgr::IsForward() const
{
    if (IsCrawl())
        return m_pOwner->GetCrawlDirection() == 1;
    if (IsRoll())
        return m_pOwner->GetRollDirection() == 1;
    return true;
}

CBBox2D C2DTextMgr::BoxOf(const C2DTextVBO& vbo, bool translated)
{
    const orvia::Rect2f r = vbo.GetBBox(translated);
    CBBox2D box;
    box.Set(r.left, r.bottom, r.right, r.top);
    return box;
}

void C2DTextMgr::UniteDynamic(const CBBox2D& box)
{
    if (m_dynamicBox.Width() > 0.0f || m_dynamicBox.Height() > 0.0f)
        CBBox2D::Union(m_dynamicBox, box);
    else
        m_dynamicBox = box;
}

// ---------------------------------------------------------------------------
// Start, loading and placing

orvia::HRESULT C2DTextMgr::GetProjection()
{
    if (!m_pOwner)
        return orvia::E_POINTER;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csContent);
        GetProjectionRect(&m_dynamicBox);
        LogBounds("GetProjection");
        m_baseBox = m_dynamicBox;
        m_nState.store(kRunning);
        m_nPauseCount = 0;
        m_bSeamActive = false;
        m_bEndEventArmed = false;
    }
    UpdateRegion(-1, kReplace, nullptr);
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_offset = {};
    m_bPercentMode = true;
    if (IsCrawl() || IsRoll())
        m_dRate = m_pOwner->GetAnimationRate(true);
    m_bSkipFirstStep = true;
    return orvia::S_OK;
}

orvia::HRESULT C2DTextMgr::UpdateRegion(int32_t region, int32_t operation,
                                       const std::vector<orvia::TextTrigger>* triggers)
{
    if (m_nState.load() != kRunning)
        return orvia::E_FAIL;
    if (region == -1) {
        // The regions are placed together; a batch that a held scene opened
        // stays open until the scene releases it.
        const bool ownBatch = !IsBatching();
        BeginBatch();
        const int32_t count =
            m_pOwner ? m_pOwner->LegacyWindow().DisplayData().ElementList().GetNumberOfTextRegions() : 0;
        orvia::HRESULT result = orvia::E_ABORT;
        for (int32_t r = 0; r < count; ++r)
            result = UpdateRegion(r, operation, triggers);
        if (ownBatch)
            FlushPending();
        return result;
    }
    auto vbo = std::unique_ptr<C2DTextVBO>(new (std::nothrow) C2DTextVBO(m_pQuads, region));
    if (!vbo)
        return orvia::E_OUTOFMEMORY;
    const orvia::HRESULT loaded = vbo->Load(0);
    if (IsBatching()) {
        vbo->m_nPendingOp = operation;
        vbo->m_pendingTriggers = triggers ? *triggers : std::vector<orvia::TextTrigger>{};
        std::lock_guard<std::recursive_mutex> guard(m_csContent);
        m_pending.push_back(std::move(vbo));
    } else {
        Place(vbo.release(), operation, triggers, nullptr);
    }
    return loaded;
}

orvia::HRESULT C2DTextMgr::Place(C2DTextVBO* vbo, int32_t operation,
                                const std::vector<orvia::TextTrigger>* triggers, const Offset* appendPos)
{
    if (!vbo)
        return orvia::E_POINTER;
    if (operation != kReplace && operation != kAppend) {
        delete vbo;
        return orvia::E_INVALIDARG;
    }
    vbo->SetTriggers(triggers ? *triggers : std::vector<orvia::TextTrigger>{});
    if (operation == kReplace)
        return Replace(vbo->Region(), vbo);
    return Append(vbo->Region(), vbo, appendPos);
}

orvia::HRESULT C2DTextMgr::Replace(int32_t key, C2DTextVBO* vbo)
{
    std::unique_ptr<C2DTextVBO> owned(vbo);
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    try {
        Remove(key);
        if (owned) {
            const CBBox2D box = BoxOf(*owned, false);
            if (box.Width() > 0.0f || box.Height() > 0.0f)
                UniteDynamic(box);
        }
        LogBounds("Replace");
        if (owned) {
            const CBBox2D visible = GetVisibleRect();
            owned->SetTriggersState({visible.x0, visible.y0, visible.x1, visible.y1});
            m_vbos.emplace(key, std::move(owned));
        }
    } catch (...) {
        // A failure while placing leaves the content as it was.
    }
    return orvia::S_OK;
}

orvia::HRESULT C2DTextMgr::Append(int32_t key, C2DTextVBO* vbo, const Offset* appendPos)
{
    std::unique_ptr<C2DTextVBO> owned(vbo);
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    try {
        if (!owned)
            return orvia::S_OK;
        const Offset pos = GetAppendPosFor(owned.get(), appendPos);
        CBBox2D box = BoxOf(*owned, false);
        CLogger::Instance().Log(1, "BBox", "Append VBO at (%f,%f). BBox (%f,%f)-(%f,%f)", pos.x, pos.y, box.x0,
                                box.y0, box.x1, box.y1);
        const bool firstRoll = IsRoll() && m_dynamicBox.Height() == 0.0f && box.Height() > 0.0f;
        const bool firstCrawl = IsCrawl() && m_dynamicBox.Width() == 0.0f && box.Width() > 0.0f;
        if (firstRoll || firstCrawl) {
            // The first content stays where it was laid out: the view moves.
            m_dynamicBox = box;
            m_offset.x -= pos.x;
            m_offset.y -= pos.y;
        } else {
            owned->SetPosition(static_cast<float>(pos.x), static_cast<float>(pos.y));
            box.Offset(static_cast<float>(pos.x), static_cast<float>(pos.y));
            UniteDynamic(box);
        }
        LogBounds("Append");
        const CBBox2D visible = GetVisibleRect();
        owned->SetTriggersState({visible.x0, visible.y0, visible.x1, visible.y1});
        m_vbos.emplace(key, std::move(owned));
    } catch (...) {
        // A failure while placing leaves the content as it was.
    }
    return orvia::S_OK;
}

void C2DTextMgr::BeginBatch()
{
    m_bBatching.store(true);
}

bool C2DTextMgr::FlushPending()
{
    if (!m_bBatching.load())
        return false;
    const Offset appendPos = GetAppendPos();
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    bool placed = false;
    while (!m_pending.empty()) {
        std::unique_ptr<C2DTextVBO> vbo = std::move(m_pending.front());
        m_pending.pop_front();
        const int32_t operation = vbo->m_nPendingOp;
        const std::vector<orvia::TextTrigger> triggers = std::move(vbo->m_pendingTriggers);
        Place(vbo.release(), operation, &triggers, &appendPos);
        placed = true;
    }
    m_bBatching.store(false);
    return placed;
}

C2DTextMgr::Offset C2DTextMgr::GetAppendPos()
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    Offset pos;
    const CBBox2D visible = GetVisibleRect();
    const float width = visible.Width();
    const float height = visible.Height();
    CLogger& log = CLogger::Instance();
    if (IsRoll()) {
        log.Log(1, "BBox", "GetAppendPos DYNAMIC_BBOX.bottom: %f Offset.y: %f ProjHeight: %f", m_dynamicBox.y1,
                m_offset.y, height);
        pos.y = IsForward() ? std::max<double>(height + m_offset.y, m_dynamicBox.y1)
                            : std::min<double>(m_offset.y, m_dynamicBox.y0);
    } else if (IsCrawl()) {
        log.Log(1, "BBox", "GetAppendPos DYNAMIC_BBOX.right: %f Offset.x: %f ProjWidth: %f", m_dynamicBox.x1,
                m_offset.x, width);
        pos.x = IsForward() ? std::max<double>(width + m_offset.x, m_dynamicBox.x1)
                            : std::min<double>(m_offset.x, m_dynamicBox.x0);
    }
    log.Log(1, "BBox", "GetAppendPos (%f,%f)", pos.x, pos.y);
    return pos;
}

C2DTextMgr::Offset C2DTextMgr::GetAppendPosFor(const C2DTextVBO* vbo, const Offset* appendPos)
{
    Offset pos = appendPos ? *appendPos : GetAppendPos();
    if (!vbo)
        return pos;
    const CBBox2D box = BoxOf(*vbo, false);
    if (IsRoll()) {
        if (!IsForward())
            pos.y -= box.Height();
        pos.y -= box.y0;
    } else if (IsCrawl()) {
        if (!IsForward())
            pos.x -= box.Width();
        pos.x -= box.x0;
    }
    return pos;
}

// ---------------------------------------------------------------------------
// Motion

orvia::HRESULT C2DTextMgr::ComputeOffset(int32_t frame, int32_t field)
{
    CNode* node = m_pOwner ? m_pOwner->GetOwnerNode() : nullptr;
    if (!node)
        return orvia::E_POINTER;
    CSceneGraph* scene = m_pOwner->GetSceneGraph();
    bool raiseEnd = false;
    orvia::HRESULT result = orvia::S_OK;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csContent);
        const bool running = scene && scene->IsRunning() && m_nPauseCount <= 0 && m_nState.load() == kRunning;

        CAnimationState* state = nullptr;
        if (m_bPercentMode) {
            const int32_t end = node->GetEndFrame() - (m_pOwner->IsDynamic() ? 1 : 0);
            if (frame > end) {
                m_bPercentMode = false;
            } else if (m_dRate == 0.0) {
                state = node->GetAnimationState(frame, field);
                if (!state)
                    return orvia::E_FAIL;
            }
        }
        const CTransformation* transformation = node->GetActiveTransformation();
        const bool loop = transformation && transformation->GetLoop();

        if (!IsCrawl() && !IsRoll()) {
            LogBounds("ComputeOffset");
            return orvia::S_OK;
        }
        if (state) {
            const double share = state->GetAttribute(kAttrEffectPct, false) * 0.01;
            const double distance = share * (IsCrawl() ? m_baseBox.Width() : m_baseBox.Height());
            (IsCrawl() ? m_offset.x : m_offset.y) = IsForward() ? distance : -distance;
            LogBounds("ComputeOffset");
            return orvia::S_OK;
        }
        double step = 0.0;
        if (frame == 0 && m_bSkipFirstStep)
            m_bSkipFirstStep = false;
        else
            step = field > 0 ? m_dRate * 0.5 : m_dRate;
        result = Advance(step, running, loop, &raiseEnd);
    }
    // Outside the lock: the command may come back into the manager.
    if (raiseEnd)
        RaiseEndEvent();
    return result;
}

orvia::HRESULT C2DTextMgr::Advance(double step, bool running, bool loop, bool* raiseEnd)
{
    const bool crawl = IsCrawl();
    double& offset = crawl ? m_offset.x : m_offset.y;
    const double visible = crawl ? m_baseBox.Width() : m_baseBox.Height();
    const double farEdge = crawl ? m_dynamicBox.x1 : m_dynamicBox.y1;
    const double nearEdge = crawl ? m_dynamicBox.x0 : m_dynamicBox.y0;
    const bool forward = IsForward();

    if (running)
        offset += forward ? step : -step;
    const bool passed = forward ? offset >= farEdge : offset <= nearEdge - visible;
    if (passed) {
        if (m_bEndEventArmed) {
            m_bEndEventArmed = false;
            *raiseEnd = true;
        }
        if (!loop && !m_bSeamActive) {
            offset = forward ? farEdge : nearEdge - visible;
            LogBounds("ComputeOffset");
            return orvia::S_OK;
        }
        WrapOffset(&m_offset);
        if (!loop)
            m_bEndEventArmed = true;
        m_bSeamActive = false;
        LogBounds("ComputeOffset");
        return orvia::S_OK;
    }
    const bool inside = forward ? offset + visible <= farEdge : nearEdge <= offset;
    if (!inside && loop)
        m_bSeamActive = true;
    if (!inside && m_bSeamActive)
        return 1;
    LogBounds("ComputeOffset");
    return orvia::S_OK;
}

orvia::HRESULT C2DTextMgr::WrapOffset(Offset* out)
{
    if (!m_pOwner)
        return orvia::E_POINTER;
    if (!out)
        return orvia::E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    if (IsCrawl())
        out->x = IsForward() ? m_offset.x - m_dynamicBox.Width() : m_offset.x + m_dynamicBox.Width();
    else if (IsRoll())
        out->y = IsForward() ? m_offset.y - m_dynamicBox.Height() : m_offset.y + m_dynamicBox.Height();
    return orvia::S_OK;
}

// ---------------------------------------------------------------------------
// Drawing

orvia::HRESULT C2DTextMgr::Render(int32_t frame, int32_t field)
{
    const bool seam = ComputeOffset(frame, field) == 1;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csContent);
        try {
            DrawVBOs(m_offset, frame, field);
            if (seam) {
                Offset behind;
                WrapOffset(&behind);
                DrawVBOs(behind, frame, field);
            }
        } catch (...) {
            // A failure while drawing drops this pass only.
        }
        if (field != 1) {
            if (m_nPauseCount >= 1)
                --m_nPauseCount;
            else if (m_nState.load() == kStopping)
                m_nState.store(kIdle);
        }
    }
    return orvia::S_OK;
}

void C2DTextMgr::DrawVBOs(const Offset& offset, int32_t frame, int32_t field)
{
    CNode* node = m_pOwner ? m_pOwner->GetOwnerNode() : nullptr;
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    const bool erasable = !(transformation && transformation->GetLoop());
    CGL* gl = GL(ContextTypeThread);
    const float width = GetVisibleRect().Width();
    const float height = GetVisibleRect().Height();
    Offset at = offset;
    const bool drawsOwnOffset = &offset == &m_offset;
    auto view = [&]() {
        const float x = static_cast<float>(at.x);
        const float y = static_cast<float>(at.y);
        return orvia::Rect2f{x, y, x + width, y + height};
    };
    gl->PushMatrix();
    gl->Translatef(static_cast<float>(-at.x), static_cast<float>(-at.y), 0.0f);
    for (auto it = m_vbos.begin(); it != m_vbos.end();) {
        C2DTextVBO* vbo = it->second.get();
        const int32_t drawn = vbo ? vbo->Draw(frame, field, view()) : -1;
        if (!vbo || drawn >= 0 || !vbo->IsScrolledPast() || !erasable) {
            ++it;
            continue;
        }
        std::unique_ptr<C2DTextVBO> gone = std::move(it->second);
        it = m_vbos.erase(it);
        if (!(m_bPercentMode && m_dRate == 0.0)) {
            OffsetDeletedVBO(gone.get(), it != m_vbos.end() ? it->second.get() : nullptr);
            if (drawsOwnOffset)
                at = m_offset;
            gl->PopMatrix();
            gl->PushMatrix();
            gl->Translatef(static_cast<float>(-at.x), static_cast<float>(-at.y), 0.0f);
        }
    }
    gl->PopMatrix();
}

int32_t C2DTextMgr::OffsetDeletedVBO(C2DTextVBO* deleted, C2DTextVBO* next)
{
    if (!deleted)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    const float dx = deleted->PositionX();
    const float dy = deleted->PositionY();
    const CBBox2D box = BoxOf(*deleted, true);
    if (!next) {
        ResetDynamicBounds();
        return 0;
    }
    const Offset shift{-std::min<double>(next->PositionX() - dx, m_offset.x),
                       -std::min<double>(next->PositionY() - dy, m_offset.y)};
    CLogger& log = CLogger::Instance();
    log.Log(1, "BBox", "OffsetDeletedVBO. VBO (%f,%f)-(%f,%f)", box.x0, box.y0, box.x1, box.y1);
    log.Log(1, "BBox", "OffsetDeletedVBO. NextOffset (%f,%f) DelOffset (%f,%f) VboDims (%f,%f)", next->PositionX(),
            next->PositionY(), dx, dy, shift.x, shift.y);
    if (box.Width() <= 0.0f)
        return 1;
    m_offset.x += shift.x;
    m_offset.y += shift.y;
    CBBox2D::Subtract(m_dynamicBox, box);
    m_dynamicBox.Offset(static_cast<float>(shift.x), static_cast<float>(shift.y));
    for (auto& [key, vbo] : m_vbos) {
        if (!vbo)
            continue;
        vbo->SetPosition(static_cast<float>(vbo->PositionX() + shift.x), static_cast<float>(vbo->PositionY() + shift.y));
        const CBBox2D moved = BoxOf(*vbo, true);
        if (moved.Width() > 0.0f && moved.Height() > 0.0f)
            CBBox2D::Union(m_dynamicBox, moved);
    }
    LogBounds("OffsetDeletedVBO");
    return 0;
}

orvia::HRESULT C2DTextMgr::ResetDynamicBounds()
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_dynamicBox = m_baseBox;
    if (IsCrawl()) {
        if (IsForward()) {
            m_dynamicBox.x0 = 0.0f;
            m_dynamicBox.x1 = 0.0f;
            m_offset.x = 0.0f;
        } else {
            m_dynamicBox.x0 = m_dynamicBox.x1;
            m_offset.x = m_dynamicBox.x1;
        }
        m_offset.y = 0.0f;
    } else if (IsRoll()) {
        if (IsForward()) {
            m_dynamicBox.y1 = m_dynamicBox.y0;
            m_offset.y = m_dynamicBox.y0;
        } else {
            m_dynamicBox.y0 = m_dynamicBox.y1;
            m_offset.y = m_dynamicBox.y1;
        }
        m_offset.x = 0.0f;
    }
    LogBounds("ResetDynamicBounds");
    return orvia::S_OK;
}

orvia::HRESULT C2DTextMgr::Flush(bool all)
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    try {
        if (all) {
            Clear();
            ResetDynamicBounds();
            return orvia::S_OK;
        }
        const CBBox2D visible = GetVisibleRect();
        m_dynamicBox.Clear();
        LogBounds("Flush");
        bool first = true;
        for (auto it = m_vbos.begin(); it != m_vbos.end();) {
            const CBBox2D box = it->second ? BoxOf(*it->second, true) : CBBox2D{};
            if (!it->second || !CBBox2D::Intersects(box, visible)) {
                it = m_vbos.erase(it);
                continue;
            }
            if (first)
                m_dynamicBox = box;
            else
                CBBox2D::Union(m_dynamicBox, box);
            first = false;
            ++it;
        }
        LogBounds("Flush");
    } catch (...) {
        // A failure while flushing keeps what is left.
    }
    return orvia::S_OK;
}

void C2DTextMgr::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_vbos.clear();
    m_pending.clear();
}

void C2DTextMgr::Reset()
{
    Clear();
    m_nState.store(kIdle);
}

void C2DTextMgr::Remove(int32_t key)
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_vbos.erase(key);
}

// ---------------------------------------------------------------------------
// Settings and queries

CBBox2D C2DTextMgr::GetVisibleRect()
{
    float width = 0.0f;
    float height = 0.0f;
    if (m_pOwner) {
        const std::array<float, 4>& projection = m_pOwner->GetProjectionRect();
        width = projection[2] - projection[0];
        height = projection[3] - projection[1];
    }
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    CBBox2D visible;
    const float x = static_cast<float>(m_offset.x);
    const float y = static_cast<float>(m_offset.y);
    visible.Set(x, y, x + width, y + height);
    return visible;
}

bool C2DTextMgr::GetProjectionRect(CBBox2D* out) const
{
    if (!m_pOwner || !out)
        return false;
    const std::array<float, 4>& projection = m_pOwner->GetProjectionRect();
    out->Set(projection[0], projection[1], projection[2], projection[3]);
    return true;
}

void C2DTextMgr::SetPause(int32_t frames)
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_nPauseCount = frames;
    if (frames == -1 && m_nState.load() == kRunning) {
        m_nState.store(kStopping);
        m_nPauseCount = 1;
    }
}

void C2DTextMgr::SetRate(double rate)
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    m_dRate = rate;
}

void C2DTextMgr::SetSpeed(int64_t speed)
{
    SetRate(orvia::CRtfParser::SpeedRate(speed));
}

double C2DTextMgr::GetRate() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_dRate;
}

int32_t C2DTextMgr::GetPauseCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_nPauseCount;
}

void C2DTextMgr::ArmEndEvent()
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    if (!m_bSeamActive)
        m_bEndEventArmed = true;
}

orvia::HRESULT C2DTextMgr::RaiseEndEvent()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_csContent);
        m_bEndEventArmed = false;
    }
    if (!m_pOwner)
        return orvia::E_POINTER;
    orvia::RtfEvent command;
    command.nKind = orvia::kRtfEventEvent;
    command.value = orvia::Variant::FromI4(kEndEvent);
    return m_pOwner->ExecuteCommand(&command);
}

C2DTextMgr::Offset C2DTextMgr::GetOffset() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_offset;
}

CBBox2D C2DTextMgr::GetDynamicBox() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_dynamicBox;
}

bool C2DTextMgr::IsSeamActive() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_bSeamActive;
}

bool C2DTextMgr::IsPercentMode() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_bPercentMode;
}

size_t C2DTextMgr::CountBuffers() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    return m_vbos.size();
}

orvia::HRESULT C2DTextMgr::Lock()
{
    m_csContent.lock();
    return orvia::S_OK;
}

orvia::HRESULT C2DTextMgr::Unlock()
{
    m_csContent.unlock();
    return orvia::S_OK;
}

void C2DTextMgr::LogBounds(const char* name)
{
    std::lock_guard<std::recursive_mutex> guard(m_csContent);
    CLogger::Instance().Log(1, "BBox", "%s: BBOX_DYNAMIC (%f,%f)-(%f,%f) Offset (%f,%f)", name, m_dynamicBox.x0,
                            m_dynamicBox.y0, m_dynamicBox.x1, m_dynamicBox.y1, m_offset.x, m_offset.y);
}
