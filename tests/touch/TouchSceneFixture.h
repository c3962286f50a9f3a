#pragma once

// A scene on a fake output with one image node "Logo" whose transformations
// "Default" and "Logo Out" are transitions the scene knows, and the hot-spot
// service installed: what the touch tests act on.

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "touch/TouchMode.h"
#include "touch/hotspots/HotSpotRegistry.h"

#include <memory>

namespace orvia::test {

class TouchSceneTest : public SceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The manager of the node's transformation (made on first use).
    touch::CHotSpotMgr& Manager(const QString& transformation = QStringLiteral("Default"));

    touch::CHotSpotRegistry m_hotSpots;
    ScopedService<ITransformationHotSpotCodec> m_codecService{&m_hotSpots};
    FakeSceneOutput m_output;
    ListTransformEventsScope m_transitions;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_logo = nullptr;
};

} // namespace orvia::test
