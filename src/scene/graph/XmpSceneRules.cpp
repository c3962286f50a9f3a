#include "scene/graph/XmpSceneRules.h"

#include "platform/log/Logger.h"
#include "scene/ports/XmpRuleLibrary.h"

namespace {

int32_t RegisterScene()
{
    orvia::IXmpRuleLibrary* library = orvia::Service<orvia::IXmpRuleLibrary>();
    const int32_t number = library ? library->AddScene() : orvia::kXmpLibraryMissing;
    CLogger::Instance().Log(number < 0 ? 7 : 1, "Automation", "Added XMP scene %d", number);
    return number;
}

} // namespace

CXmpSceneRules::CXmpSceneRules() : m_sceneNumber(RegisterScene()) {}

CXmpSceneRules::~CXmpSceneRules()
{
    CLogger::Instance().Log(1, "Automation", "Deleting XMP scene %d", m_sceneNumber);
    orvia::IXmpRuleLibrary* library = orvia::Service<orvia::IXmpRuleLibrary>();
    if (library && m_sceneNumber >= 0) {
        library->DeleteScene(m_sceneNumber);
    }
}

bool CXmpSceneRules::IsDeferred() const
{
    std::lock_guard<std::mutex> guard(m_deferLock);
    return m_deferred;
}

bool CXmpSceneRules::DeferIfDeferred(const QString& guid)
{
    std::lock_guard<std::mutex> guard(m_deferLock);
    if (!m_deferred) {
        return false;
    }
    if (!m_deferredGuids.contains(guid, Qt::CaseSensitive)) {
        m_deferredGuids.append(guid);
    }
    return true;
}

QStringList CXmpSceneRules::SetDeferred(bool defer)
{
    std::lock_guard<std::mutex> guard(m_deferLock);
    m_deferred = defer;
    QStringList waiting;
    if (!defer) {
        waiting.swap(m_deferredGuids);
    }
    return waiting;
}

void CXmpSceneRules::Reset()
{
    std::lock_guard<std::mutex> guard(m_deferLock);
    m_deferred = false;
    m_deferredGuids.clear();
}

QStringList CXmpSceneRules::GetDeferred() const
{
    std::lock_guard<std::mutex> guard(m_deferLock);
    return m_deferredGuids;
}
