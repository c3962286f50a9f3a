#include "touch/hotspots/HotSpotRegistry.h"

#include "platform/archive/Archive.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"

namespace orvia::touch {

namespace {

CHotSpotMgr* ExistingManager(const CTransformation& transformation)
{
    return dynamic_cast<CHotSpotMgr*>(transformation.FindHotSpotSet());
}

std::shared_ptr<CHotSpot> HotSpotAt(const CHotSpotMgr& manager, int32_t index)
{
    std::vector<std::shared_ptr<CHotSpot>> hotSpots = manager.Snapshot();
    if (index < 0 || static_cast<size_t>(index) >= hotSpots.size())
        return nullptr;
    return hotSpots[static_cast<size_t>(index)];
}

} // namespace

CHotSpotMgr* CHotSpotRegistry::ManagerOf(CTransformation& transformation)
{
    return dynamic_cast<CHotSpotMgr*>(transformation.GetHotSpotSet());
}

std::unique_ptr<ITransformationHotSpotSet> CHotSpotRegistry::Make(CTransformation& owner) const
{
    return std::make_unique<CHotSpotMgr>(&owner);
}

std::unique_ptr<ITransformationHotSpotSet> CHotSpotRegistry::Copy(const ITransformationHotSpotSet& set,
                                                                 CTransformation& owner) const
{
    if (const auto* manager = dynamic_cast<const CHotSpotMgr*>(&set))
        return std::make_unique<CHotSpotMgr>(*manager, &owner);
    return nullptr;
}

void CHotSpotRegistry::Store(CArchive& ar, const ITransformationHotSpotSet* set) const
{
    if (const auto* manager = dynamic_cast<const CHotSpotMgr*>(set)) {
        manager->Store(ar);
        return;
    }
    ar << CHotSpotMgr::kVersion << int32_t{0};
}

std::unique_ptr<ITransformationHotSpotSet> CHotSpotRegistry::Load(CArchive& ar, CTransformation& owner) const
{
    auto manager = std::make_unique<CHotSpotMgr>(&owner);
    manager->Load(ar, &owner);
    return manager;
}

automation::IHotSpotMgr* CHotSpotRegistry::GetHotSpotMgr(CNode& node, const QString& transformName)
{
    CTransformation* transformation = node.FindTransformation(transformName);
    CHotSpotMgr* manager = transformation ? ManagerOf(*transformation) : nullptr;
    if (manager)
        manager->SetOwners();
    return manager;
}

int32_t CHotSpotRegistry::CountHotSpots(const CNode& node, const CTransformation& transformation) const
{
    (void)node;
    CHotSpotMgr* manager = ExistingManager(transformation);
    if (!manager)
        return 0;
    // The touch tests the hot spots against the node where it is now.
    manager->SetOwners();
    return manager->Count();
}

bool CHotSpotRegistry::IsHit(const CNode& node, const CTransformation& transformation, int32_t index,
                            const std::vector<QPointF>& points, int32_t frame, const QString& name) const
{
    (void)node;
    const CHotSpotMgr* manager = ExistingManager(transformation);
    const std::shared_ptr<CHotSpot> hotSpot = manager ? HotSpotAt(*manager, index) : nullptr;
    return hotSpot && hotSpot->Colliding(points, frame, name);
}

void CHotSpotRegistry::Trigger(CNode& node, CTransformation& transformation, int32_t index)
{
    (void)node;
    CHotSpotMgr* manager = ExistingManager(transformation);
    if (!manager)
        return;
    manager->SetOwners();
    if (const std::shared_ptr<CHotSpot> hotSpot = HotSpotAt(*manager, index))
        hotSpot->Execute();
}

bool CHotSpotRegistry::TakesMouseClicks() const
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("EnableMouseGPU"), 0)
        == 1;
}

} // namespace orvia::touch
