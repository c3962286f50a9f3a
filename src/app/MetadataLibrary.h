#pragma once

// CMetadataLibrary: the bridge to the metadata browser library, a separate
// shared object loaded at run time. It keeps the library's handle and its
// thirteen entry points ("AddScene", "DelScene", "SetMetaData",
// "AddDestination", "SetRulesDialog", "DelDestination", "ParseRules",
// "GetRules", "FreeRules", "GetRulesXML", "SetRulesXML", "GetAllNamespaces",
// "FreeNamespace") and offers one wrapper per entry point. Every wrapper
// works without the library (or without its entry point): it answers
// kMissing (-1024) and does nothing else.
//
// The library is loaded only from the full path given (never searched for
// on the loader's path). Its entry points use the C calling convention with
// the argument lists below; text crosses as UTF-8, and the rules text the
// library hands out is a malloc'd string the bridge frees.
// User-interface thread only.

#include <QString>

#include <cstdint>
#include <string>

namespace orvia {

// The rules of one element as the library hands them out: "ParseRules" and
// "GetRules" take the scene number, the element's GUID text (UTF-8) and
// where to write a pointer to the list; they answer 1 when rules were
// found. The list stays the library's until it is given back to
// "FreeRules".
struct MetadataRule
{
    int32_t type;
    int32_t validation;
    int32_t argumentCount;
    const char* const* arguments;
};

struct MetadataRuleList
{
    int32_t count;
    const MetadataRule* rules;
};

class CMetadataLibrary
{
public:
    static constexpr int32_t kMissing = -1024;
    // The library's file in the program folder.
    static constexpr const char* kFileName = "liborvia-metadata.so";

    CMetadataLibrary() = default;
    ~CMetadataLibrary();
    CMetadataLibrary(const CMetadataLibrary&) = delete;
    CMetadataLibrary& operator=(const CMetadataLibrary&) = delete;

    // Unloads a loaded library first; then loads `path` and looks up the
    // entry points (missing ones stay empty). False when it cannot be loaded.
    bool Load(const std::string& path);
    // Frees the library and clears the entry points.
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }
    // How many of the thirteen entry points were found.
    int32_t GetEntryPointCount() const;

    // ---- wrappers ----
    // The new scene's id, logged on "Automation" ("Added XMP scene %d",
    // level 7 when negative) unless `quiet` (the caller logs it).
    int32_t AddScene(bool quiet = false);
    // Logged ("Deleting XMP scene %d") only when the library is loaded and
    // not `quiet`.
    int32_t DeleteScene(int32_t scene, bool quiet = false);
    int32_t SetMetaData(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    int32_t AddDestination(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    int32_t SetRulesDialog(intptr_t a, intptr_t b);
    int32_t DeleteDestination(intptr_t a, intptr_t b);
    int32_t ParseRules(intptr_t a, intptr_t b, intptr_t c);
    int32_t GetRules(intptr_t a, intptr_t b, intptr_t c);
    int32_t FreeRules(intptr_t a);
    // The rules as text; "-1024" without the library.
    QString GetRulesXml(intptr_t a, intptr_t b);
    int32_t SetRulesXml(intptr_t a, intptr_t b, const QString& xml, intptr_t d);
    int32_t GetAllNamespaces(intptr_t a, intptr_t b, intptr_t c);
    int32_t FreeNamespace(intptr_t a);

private:
    using AddSceneFn = int32_t (*)();
    using DelSceneFn = int32_t (*)(int32_t);
    using Pass1Fn = int32_t (*)(intptr_t);
    using Pass2Fn = int32_t (*)(intptr_t, intptr_t);
    using Pass3Fn = int32_t (*)(intptr_t, intptr_t, intptr_t);
    using Pass4Fn = int32_t (*)(intptr_t, intptr_t, intptr_t, intptr_t);
    using GetRulesXmlFn = char* (*)(intptr_t, intptr_t);
    using SetRulesXmlFn = int32_t (*)(intptr_t, intptr_t, const char*, intptr_t);

    struct EntryPoints
    {
        AddSceneFn addScene = nullptr;
        DelSceneFn delScene = nullptr;
        Pass4Fn setMetaData = nullptr;
        Pass4Fn addDestination = nullptr;
        Pass2Fn setRulesDialog = nullptr;
        Pass2Fn delDestination = nullptr;
        Pass3Fn parseRules = nullptr;
        Pass3Fn getRules = nullptr;
        Pass1Fn freeRules = nullptr;
        GetRulesXmlFn getRulesXml = nullptr;
        SetRulesXmlFn setRulesXml = nullptr;
        Pass3Fn getAllNamespaces = nullptr;
        Pass1Fn freeNamespace = nullptr;
    };

    void* m_module = nullptr;
    EntryPoints m_entries;
};

} // namespace orvia
