#include "touch/hotspots/HotSpotMgr.h"

#include "platform/archive/Archive.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "touch/drawing/OverlayDrawing.h"
#include "touch/hotspots/HotSpot.h"

#include <cmath>

namespace orvia::touch {

namespace {

CNode* NodeOfTransformation(const CTransformation* transformation)
{
    return transformation ? dynamic_cast<CNode*>(transformation->GetNode()) : nullptr;
}

constexpr OverlayColour kHotSpotOutline{1.0f, 1.0f, 0.0f, 1.0f};
constexpr OverlayColour kHotSpotFill{1.0f, 1.0f, 0.0f, 0.1f};

} // namespace

CHotSpotMgr::CHotSpotMgr(CTransformation* transformation)
    : m_node(NodeOfTransformation(transformation)), m_transformation(transformation)
{
    m_scene = m_node ? m_node->GetScene() : nullptr;
}

CHotSpotMgr::CHotSpotMgr(const CHotSpotMgr& source, CTransformation* transformation)
    : ITransformationHotSpotSet(), automation::IHotSpotMgr(), m_node(NodeOfTransformation(transformation)),
      m_transformation(transformation)
{
    for (const std::shared_ptr<CHotSpot>& hotSpot : source.Snapshot()) {
        auto copy = std::make_shared<CHotSpot>(*hotSpot);
        copy->SetNode(m_node);
        copy->SetTransformation(transformation);
        copy->SetManager(this);
        m_hotSpots.push_back(std::move(copy));
    }
    std::lock_guard lock(source.m_listLock);
    m_scene = source.m_scene;
}

CHotSpotMgr::~CHotSpotMgr()
{
    m_alive->Detach();
    Clear();
}

int32_t CHotSpotMgr::AppendLocked(std::shared_ptr<CHotSpot> hotSpot)
{
    if (!hotSpot)
        return -1;
    hotSpot->SetManager(this);
    hotSpot->SetTransformation(m_transformation);
    m_hotSpots.push_back(std::move(hotSpot));
    return static_cast<int32_t>(m_hotSpots.size()) - 1;
}

int32_t CHotSpotMgr::AddHotSpot(std::shared_ptr<CHotSpot> hotSpot)
{
    std::lock_guard lock(m_listLock);
    return AppendLocked(std::move(hotSpot));
}

int32_t CHotSpotMgr::AddHotSpot(std::unique_ptr<automation::IHotSpot>& hotSpot)
{
    auto* own = dynamic_cast<CHotSpot*>(hotSpot.get());
    if (!own)
        return -1;
    hotSpot.release();
    return AddHotSpot(std::shared_ptr<CHotSpot>(own));
}

int32_t CHotSpotMgr::AddNewHotSpot()
{
    std::lock_guard lock(m_listLock);
    if (!m_node || !m_node->IsHotSpotCandidate())
        return -1;
    return AppendLocked(std::make_shared<CHotSpot>(m_scene));
}

CHotSpot* CHotSpotMgr::GetHotSpotObject(int32_t position) const
{
    std::lock_guard lock(m_listLock);
    if (position < 0 || static_cast<size_t>(position) >= m_hotSpots.size())
        return nullptr;
    return m_hotSpots[static_cast<size_t>(position)].get();
}

automation::IHotSpot* CHotSpotMgr::GetHotSpot(int32_t position)
{
    return GetHotSpotObject(position);
}

int32_t CHotSpotMgr::RemoveHotSpot(int32_t position)
{
    std::shared_ptr<CHotSpot> removed;
    int32_t next = 0;
    {
        std::lock_guard lock(m_listLock);
        if (position >= 0 && static_cast<size_t>(position) < m_hotSpots.size()) {
            removed = std::move(m_hotSpots[static_cast<size_t>(position)]);
            m_hotSpots.erase(m_hotSpots.begin() + position);
        }
        const auto count = static_cast<int32_t>(m_hotSpots.size());
        next = position >= 0 && position < count ? position : count;
    }
    // Its proxies find nothing from now on, even while a touch still fires it.
    if (removed)
        removed->GetLivenessToken()->Detach();
    return next;
}

int32_t CHotSpotMgr::IndexOf(const CHotSpot* hotSpot) const
{
    std::lock_guard lock(m_listLock);
    for (size_t i = 0; i < m_hotSpots.size(); ++i) {
        if (m_hotSpots[i].get() == hotSpot)
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(m_hotSpots.size());
}

int32_t CHotSpotMgr::Count() const
{
    std::lock_guard lock(m_listLock);
    return static_cast<int32_t>(m_hotSpots.size());
}

void CHotSpotMgr::Clear()
{
    std::vector<std::shared_ptr<CHotSpot>> removed;
    {
        std::lock_guard lock(m_listLock);
        removed.swap(m_hotSpots);
    }
    for (const std::shared_ptr<CHotSpot>& hotSpot : removed)
        hotSpot->GetLivenessToken()->Detach();
}

std::vector<std::shared_ptr<CHotSpot>> CHotSpotMgr::Snapshot() const
{
    std::lock_guard lock(m_listLock);
    return m_hotSpots;
}

void CHotSpotMgr::SetOwners()
{
    // A copied transformation gets its node after its manager was made:
    // the node comes from the transformation whenever it has one now.
    CNode* node = NodeOfTransformation(m_transformation);
    {
        std::lock_guard lock(m_listLock);
        if (node)
            m_node = node;
        if (m_node)
            m_scene = m_node->GetScene();
    }
    for (const std::shared_ptr<CHotSpot>& hotSpot : Snapshot()) {
        if (node)
            hotSpot->SetTransformation(m_transformation);
        hotSpot->SetOwners();
    }
}

CNode* CHotSpotMgr::GetNode() const
{
    std::lock_guard lock(m_listLock);
    return m_node;
}

void CHotSpotMgr::RenormaliseDirty()
{
    for (const std::shared_ptr<CHotSpot>& hotSpot : Snapshot()) {
        if (hotSpot->IsDirty())
            hotSpot->Renormalise();
    }
}

void CHotSpotMgr::Store(CArchive& ar) const
{
    const std::vector<std::shared_ptr<CHotSpot>> hotSpots = Snapshot();
    ar << kVersion << static_cast<int32_t>(hotSpots.size());
    for (const std::shared_ptr<CHotSpot>& hotSpot : hotSpots)
        hotSpot->Serialize(ar);
}

void CHotSpotMgr::Load(CArchive& ar, CTransformation* owner)
{
    int32_t version = 0;
    uint32_t count = 0;
    ar >> version >> count;
    CNode* node = NodeOfTransformation(owner);
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    // Read into a list of its own: a damaged record leaves the manager as it was.
    // Each hot spot is at least 21 bytes: a count larger than the data ends
    // in the archive's end-of-file exception.
    std::vector<std::shared_ptr<CHotSpot>> read;
    for (uint32_t i = 0; i < count; ++i) {
        auto hotSpot = std::make_shared<CHotSpot>(scene);
        hotSpot->SetTransformation(owner);
        hotSpot->Serialize(ar);
        hotSpot->SetManager(this);
        read.push_back(std::move(hotSpot));
    }
    std::vector<std::shared_ptr<CHotSpot>> previous;
    {
        std::lock_guard lock(m_listLock);
        previous.swap(m_hotSpots);
        m_hotSpots = std::move(read);
        m_transformation = owner;
        m_node = node;
        if (scene)
            m_scene = scene;
    }
    for (const std::shared_ptr<CHotSpot>& hotSpot : previous)
        hotSpot->GetLivenessToken()->Detach();
}

void CHotSpotMgr::Draw(CGL& gl, int32_t frame) const
{
    const std::vector<std::shared_ptr<CHotSpot>> hotSpots = Snapshot();
    if (hotSpots.empty())
        return;
    COverlay2D overlay(gl);
    const double width = overlay.Width();
    const double height = overlay.Height();
    for (const std::shared_ptr<CHotSpot>& hotSpot : hotSpots) {
        const std::array<double, 4> bounds = hotSpot->GetBounds(frame);
        DrawOutlinedRect(gl, static_cast<int32_t>(std::trunc(bounds[0] * width)),
                         static_cast<int32_t>(std::trunc(bounds[1] * height)),
                         static_cast<int32_t>(std::trunc(bounds[2] * width)),
                         static_cast<int32_t>(std::trunc(bounds[3] * height)), kHotSpotOutline, kHotSpotFill);
    }
}

} // namespace orvia::touch
