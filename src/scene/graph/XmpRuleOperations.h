#pragma once

// CXmpRuleOperations: the ten operations of the scene's XMP rules, each
// given argument 0 (the tag's value) and argument 1 (a string, a list of
// allowed values or a destination element's GUID), answering success and
// setting the failure reason (0 on success). Push and the template
// comparisons reach the destination element through the scene
// (IXmpTargetRole on the primitive that holds the GUID).

#include <QString>

#include <cstdint>

class CSceneGraph;
class CPrimitive;

namespace orvia {
struct CRule;
class IXmpTargetRole;
} // namespace orvia

class CXmpRuleOperations
{
public:
    // Failure reasons.
    enum Reason : int32_t {
        kOk = 0,
        kInternalError = 1,
        kTagUndefined = 2,
        kUpdatedElsewhere = 3,
        kObjectNotFound = 4,
        kTagNotTemplate = 5,
        kTagNotString = 6,
        kTagIsTemplate = 7,
        kTagIsString = 8,
        kStringNotInTemplate = 9,
        kStringNotInTag = 10,
        kStringInTag = 11,
        kStringInTemplate = 12,
        kNoneMatched = 13,
    };

    explicit CXmpRuleOperations(CSceneGraph& scene) : m_scene(scene) {}

    // The reason's text ("Internal Error" for an unknown code).
    static const char* ReasonText(int32_t reason);
    // The rule type's display name ("" for a type that is not run).
    static const char* TypeDisplayName(int32_t type);

    // Runs the operation of the rule's type on its arguments 0 and 1. A type
    // without an operation is not run and succeeds. Fewer than two
    // arguments throw std::invalid_argument.
    bool Run(const orvia::CRule& rule, int32_t* reason);

    bool XmpDataPush(const QString& value, const QString& guid, int32_t* reason);
    bool XmpDataEquals(const QString& value, const QString& guid, int32_t* reason);
    bool XmpDataNotEquals(const QString& value, const QString& guid, int32_t* reason);
    bool XmpDataContains(const QString& value, const QString& guid, int32_t* reason);
    bool XmpDataNotContains(const QString& value, const QString& guid, int32_t* reason);
    static bool XmpValueIsOneOf(const QString& value, const QString& list, int32_t* reason);
    static bool IsSameAsString(const QString& value, const QString& text, int32_t* reason);
    static bool IsNotSameAsString(const QString& value, const QString& text, int32_t* reason);
    static bool ContainsString(const QString& value, const QString& text, int32_t* reason);
    static bool NotContainsString(const QString& value, const QString& text, int32_t* reason);

private:
    struct Target
    {
        CPrimitive* primitive = nullptr;
        orvia::IXmpTargetRole* role = nullptr;
    };
    // The primitive that holds the GUID (braces added when missing) and its role.
    Target FindTarget(const QString& guid) const;
    // The destination's text for the template comparisons; false when the
    // destination is not found.
    bool TargetText(const QString& guid, QString* text) const;

    CSceneGraph& m_scene;
};
