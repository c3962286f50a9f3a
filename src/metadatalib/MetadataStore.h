#pragma once

// CMetadataStore: what the metadata library keeps. Scenes are numbered from
// 1 as they register. Per scene: its elements by key (an element's GUID or
// a texture's key "Logo-{1,0}"), each with the image file it shows, its
// name and its rules; and the update destinations the rules dialog offers
// (label, value, kind), as the program adds them for the dialog and takes
// them back after it.
//
// The rule lists and namespace trees it hands out stay alive until they
// are given back (FreeRules, FreeNamespaces); a pointer it did not hand
// out is refused. A rule list handed out always gives each rule at least
// two arguments (missing ones empty), as the scene's rules read two.
//
// Every member may be called from any thread (one lock guards the store);
// EditRules shows a dialog and belongs to the user-interface thread.

#include "metadatalib/MetadataAbi.h"
#include "metadatalib/MetadataRules.h"
#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvia::metadata {

class CRuleListBlock;
class CNamespaceBlock;

struct RuleDestination
{
    std::string label;
    std::string value;
    int32_t kind = 0;
};

class CMetadataStore
{
public:
    CMetadataStore();
    ~CMetadataStore();
    CMetadataStore(const CMetadataStore&) = delete;
    CMetadataStore& operator=(const CMetadataStore&) = delete;

    int32_t AddScene();
    // kAbiNothing, or kAbiUnknownScene.
    int32_t DeleteScene(int32_t scene);
    // The image an element shows (its rules stay); kAbiDone.
    int32_t SetMetaData(int32_t scene, const std::string& file, const std::string& key, const std::string& name);
    // The scene's destinations count after the addition.
    int32_t AddDestination(int32_t scene, const std::string& label, const std::string& value, int32_t kind);
    // The destinations left; kAbiBadArgument when the value was not there.
    int32_t DeleteDestination(int32_t scene, const std::string& value);
    // The element's rules from their text: the count stored, kAbiRefusedRules
    // (the stored rules stay) for a text the reader refuses.
    int32_t SetRulesXml(int32_t scene, const std::string& key, const std::string& text);
    // The element's rules as text ("<rules/>" for none); false without the scene.
    bool GetRulesXml(int32_t scene, const std::string& key, std::string* text) const;
    // The rules as stored.
    StoredRules GetRules(int32_t scene, const std::string& key) const;
    // The element's rules parsed against its image: argument 0 becomes the
    // tag's value, a rule whose tag the image lacks gets kTagUndefinedRule.
    StoredRules ParseRules(int32_t scene, const std::string& key) const;
    // Rules as a list the caller gives back through FreeRules; null for none.
    const AbiRuleList* HandOutRules(const StoredRules& rules);
    int32_t FreeRules(const void* list);
    // The namespaces of the element's image; null when it shows none.
    const AbiNamespaceNode* HandOutNamespaces(int32_t scene, const std::string& key);
    int32_t FreeNamespaces(const void* tree);
    // The rules dialog for the element (the scene's destinations offered);
    // kAbiDone on OK (the rules stored), kAbiNothing on Cancel,
    // kAbiNoDialog without a user interface.
    int32_t EditRules(int32_t scene, const std::string& key);

    bool HasScene(int32_t scene) const;
    std::vector<RuleDestination> GetDestinations(int32_t scene) const;

    // The process's store when none is installed (ServiceOrDefault<CMetadataStore>()).
    static std::unique_ptr<CMetadataStore> MakeProcessDefault();

private:
    struct Element
    {
        std::string file;
        std::string name;
        StoredRules rules;
    };
    struct Scene
    {
        std::map<std::string, Element> elements;
        std::vector<RuleDestination> destinations;
    };
    const Element* FindElement(int32_t scene, const std::string& key) const;

    // Guards every member below.
    mutable std::mutex m_storeLock;
    int32_t m_nextScene = 1;
    std::map<int32_t, Scene> m_scenes;
    std::map<const void*, std::unique_ptr<CRuleListBlock>> m_lists;
    std::map<const void*, std::unique_ptr<CNamespaceBlock>> m_trees;
};

} // namespace orvia::metadata
