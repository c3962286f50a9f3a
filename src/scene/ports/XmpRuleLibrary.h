#pragma once

// The metadata library as the scene's XMP rules see it. The library keeps,
// per scene and per element (by GUID text), rules that tie an image's XMP
// metadata to elements of the scene; the scene runs them when an image with
// metadata is assigned to an element (CSceneGraph::ExecuteXMPRules).
//
// The application installs the library it loaded as the IXmpRuleLibrary
// service; with none installed every entry point answers kXmpLibraryMissing, as a missing
// library does, and no rule runs.

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

// The answer of every entry point when the library (or the entry) is missing.
inline constexpr int32_t kXmpLibraryMissing = -1024;

// One rule. Argument 0 is the tag: in a parsed rule the tag's value in the
// image's metadata, in an unparsed rule its qualified name ("namespace:tag").
// Argument 1 is the comparison string, the list of allowed values or the
// destination element's GUID.
struct CRule
{
    // Rule types; kTagUndefined: the rule names a tag the image does not define.
    enum Type : int32_t {
        kTagUndefined = -1,
        kPush = 1,
        kSameAsString = 2,
        kSameAsTemplate = 3,
        kNotSameAsString = 4,
        kNotSameAsTemplate = 5,
        kContainsString = 6,
        kContainsTemplate = 7,
        kNotContainsString = 8,
        kNotContainsTemplate = 9,
        kIsOneOf = 10,
    };

    QStringList arguments;
    int32_t type = 0;
    // A validation rule's failure stops the operation.
    bool validation = false;
};

// The rules of one element, in order. A null entry is a record the library
// could not give.
using XmpRuleArray = std::vector<std::unique_ptr<CRule>>;

class IXmpRuleLibrary
{
public:
    virtual ~IXmpRuleLibrary() = default;

    // Registers a scene; its number for the other calls.
    virtual int32_t AddScene() = 0;
    // Forgets a scene and its rules.
    virtual void DeleteScene(int32_t sceneNumber) = 0;
    // The element's rules parsed against the metadata of the image assigned
    // to it, into `rules`; 1 when rules were found and parsed.
    virtual int32_t ParseRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules) = 0;
    // The same rules unparsed, one per rule in the same order.
    virtual int32_t GetRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules) = 0;

    // ---- the rules of a texture, as the surface page edits them ----
    // The element's (or texture key's) image file and its node's name.
    virtual int32_t SetMetaData(int32_t sceneNumber, const QString& imageFile, const QString& key,
                                const QString& name) = 0;
    // The key's rules from their text; a text the library refuses leaves
    // the rules it holds (a negative answer).
    virtual int32_t SetRulesXml(int32_t sceneNumber, const QString& key, const QString& rules) = 0;
    // An update destination the rules dialog offers: its label, its value
    // (the element's GUID) and its kind.
    virtual int32_t AddDestination(int32_t sceneNumber, const QString& label, const QString& value,
                                   int32_t kind) = 0;
    // Shows the library's rules dialog for the key.
    virtual int32_t SetRulesDialog(int32_t sceneNumber, const QString& key) = 0;
    // The key's rules as text; "-1024" without the library.
    virtual QString GetRulesXml(int32_t sceneNumber, const QString& key) = 0;
    // Takes back a destination by its value.
    virtual int32_t DeleteDestination(int32_t sceneNumber, const QString& value) = 0;
};

} // namespace orvia
