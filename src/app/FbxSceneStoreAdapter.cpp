#include "app/FbxSceneStoreAdapter.h"

#include "models3d/fbx/FBXParser.h"

namespace orvia {

void CFbxSceneStoreAdapter::StoreScenes(CArchive& ar, CSceneGraph* scene)
{
    CFBXParser::StoreScenes(ar, scene);
}

void CFbxSceneStoreAdapter::LoadScenes(CArchive& ar, CSceneGraph* scene)
{
    CFBXParser::LoadScenes(ar, scene);
}

} // namespace orvia
