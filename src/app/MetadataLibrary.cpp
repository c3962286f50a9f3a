#include "app/MetadataLibrary.h"

#include "platform/log/Logger.h"

#include <cstdlib>

#include <dlfcn.h>

namespace orvia {

namespace {

template <typename Fn>
Fn FindEntryPoint(void* module, const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(module, name));
}

} // namespace

CMetadataLibrary::~CMetadataLibrary()
{
    Unload();
}

bool CMetadataLibrary::Load(const std::string& path)
{
    Unload();
    // Only a full path: a bare name would be searched for on the loader's path.
    if (path.empty() || path.front() != '/')
        return false;
    m_module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        const char* reason = ::dlerror();
        CLogger::Instance().Log(1, "Main", "The metadata browser library was not loaded: %s",
                                reason ? reason : path.c_str());
        return false;
    }
    m_entries.addScene = FindEntryPoint<AddSceneFn>(m_module, "AddScene");
    m_entries.delScene = FindEntryPoint<DelSceneFn>(m_module, "DelScene");
    m_entries.setMetaData = FindEntryPoint<Pass4Fn>(m_module, "SetMetaData");
    m_entries.addDestination = FindEntryPoint<Pass4Fn>(m_module, "AddDestination");
    m_entries.setRulesDialog = FindEntryPoint<Pass2Fn>(m_module, "SetRulesDialog");
    m_entries.delDestination = FindEntryPoint<Pass2Fn>(m_module, "DelDestination");
    m_entries.parseRules = FindEntryPoint<Pass3Fn>(m_module, "ParseRules");
    m_entries.getRules = FindEntryPoint<Pass3Fn>(m_module, "GetRules");
    m_entries.freeRules = FindEntryPoint<Pass1Fn>(m_module, "FreeRules");
    m_entries.getRulesXml = FindEntryPoint<GetRulesXmlFn>(m_module, "GetRulesXML");
    m_entries.setRulesXml = FindEntryPoint<SetRulesXmlFn>(m_module, "SetRulesXML");
    m_entries.getAllNamespaces = FindEntryPoint<Pass3Fn>(m_module, "GetAllNamespaces");
    m_entries.freeNamespace = FindEntryPoint<Pass1Fn>(m_module, "FreeNamespace");
    return true;
}

void CMetadataLibrary::Unload()
{
    if (m_module)
        ::dlclose(m_module);
    m_module = nullptr;
    m_entries = {};
}

int32_t CMetadataLibrary::GetEntryPointCount() const
{
    const void* entries[] = {reinterpret_cast<const void*>(m_entries.addScene),
                             reinterpret_cast<const void*>(m_entries.delScene),
                             reinterpret_cast<const void*>(m_entries.setMetaData),
                             reinterpret_cast<const void*>(m_entries.addDestination),
                             reinterpret_cast<const void*>(m_entries.setRulesDialog),
                             reinterpret_cast<const void*>(m_entries.delDestination),
                             reinterpret_cast<const void*>(m_entries.parseRules),
                             reinterpret_cast<const void*>(m_entries.getRules),
                             reinterpret_cast<const void*>(m_entries.freeRules),
                             reinterpret_cast<const void*>(m_entries.getRulesXml),
                             reinterpret_cast<const void*>(m_entries.setRulesXml),
                             reinterpret_cast<const void*>(m_entries.getAllNamespaces),
                             reinterpret_cast<const void*>(m_entries.freeNamespace)};
    int32_t count = 0;
    for (const void* entry : entries)
        count += entry ? 1 : 0;
    return count;
}

int32_t CMetadataLibrary::AddScene(bool quiet)
{
    const int32_t scene = m_entries.addScene ? m_entries.addScene() : kMissing;
    if (!quiet)
        CLogger::Instance().Log(scene < 0 ? 7 : 1, "Automation", "Added XMP scene %d", scene);
    return scene;
}

int32_t CMetadataLibrary::DeleteScene(int32_t scene, bool quiet)
{
    if (m_module && !quiet)
        CLogger::Instance().Log(1, "Automation", "Deleting XMP scene %d", scene);
    return m_entries.delScene ? m_entries.delScene(scene) : kMissing;
}

int32_t CMetadataLibrary::SetMetaData(intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    return m_entries.setMetaData ? m_entries.setMetaData(a, b, c, d) : kMissing;
}

int32_t CMetadataLibrary::AddDestination(intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    return m_entries.addDestination ? m_entries.addDestination(a, b, c, d) : kMissing;
}

int32_t CMetadataLibrary::SetRulesDialog(intptr_t a, intptr_t b)
{
    return m_entries.setRulesDialog ? m_entries.setRulesDialog(a, b) : kMissing;
}

int32_t CMetadataLibrary::DeleteDestination(intptr_t a, intptr_t b)
{
    return m_entries.delDestination ? m_entries.delDestination(a, b) : kMissing;
}

int32_t CMetadataLibrary::ParseRules(intptr_t a, intptr_t b, intptr_t c)
{
    return m_entries.parseRules ? m_entries.parseRules(a, b, c) : kMissing;
}

int32_t CMetadataLibrary::GetRules(intptr_t a, intptr_t b, intptr_t c)
{
    return m_entries.getRules ? m_entries.getRules(a, b, c) : kMissing;
}

int32_t CMetadataLibrary::FreeRules(intptr_t a)
{
    return m_entries.freeRules ? m_entries.freeRules(a) : kMissing;
}

QString CMetadataLibrary::GetRulesXml(intptr_t a, intptr_t b)
{
    if (!m_entries.getRulesXml)
        return QString::number(kMissing);
    char* text = m_entries.getRulesXml(a, b);
    const QString rules = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return rules;
}

int32_t CMetadataLibrary::SetRulesXml(intptr_t a, intptr_t b, const QString& xml, intptr_t d)
{
    if (!m_entries.setRulesXml)
        return kMissing;
    const QByteArray text = xml.toUtf8();
    return m_entries.setRulesXml(a, b, text.constData(), d);
}

int32_t CMetadataLibrary::GetAllNamespaces(intptr_t a, intptr_t b, intptr_t c)
{
    return m_entries.getAllNamespaces ? m_entries.getAllNamespaces(a, b, c) : kMissing;
}

int32_t CMetadataLibrary::FreeNamespace(intptr_t a)
{
    return m_entries.freeNamespace ? m_entries.freeNamespace(a) : kMissing;
}

} // namespace orvia
