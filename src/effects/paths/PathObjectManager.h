#pragma once

// CPathObjectManager: the compiler object manager of a motion path; its
// objects are path objects (CPathObject).

#include "effects/paths/CompilerObjectManager.h"

class CPathObject;

class CPathObjectManager : public CCompilerObjectManager
{
public:
    using CCompilerObjectManager::CCompilerObjectManager;

    // CPathObject::CompileData of the held object; 22 without one.
    int32_t CompileData(const CXxData& data) override;
    CCompilerObject* CreateObject() override;

    CPathObject* GetPathObject() const;
};
