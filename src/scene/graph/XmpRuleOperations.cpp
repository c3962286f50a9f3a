// The XMP rule operations: pushes into text elements, comparisons with
// fixed strings and with the text of other elements, and lists of allowed
// values. Every comparison is exact and case-sensitive.

#include "scene/graph/XmpRuleOperations.h"

#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <stdexcept>

namespace {

using orvia::CRule;
using orvia::IXmpTargetRole;

bool Succeed(int32_t* reason)
{
    *reason = CXmpRuleOperations::kOk;
    return true;
}

bool Fail(int32_t* reason, int32_t code)
{
    *reason = code;
    return false;
}

QString Braced(const QString& guid)
{
    QString braced = guid;
    if (!braced.startsWith(QLatin1Char('{'))) {
        braced.prepend(QLatin1Char('{'));
    }
    if (!braced.endsWith(QLatin1Char('}'))) {
        braced.append(QLatin1Char('}'));
    }
    return braced;
}

} // namespace

const char* CXmpRuleOperations::ReasonText(int32_t reason)
{
    static constexpr std::array<const char*, 14> kTexts = {
        "Ok",
        "Internal Error",
        "Rule uses a tag that is not defined in this image",
        "Values already updated (non Metadata)",
        "Rule specifies an object that could not be found",
        "Value specified in tag does not match string in template",
        "Value specified in tag does not match string specified",
        "Value specified in tag matches string in template",
        "Value specified in tag matches string specified",
        "Value specified in string is not contained in template",
        "Value specified in string is not contained in tag specified",
        "Value specified in string is contained in tag specified",
        "Value specified in string is contained in template",
        "Value specified in tag couldn't be matched to any possible string",
    };
    return reason >= 0 && reason < static_cast<int32_t>(kTexts.size()) ? kTexts[static_cast<size_t>(reason)]
                                                                       : kTexts[kInternalError];
}

const char* CXmpRuleOperations::TypeDisplayName(int32_t type)
{
    switch (type) {
    case CRule::kPush:
        return "Push";
    case CRule::kSameAsString:
        return "Is the same as string";
    case CRule::kSameAsTemplate:
        return "Is the same as template";
    case CRule::kNotSameAsString:
        return "Is not the same as string";
    case CRule::kNotSameAsTemplate:
        return "Is not the same as template";
    case CRule::kContainsString:
        return "Contains string";
    case CRule::kContainsTemplate:
        return "Contains contents of template";
    case CRule::kNotContainsString:
        return "Doesn't contain string";
    case CRule::kNotContainsTemplate:
        return "Doesn't contain contents of template";
    case CRule::kIsOneOf:
        return "Is one of";
    default:
        return "";
    }
}

bool CXmpRuleOperations::Run(const CRule& rule, int32_t* reason)
{
    *reason = kOk;
    if (rule.type < CRule::kPush || rule.type > CRule::kIsOneOf) {
        return true; // not a rule this scene runs
    }
    if (rule.arguments.size() < 2) {
        throw std::invalid_argument("XMP rule with fewer than two arguments");
    }
    const QString& value = rule.arguments.at(0);
    const QString& argument = rule.arguments.at(1);
    switch (rule.type) {
    case CRule::kPush:
        return XmpDataPush(value, argument, reason);
    case CRule::kSameAsString:
        return IsSameAsString(value, argument, reason);
    case CRule::kSameAsTemplate:
        return XmpDataEquals(value, argument, reason);
    case CRule::kNotSameAsString:
        return IsNotSameAsString(value, argument, reason);
    case CRule::kNotSameAsTemplate:
        return XmpDataNotEquals(value, argument, reason);
    case CRule::kContainsString:
        return ContainsString(value, argument, reason);
    case CRule::kContainsTemplate:
        return XmpDataContains(value, argument, reason);
    case CRule::kNotContainsString:
        return NotContainsString(value, argument, reason);
    case CRule::kNotContainsTemplate:
        return XmpDataNotContains(value, argument, reason);
    default:
        return XmpValueIsOneOf(value, argument, reason);
    }
}

// ---------------------------------------------------------------------------
// Destination elements

CXmpRuleOperations::Target CXmpRuleOperations::FindTarget(const QString& guid) const
{
    const QString braced = Braced(guid);
    for (CNode* node = m_scene.GetNextNode(nullptr); node; node = m_scene.GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->FindObjectByGuid(braced)) {
            return {primitive, dynamic_cast<IXmpTargetRole*>(primitive)};
        }
    }
    return {};
}

bool CXmpRuleOperations::TargetText(const QString& guid, QString* text) const
{
    const Target target = FindTarget(guid);
    if (!target.primitive) {
        return false;
    }
    text->clear();
    if (target.role && target.role->GetXmpTargetKind(guid) != IXmpTargetRole::Kind::kNone) {
        *text = target.role->GetXmpText(guid);
    }
    return true;
}

bool CXmpRuleOperations::XmpDataPush(const QString& value, const QString& guid, int32_t* reason)
{
    if (m_scene.IsNameQueued(guid)) {
        // Another source updated the element: its value stands.
        CLogger::Instance().Log(3, "Automation", "XMP Push omitted for %s; Marked as Updated", qPrintable(guid));
        *reason = kUpdatedElsewhere;
        return true;
    }
    const Target target = FindTarget(guid);
    const IXmpTargetRole::Kind kind =
        target.role ? target.role->GetXmpTargetKind(guid) : IXmpTargetRole::Kind::kNone;
    bool pushed = false;
    if (kind != IXmpTargetRole::Kind::kNone) {
        target.role->SetXmpText(guid, value);
        pushed = true;
    }
    if (target.primitive && kind != IXmpTargetRole::Kind::kRowBased) {
        // The element now shows the metadata's value, not another source's
        // (its queued name may carry the braces the look-up adds).
        m_scene.RemoveQueuedName(guid);
        m_scene.RemoveQueuedName(Braced(guid));
    }
    if (!pushed) {
        CLogger::Instance().Log(7, "Automation", "XMP Data Push could not find destination w/ GUID %s",
                                qPrintable(guid));
        return Fail(reason, kObjectNotFound);
    }
    CLogger::Instance().Log(1, "Automation", "XMP Push to \"%s\" with string of length %d",
                            qPrintable(target.role->GetXmpElementName(guid)), static_cast<int>(value.size()));
    return Succeed(reason);
}

bool CXmpRuleOperations::XmpDataEquals(const QString& value, const QString& guid, int32_t* reason)
{
    QString text;
    if (!TargetText(guid, &text)) {
        CLogger::Instance().Log(7, "Automation", "XMP Data Equals could not find destination w/ GUID %s",
                                qPrintable(guid));
        return Fail(reason, kObjectNotFound);
    }
    return value == text ? Succeed(reason) : Fail(reason, kTagNotTemplate);
}

bool CXmpRuleOperations::XmpDataNotEquals(const QString& value, const QString& guid, int32_t* reason)
{
    XmpDataEquals(value, guid, reason);
    if (*reason == kOk) {
        return Fail(reason, kTagIsTemplate);
    }
    if (*reason == kTagNotTemplate) {
        return Succeed(reason);
    }
    return false;
}

bool CXmpRuleOperations::XmpDataContains(const QString& value, const QString& guid, int32_t* reason)
{
    QString text;
    if (!TargetText(guid, &text)) {
        CLogger::Instance().Log(7, "Automation", "XMP Data Contains could not find destination w/ GUID %s",
                                qPrintable(guid));
        return Fail(reason, kObjectNotFound);
    }
    return text.contains(value, Qt::CaseSensitive) ? Succeed(reason) : Fail(reason, kStringNotInTemplate);
}

bool CXmpRuleOperations::XmpDataNotContains(const QString& value, const QString& guid, int32_t* reason)
{
    XmpDataContains(value, guid, reason);
    if (*reason == kOk) {
        return Fail(reason, kStringInTemplate);
    }
    if (*reason == kStringNotInTemplate) {
        return Succeed(reason);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Fixed strings and lists

bool CXmpRuleOperations::XmpValueIsOneOf(const QString& value, const QString& list, int32_t* reason)
{
    *reason = kNoneMatched;
    const QStringList items = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (item == value) {
            return Succeed(reason);
        }
    }
    return false;
}

bool CXmpRuleOperations::IsSameAsString(const QString& value, const QString& text, int32_t* reason)
{
    return value == text ? Succeed(reason) : Fail(reason, kTagNotString);
}

bool CXmpRuleOperations::IsNotSameAsString(const QString& value, const QString& text, int32_t* reason)
{
    return value != text ? Succeed(reason) : Fail(reason, kTagIsString);
}

bool CXmpRuleOperations::ContainsString(const QString& value, const QString& text, int32_t* reason)
{
    return value.contains(text, Qt::CaseSensitive) ? Succeed(reason) : Fail(reason, kStringNotInTag);
}

bool CXmpRuleOperations::NotContainsString(const QString& value, const QString& text, int32_t* reason)
{
    return !value.contains(text, Qt::CaseSensitive) ? Succeed(reason) : Fail(reason, kStringInTag);
}
