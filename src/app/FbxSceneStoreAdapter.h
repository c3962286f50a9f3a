#pragma once

// CFbxSceneStoreAdapter: the canvas document's FBX scene store
// (orvia::IFbxSceneStore) over the models' FBX scenes of messages: a save
// appends the scene's FBX scene behind the body, an open restores and binds
// it.

#include "document/ports/FbxSceneStore.h"

namespace orvia {

class CFbxSceneStoreAdapter : public IFbxSceneStore
{
public:
    void StoreScenes(CArchive& ar, CSceneGraph* scene) override;
    void LoadScenes(CArchive& ar, CSceneGraph* scene) override;
};

} // namespace orvia
