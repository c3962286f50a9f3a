#include "effects/paths/PathObjectManager.h"

#include "effects/paths/PathCodes.h"
#include "effects/paths/PathObject.h"

#include <new>

int32_t CPathObjectManager::CompileData(const CXxData& data)
{
    CPathObject* path = GetPathObject();
    return path ? path->CompileData(data) : orvia::paths::kPathInvalidArg;
}

CCompilerObject* CPathObjectManager::CreateObject()
{
    std::unique_ptr<CPathObject> object;
    try {
        object = std::make_unique<CPathObject>(this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CCompilerObject* made = object.get();
    SetObject(std::move(object));
    return made;
}

CPathObject* CPathObjectManager::GetPathObject() const
{
    return dynamic_cast<CPathObject*>(m_object.get());
}
