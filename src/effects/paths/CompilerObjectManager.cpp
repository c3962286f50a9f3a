#include "effects/paths/CompilerObjectManager.h"

#include "effects/paths/CompilerObject.h"
#include "effects/paths/PathCodes.h"

CCompilerObjectManager::~CCompilerObjectManager() = default;

int32_t CCompilerObjectManager::CompileData(const CXxData&)
{
    return 0;
}

int32_t CCompilerObjectManager::Compile(const uint8_t* bytes, size_t length, bool reuse)
{
    if (reuse && m_object) {
        return 0;
    }
    CCompilerObject* object = CreateObject();
    if (!object) {
        return orvia::paths::PATH_E_OUTOFMEMORY;
    }
    const int32_t hr = object->LoadFromBuffer(bytes, length);
    if (hr != 0) {
        return hr;
    }
    return OnObjectCreated();
}

void CCompilerObjectManager::Update()
{
    if (!m_object && !CreateObject()) {
        return;
    }
    m_object->FitToRect();
}

void CCompilerObjectManager::SetObject(std::unique_ptr<CCompilerObject> object)
{
    if (object.get() != m_object.get()) {
        m_object = std::move(object);
    }
}
