// The metadata library's C entry points, the shared object's own file (as a
// program's main.cpp is, it stays out of the folder's static library), as the
// program's bridge calls them (app/MetadataLibrary.h): integers cross as
// intptr_t, texts as UTF-8 pointers; a null text is refused. Only these
// names leave the library (metadata.map).

#include "metadatalib/MetadataStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#define ORVIA_METADATA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using orvia::metadata::CMetadataStore;

CMetadataStore& MetadataExportsStore()
{
    return orvia::ServiceOrDefault<CMetadataStore>();
}

int32_t MetadataExportsScene(intptr_t scene)
{
    return static_cast<int32_t>(scene);
}

// The text behind a pointer argument; false for null.
bool MetadataExportsText(intptr_t pointer, std::string* text)
{
    const auto* chars = reinterpret_cast<const char*>(pointer);
    if (!chars)
        return false;
    *text = chars;
    return true;
}

} // namespace

ORVIA_METADATA_EXPORT int32_t AddScene()
{
    return MetadataExportsStore().AddScene();
}

ORVIA_METADATA_EXPORT int32_t DelScene(int32_t scene)
{
    return MetadataExportsStore().DeleteScene(scene);
}

ORVIA_METADATA_EXPORT int32_t SetMetaData(intptr_t scene, intptr_t file, intptr_t key, intptr_t name)
{
    std::string fileText;
    std::string keyText;
    std::string nameText;
    if (!MetadataExportsText(file, &fileText) || !MetadataExportsText(key, &keyText)
        || !MetadataExportsText(name, &nameText))
        return orvia::metadata::kAbiBadArgument;
    return MetadataExportsStore().SetMetaData(MetadataExportsScene(scene), fileText, keyText, nameText);
}

ORVIA_METADATA_EXPORT int32_t AddDestination(intptr_t scene, intptr_t label, intptr_t value, intptr_t kind)
{
    std::string labelText;
    std::string valueText;
    if (!MetadataExportsText(label, &labelText) || !MetadataExportsText(value, &valueText))
        return orvia::metadata::kAbiBadArgument;
    return MetadataExportsStore().AddDestination(MetadataExportsScene(scene), labelText, valueText,
                                                 static_cast<int32_t>(kind));
}

ORVIA_METADATA_EXPORT int32_t SetRulesDialog(intptr_t scene, intptr_t key)
{
    std::string keyText;
    if (!MetadataExportsText(key, &keyText))
        return orvia::metadata::kAbiBadArgument;
    return MetadataExportsStore().EditRules(MetadataExportsScene(scene), keyText);
}

ORVIA_METADATA_EXPORT int32_t DelDestination(intptr_t scene, intptr_t value)
{
    std::string valueText;
    if (!MetadataExportsText(value, &valueText))
        return orvia::metadata::kAbiBadArgument;
    return MetadataExportsStore().DeleteDestination(MetadataExportsScene(scene), valueText);
}

namespace {

int32_t HandOutRuleList(bool parsed, intptr_t scene, intptr_t key, intptr_t out)
{
    std::string keyText;
    auto** list = reinterpret_cast<const orvia::metadata::AbiRuleList**>(out);
    if (!list || !MetadataExportsText(key, &keyText))
        return orvia::metadata::kAbiBadArgument;
    *list = nullptr;
    CMetadataStore& store = MetadataExportsStore();
    if (!store.HasScene(MetadataExportsScene(scene)))
        return orvia::metadata::kAbiUnknownScene;
    const orvia::metadata::StoredRules rules = parsed ? store.ParseRules(MetadataExportsScene(scene), keyText)
                                                      : store.GetRules(MetadataExportsScene(scene), keyText);
    *list = store.HandOutRules(rules);
    return *list ? orvia::metadata::kAbiDone : orvia::metadata::kAbiNothing;
}

} // namespace

ORVIA_METADATA_EXPORT int32_t ParseRules(intptr_t scene, intptr_t key, intptr_t out)
{
    return HandOutRuleList(true, scene, key, out);
}

ORVIA_METADATA_EXPORT int32_t GetRules(intptr_t scene, intptr_t key, intptr_t out)
{
    return HandOutRuleList(false, scene, key, out);
}

ORVIA_METADATA_EXPORT int32_t FreeRules(intptr_t list)
{
    return MetadataExportsStore().FreeRules(reinterpret_cast<const void*>(list));
}

// The rules text in a malloc'd string the caller frees; null for an
// unknown scene or key argument.
ORVIA_METADATA_EXPORT char* GetRulesXML(intptr_t scene, intptr_t key)
{
    std::string keyText;
    std::string text;
    if (!MetadataExportsText(key, &keyText) || !MetadataExportsStore().GetRulesXml(MetadataExportsScene(scene), keyText, &text))
        return nullptr;
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

ORVIA_METADATA_EXPORT int32_t SetRulesXML(intptr_t scene, intptr_t key, const char* xml, intptr_t)
{
    std::string keyText;
    if (!MetadataExportsText(key, &keyText) || !xml)
        return orvia::metadata::kAbiBadArgument;
    return MetadataExportsStore().SetRulesXml(MetadataExportsScene(scene), keyText, xml);
}

ORVIA_METADATA_EXPORT int32_t GetAllNamespaces(intptr_t scene, intptr_t key, intptr_t out)
{
    std::string keyText;
    auto** tree = reinterpret_cast<const orvia::metadata::AbiNamespaceNode**>(out);
    if (!tree || !MetadataExportsText(key, &keyText))
        return orvia::metadata::kAbiBadArgument;
    *tree = MetadataExportsStore().HandOutNamespaces(MetadataExportsScene(scene), keyText);
    return *tree ? orvia::metadata::kAbiDone : orvia::metadata::kAbiNothing;
}

// Takes the address of the tree's pointer, which it clears.
ORVIA_METADATA_EXPORT int32_t FreeNamespace(intptr_t address)
{
    auto** tree = reinterpret_cast<const orvia::metadata::AbiNamespaceNode**>(address);
    if (!tree)
        return orvia::metadata::kAbiBadArgument;
    const int32_t answer = MetadataExportsStore().FreeNamespaces(*tree);
    *tree = nullptr;
    return answer;
}
