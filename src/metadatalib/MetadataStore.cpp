#include "metadatalib/MetadataStore.h"

#include "metadatalib/ImageXmp.h"
#include "metadatalib/NamespaceBlock.h"
#include "metadatalib/RuleListBlock.h"
#include "metadatalib/RulesDialog.h"
#include "metadatalib/RulesXml.h"

#include <QApplication>

#include <algorithm>

namespace orvia::metadata {

CMetadataStore::CMetadataStore() = default;
CMetadataStore::~CMetadataStore() = default;

std::unique_ptr<CMetadataStore> CMetadataStore::MakeProcessDefault()
{
    return std::unique_ptr<CMetadataStore>(new CMetadataStore());
}

int32_t CMetadataStore::AddScene()
{
    std::lock_guard guard(m_storeLock);
    const int32_t number = m_nextScene++;
    m_scenes[number];
    return number;
}

int32_t CMetadataStore::DeleteScene(int32_t scene)
{
    std::lock_guard guard(m_storeLock);
    return m_scenes.erase(scene) ? kAbiNothing : kAbiUnknownScene;
}

bool CMetadataStore::HasScene(int32_t scene) const
{
    std::lock_guard guard(m_storeLock);
    return m_scenes.count(scene) != 0;
}

int32_t CMetadataStore::SetMetaData(int32_t scene, const std::string& file, const std::string& key,
                                    const std::string& name)
{
    if (key.empty())
        return kAbiBadArgument;
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return kAbiUnknownScene;
    Element& element = found->second.elements[key];
    element.file = file;
    element.name = name;
    return kAbiDone;
}

int32_t CMetadataStore::AddDestination(int32_t scene, const std::string& label, const std::string& value,
                                       int32_t kind)
{
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return kAbiUnknownScene;
    found->second.destinations.push_back({label, value, kind});
    return static_cast<int32_t>(found->second.destinations.size());
}

int32_t CMetadataStore::DeleteDestination(int32_t scene, const std::string& value)
{
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return kAbiUnknownScene;
    std::vector<RuleDestination>& list = found->second.destinations;
    const auto at = std::find_if(list.begin(), list.end(), [&](const RuleDestination& d) { return d.value == value; });
    if (at == list.end())
        return kAbiBadArgument;
    list.erase(at);
    return static_cast<int32_t>(list.size());
}

std::vector<RuleDestination> CMetadataStore::GetDestinations(int32_t scene) const
{
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    return found == m_scenes.end() ? std::vector<RuleDestination>() : found->second.destinations;
}

int32_t CMetadataStore::SetRulesXml(int32_t scene, const std::string& key, const std::string& text)
{
    if (key.empty())
        return kAbiBadArgument;
    // Read outside the lock: a long text keeps no other caller waiting.
    StoredRules rules;
    if (!ReadRulesXml(text, rules, nullptr))
        return kAbiRefusedRules;
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return kAbiUnknownScene;
    const auto count = static_cast<int32_t>(rules.size());
    found->second.elements[key].rules = std::move(rules);
    return count;
}

const CMetadataStore::Element* CMetadataStore::FindElement(int32_t scene, const std::string& key) const
{
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return nullptr;
    const auto element = found->second.elements.find(key);
    return element == found->second.elements.end() ? nullptr : &element->second;
}

bool CMetadataStore::GetRulesXml(int32_t scene, const std::string& key, std::string* text) const
{
    StoredRules rules;
    {
        std::lock_guard guard(m_storeLock);
        if (!m_scenes.count(scene))
            return false;
        if (const Element* element = FindElement(scene, key))
            rules = element->rules;
    }
    *text = WriteRulesXml(rules);
    return true;
}

StoredRules CMetadataStore::GetRules(int32_t scene, const std::string& key) const
{
    std::lock_guard guard(m_storeLock);
    const Element* element = FindElement(scene, key);
    return element ? element->rules : StoredRules();
}

StoredRules CMetadataStore::ParseRules(int32_t scene, const std::string& key) const
{
    StoredRules rules;
    std::string file;
    {
        std::lock_guard guard(m_storeLock);
        const Element* element = FindElement(scene, key);
        if (!element)
            return rules;
        rules = element->rules;
        file = element->file;
    }
    const XmpProperties properties = ReadImageXmp(file);
    for (StoredRule& rule : rules) {
        std::string value;
        if (!rule.arguments.empty() && FindXmpValue(properties, rule.arguments[0], &value))
            rule.arguments[0] = value;
        else
            rule.type = kTagUndefinedRule;
    }
    return rules;
}

const AbiRuleList* CMetadataStore::HandOutRules(const StoredRules& rules)
{
    if (rules.empty())
        return nullptr;
    auto block = std::make_unique<CRuleListBlock>(rules);
    const AbiRuleList* list = block->List();
    std::lock_guard guard(m_storeLock);
    m_lists.emplace(list, std::move(block));
    return list;
}

int32_t CMetadataStore::FreeRules(const void* list)
{
    std::lock_guard guard(m_storeLock);
    return m_lists.erase(list) ? kAbiNothing : kAbiBadArgument;
}

const AbiNamespaceNode* CMetadataStore::HandOutNamespaces(int32_t scene, const std::string& key)
{
    std::string file;
    {
        std::lock_guard guard(m_storeLock);
        const Element* element = FindElement(scene, key);
        if (!element || element->file.empty())
            return nullptr;
        file = element->file;
    }
    auto block = std::make_unique<CNamespaceBlock>(ReadImageXmp(file));
    const AbiNamespaceNode* root = block->Root();
    std::lock_guard guard(m_storeLock);
    m_trees.emplace(root, std::move(block));
    return root;
}

int32_t CMetadataStore::FreeNamespaces(const void* tree)
{
    std::lock_guard guard(m_storeLock);
    return m_trees.erase(tree) ? kAbiNothing : kAbiBadArgument;
}

int32_t CMetadataStore::EditRules(int32_t scene, const std::string& key)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return kAbiNoDialog;
    if (key.empty() || !HasScene(scene))
        return kAbiUnknownScene;
    const std::vector<RuleDestination> destinations = GetDestinations(scene);
    StoredRules rules;
    std::string name;
    {
        std::lock_guard guard(m_storeLock);
        if (const Element* element = FindElement(scene, key)) {
            rules = element->rules;
            name = element->name;
        }
    }
    CRulesDialog dialog(QString::fromStdString(name.empty() ? key : name), rules, destinations,
                        QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return kAbiNothing;
    std::lock_guard guard(m_storeLock);
    const auto found = m_scenes.find(scene);
    if (found == m_scenes.end())
        return kAbiUnknownScene;
    found->second.elements[key].rules = dialog.Rules();
    return kAbiDone;
}

} // namespace orvia::metadata
