#pragma once

// IFbxSceneStore: the imported FBX scenes that a message keeps behind its
// body. The 3D model importer implements it and installs it as a service;
// the canvas document calls it after the message body of every save and
// open.
//
// Without the service nothing is stored, and a message whose global light
// names an FBX scene ("FBXSceneGUID") opens without it: the document logs
// the loss and warns the operator, so that a later save is not mistaken for
// a complete one.
//
// Implemented by: the application's adapter over the models' FBX scenes
// (src/app/FbxSceneStoreAdapter.h).

class CArchive;
class CSceneGraph;

namespace orvia {

class IFbxSceneStore
{
public:
    virtual ~IFbxSceneStore() = default;
    // Both throw the archive's and the file's exceptions.
    virtual void StoreScenes(CArchive& ar, CSceneGraph* scene) = 0;
    virtual void LoadScenes(CArchive& ar, CSceneGraph* scene) = 0;
};

} // namespace orvia
