#include "metadatalib/RulesXml.h"

#include "pel/object/Object.h"
#include "pel/xml/Element.h"
#include "pel/xml/ElementBuilders.h"
#include "pel/xml/XmlParse.h"

#include <QString>

#include <charconv>
#include <memory>

namespace orvia::metadata {

namespace {

constexpr char16_t kRulesTag[] = u"rules";
constexpr char16_t kRuleTag[] = u"rule";
constexpr char16_t kArgumentTag[] = u"argument";
constexpr char16_t kTypeAttribute[] = u"type";
constexpr char16_t kValidationAttribute[] = u"validation";
constexpr char16_t kValueAttribute[] = u"value";

// Releases a pel element when the reader is done with it.
struct RulesXmlElementRelease
{
    void operator()(pel::CElement* element) const { pel::SafeRelease(element); }
};
using RulesXmlElement = std::unique_ptr<pel::CElement, RulesXmlElementRelease>;

std::string RulesXmlUtf8(const pel::WString& text)
{
    return QString::fromStdU16String(text).toStdString();
}

pel::WString RulesXmlWide(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

bool RulesXmlFail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

bool ReadRuleType(pel::CElement& element, int32_t* type)
{
    pel::WString text;
    if (pel::Failed(element.GetAttribute(kTypeAttribute, text)))
        return false;
    const std::string digits = RulesXmlUtf8(text);
    int32_t value = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (problem != std::errc() || end != digits.data() + digits.size())
        return false;
    if (value < kFirstRuleType || value > kLastRuleType)
        return false;
    *type = value;
    return true;
}

bool ReadRule(pel::CElement& element, StoredRule& rule, std::string* error)
{
    if (!ReadRuleType(element, &rule.type))
        return RulesXmlFail(error, "a rule without a known type");
    pel::WString validation;
    rule.validation = pel::Succeeded(element.GetAttribute(kValidationAttribute, validation)) && validation == u"1";
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i) {
        RulesXmlElement argument(element.GetChildElement(i));
        if (!argument)
            continue;
        if (pel::WString(argument->GetTagName()) != kArgumentTag || argument->GetChildCount() > 0)
            return RulesXmlFail(error, "a rule holds something other than arguments");
        if (rule.arguments.size() >= kMaxRuleArguments)
            return RulesXmlFail(error, "a rule has too many arguments");
        pel::WString value;
        argument->GetAttribute(kValueAttribute, value);
        std::string text = RulesXmlUtf8(value);
        if (text.size() > kMaxArgumentBytes)
            return RulesXmlFail(error, "an argument is too long");
        rule.arguments.push_back(std::move(text));
    }
    return true;
}

} // namespace

bool IsNoRulesText(const std::string& text)
{
    return text.empty() || text == "-1";
}

bool ReadRulesXml(const std::string& text, StoredRules& rules, std::string* error)
{
    if (IsNoRulesText(text)) {
        rules.clear();
        return true;
    }
    if (text.size() > kMaxRulesXmlBytes)
        return RulesXmlFail(error, "the rules text is too long");
    pel::CElement* parsed = nullptr;
    pel::XmlParseError parseError;
    const auto result = pel::ParseXmlBytes(text.data(), text.size(), &parsed, &parseError);
    RulesXmlElement document(parsed);
    if (pel::Failed(result) || !document)
        return RulesXmlFail(error, "the rules text is no XML: " + parseError.message);
    RulesXmlElement root(document->GetChildElement(0));
    if (!root || pel::WString(root->GetTagName()) != kRulesTag)
        return RulesXmlFail(error, "the rules text has no <rules> root");
    StoredRules read;
    const int count = root->GetChildCount();
    for (int i = 0; i < count; ++i) {
        RulesXmlElement element(root->GetChildElement(i));
        if (!element)
            continue;
        if (pel::WString(element->GetTagName()) != kRuleTag)
            return RulesXmlFail(error, "the rules hold something other than rules");
        if (read.size() >= kMaxStoredRules)
            return RulesXmlFail(error, "too many rules");
        StoredRule rule;
        if (!ReadRule(*element, rule, error))
            return false;
        read.push_back(std::move(rule));
    }
    rules = std::move(read);
    return true;
}

std::string WriteRulesXml(const StoredRules& rules)
{
    RulesXmlElement root(pel::CreateElement(kRulesTag));
    for (const StoredRule& rule : rules) {
        pel::CElement* element = pel::CreateElement(kRuleTag);
        element->SetAttribute(kTypeAttribute, RulesXmlWide(std::to_string(rule.type)).c_str());
        element->SetAttribute(kValidationAttribute, rule.validation ? u"1" : u"0");
        for (const std::string& argument : rule.arguments) {
            pel::CElement* child = pel::CreateElement(kArgumentTag);
            child->SetAttribute(kValueAttribute, RulesXmlWide(argument).c_str());
            element->AppendChild(child);
            child->Release();
        }
        root->AppendChild(element);
        element->Release();
    }
    pel::WString xml;
    root->ToXml(xml, 0, false, u"UTF-8");
    return RulesXmlUtf8(xml);
}

} // namespace orvia::metadata
