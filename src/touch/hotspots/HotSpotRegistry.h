#pragma once

// CHotSpotRegistry: the hot-spot managers of the transformations as the rest
// of the program reaches them, installed as one service at start-up:
//   - the transformation's maker, copier and record of its manager
//     (ITransformationHotSpotCodec);
//   - the automation's manager of a node's named transformation
//     (automation::ITransformationHotSpots);
//   - the touch dispatch of an output: the count, the hit test and the
//     firing of a hot spot by position (ITouchHotSpots).
// Before a manager is handed out or fires, it takes its scene from its node
// again: a node moved to another scene acts on the new one.

#include "automation/ports/HotSpots.h"
#include "output/ports/TouchHotSpots.h"
#include "scene/ports/TransformationHotSpots.h"

#include <functional>

namespace orvia::touch {

class CHotSpotMgr;

class CHotSpotRegistry final : public ITransformationHotSpotCodec,
                              public automation::ITransformationHotSpots,
                              public ITouchHotSpots
{
public:
    // Whether a touch contact is in progress on the touch device (the HID
    // layer's latch); none without one.
    using ContactSource = std::function<bool()>;
    void SetContactSource(ContactSource source) { m_contact = std::move(source); }

    // The manager of a transformation, made on first use; null without one.
    static CHotSpotMgr* ManagerOf(CTransformation& transformation);

    // ---- ITransformationHotSpotCodec ----
    std::unique_ptr<ITransformationHotSpotSet> Make(CTransformation& owner) const override;
    std::unique_ptr<ITransformationHotSpotSet> Copy(const ITransformationHotSpotSet& set,
                                                    CTransformation& owner) const override;
    void Store(CArchive& ar, const ITransformationHotSpotSet* set) const override;
    std::unique_ptr<ITransformationHotSpotSet> Load(CArchive& ar, CTransformation& owner) const override;

    // ---- automation::ITransformationHotSpots ----
    automation::IHotSpotMgr* GetHotSpotMgr(CNode& node, const QString& transformName) override;

    // ---- ITouchHotSpots ----
    int32_t CountHotSpots(const CNode& node, const CTransformation& transformation) const override;
    bool IsHit(const CNode& node, const CTransformation& transformation, int32_t index,
               const std::vector<QPointF>& points, int32_t frame, const QString& name) const override;
    void Trigger(CNode& node, CTransformation& transformation, int32_t index) override;
    bool IsContactInProgress() const override { return m_contact && m_contact(); }
    // "Preferences"/"EnableMouseGPU" is 1.
    bool TakesMouseClicks() const override;

private:
    ContactSource m_contact;
};

} // namespace orvia::touch
