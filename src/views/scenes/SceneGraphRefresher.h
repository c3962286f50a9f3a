#pragma once

// CSceneGraphRefresher: the scene view service (views/ports/SceneGraphRefresh.h)
// as the scene graph window gives it: the document's "Scene Graph" tree,
// when it is shown, reads its items' lock images and visibility boxes
// again (the canvas view's lock commands change them for the selection).

#include "views/ports/SceneGraphRefresh.h"

namespace orvia::scenes {

class CSceneGraphRefresher : public views::ISceneView
{
public:
    bool IsShown(const CTimelineDoc& document) const override;
    void Refresh(CTimelineDoc& document) override;
    void Rebuild(CTimelineDoc& document) override;
};

} // namespace orvia::scenes
