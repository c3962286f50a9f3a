#include "app/MetadataRuleLibrary.h"

#include "app/MetadataLibrary.h"
#include "platform/log/Logger.h"

#include <QByteArray>

#include <algorithm>

namespace orvia {

namespace {

intptr_t RuleLibraryText(const QByteArray& text)
{
    return reinterpret_cast<intptr_t>(text.constData());
}

std::unique_ptr<CRule> CopyRule(const MetadataRule& from)
{
    auto rule = std::make_unique<CRule>();
    rule->type = from.type;
    rule->validation = from.validation != 0;
    const int32_t count = std::clamp(from.argumentCount, 0, CMetadataRuleLibrary::kMaxArguments);
    for (int32_t i = 0; from.arguments && i < count; ++i)
        rule->arguments << (from.arguments[i] ? QString::fromUtf8(from.arguments[i]) : QString());
    return rule;
}

} // namespace

int32_t CMetadataRuleLibrary::AddScene()
{
    // The scene logs its registration itself.
    return m_library.AddScene(true);
}

void CMetadataRuleLibrary::DeleteScene(int32_t sceneNumber)
{
    m_library.DeleteScene(sceneNumber, true);
}

int32_t CMetadataRuleLibrary::ParseRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules)
{
    return ReadRules(true, sceneNumber, guid, rules);
}

int32_t CMetadataRuleLibrary::GetRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules)
{
    return ReadRules(false, sceneNumber, guid, rules);
}

int32_t CMetadataRuleLibrary::SetMetaData(int32_t sceneNumber, const QString& imageFile, const QString& key,
                                          const QString& name)
{
    const QByteArray file = imageFile.toUtf8();
    const QByteArray keyText = key.toUtf8();
    const QByteArray nameText = name.toUtf8();
    return m_library.SetMetaData(sceneNumber, RuleLibraryText(file), RuleLibraryText(keyText),
                                 RuleLibraryText(nameText));
}

int32_t CMetadataRuleLibrary::SetRulesXml(int32_t sceneNumber, const QString& key, const QString& rules)
{
    const QByteArray keyText = key.toUtf8();
    return m_library.SetRulesXml(sceneNumber, RuleLibraryText(keyText), rules, 0);
}

int32_t CMetadataRuleLibrary::AddDestination(int32_t sceneNumber, const QString& label, const QString& value,
                                             int32_t kind)
{
    const QByteArray labelText = label.toUtf8();
    const QByteArray valueText = value.toUtf8();
    return m_library.AddDestination(sceneNumber, RuleLibraryText(labelText), RuleLibraryText(valueText), kind);
}

int32_t CMetadataRuleLibrary::SetRulesDialog(int32_t sceneNumber, const QString& key)
{
    const QByteArray keyText = key.toUtf8();
    return m_library.SetRulesDialog(sceneNumber, RuleLibraryText(keyText));
}

QString CMetadataRuleLibrary::GetRulesXml(int32_t sceneNumber, const QString& key)
{
    const QByteArray keyText = key.toUtf8();
    return m_library.GetRulesXml(sceneNumber, RuleLibraryText(keyText));
}

int32_t CMetadataRuleLibrary::DeleteDestination(int32_t sceneNumber, const QString& value)
{
    const QByteArray valueText = value.toUtf8();
    return m_library.DeleteDestination(sceneNumber, RuleLibraryText(valueText));
}

int32_t CMetadataRuleLibrary::ReadRules(bool parsed, int32_t sceneNumber, const QString& guid, XmpRuleArray& rules)
{
    rules.clear();
    const QByteArray text = guid.toUtf8();
    const MetadataRuleList* list = nullptr;
    const auto scene = static_cast<intptr_t>(sceneNumber);
    const auto element = reinterpret_cast<intptr_t>(text.constData());
    const auto out = reinterpret_cast<intptr_t>(&list);
    const int32_t answer = parsed ? m_library.ParseRules(scene, element, out) : m_library.GetRules(scene, element, out);
    if (!list)
        return answer;
    if (list->count > kMaxRules)
        CLogger::Instance().Log(7, "Automation", "The metadata library gave %d rules for \"%s\"; %d are used",
                                list->count, text.constData(), kMaxRules);
    const int32_t count = std::clamp(list->count, 0, kMaxRules);
    for (int32_t i = 0; i < count; ++i)
        rules.push_back(list->rules ? CopyRule(list->rules[i]) : nullptr);
    m_library.FreeRules(reinterpret_cast<intptr_t>(list));
    return answer;
}

} // namespace orvia
