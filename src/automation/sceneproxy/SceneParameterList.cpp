#include "automation/sceneproxy/SceneParameterList.h"

#include "scene/safety/LivenessToken.h"

#include <utility>

namespace orvia::automation {

CSceneParameterList::CSceneParameterList(std::shared_ptr<LivenessToken> scene,
                                         std::shared_ptr<IAutomationParameterList> list)
    : m_scene(std::move(scene)), m_list(std::move(list))
{
}

CSceneParameterList::~CSceneParameterList() = default;

template <class Result, class Call>
Result CSceneParameterList::WhileAlive(Result neutral, Call&& call) const
{
    Result result = std::move(neutral);
    if (m_scene && m_list)
        m_scene->Access([&] { result = call(*m_list); });
    return result;
}

template <class Call>
void CSceneParameterList::WhileAlive(Call&& call) const
{
    if (m_scene && m_list)
        m_scene->Access([&] { call(*m_list); });
}

int32_t CSceneParameterList::Count() const
{
    return WhileAlive(0, [](IAutomationParameterList& l) { return l.Count(); });
}

bool CSceneParameterList::AddParameter(const QString& key, const QString& value)
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.AddParameter(key, value); });
}

void CSceneParameterList::DeleteParameter(const QString& key)
{
    WhileAlive([&](IAutomationParameterList& l) { l.DeleteParameter(key); });
}

bool CSceneParameterList::Exists(const QString& key) const
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.Exists(key); });
}

QString CSceneParameterList::GetParameter(const QString& key) const
{
    return WhileAlive(QString(), [&](IAutomationParameterList& l) { return l.GetParameter(key); });
}

bool CSceneParameterList::SetParameter(const QString& key, const QString& value)
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.SetParameter(key, value); });
}

QString CSceneParameterList::ToXml() const
{
    return WhileAlive(QString(), [](IAutomationParameterList& l) { return l.ToXml(); });
}

bool CSceneParameterList::FromXml(const QString& xml)
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.FromXml(xml); });
}

bool CSceneParameterList::SaveToXmlFile(const QString& path) const
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.SaveToXmlFile(path); });
}

bool CSceneParameterList::LoadFromXmlFile(const QString& path)
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.LoadFromXmlFile(path); });
}

bool CSceneParameterList::KeyAt(int32_t index, QString* key) const
{
    return WhileAlive(false, [&](IAutomationParameterList& l) { return l.KeyAt(index, key); });
}

QString CSceneParameterList::ValueAt(int32_t index) const
{
    return WhileAlive(QString(), [&](IAutomationParameterList& l) { return l.ValueAt(index); });
}

QString CSceneParameterList::ExecuteXml(const QString& xml)
{
    return WhileAlive(QString(), [&](IAutomationParameterList& l) { return l.ExecuteXml(xml); });
}

void CSceneParameterList::AddItem(const IAutomationParameter& parameter)
{
    WhileAlive([&](IAutomationParameterList& l) { l.AddItem(parameter); });
}

void CSceneParameterList::GetItem(const QString& key, IAutomationParameter& parameter) const
{
    WhileAlive([&](IAutomationParameterList& l) { l.GetItem(key, parameter); });
}

void CSceneParameterList::AddRange(const IAutomationParameterList& other)
{
    WhileAlive([&](IAutomationParameterList& l) { l.AddRange(other); });
}

void CSceneParameterList::SetRange(const IAutomationParameterList& other)
{
    WhileAlive([&](IAutomationParameterList& l) { l.SetRange(other); });
}

void CSceneParameterList::RemoveRange(const IAutomationParameterList& other)
{
    WhileAlive([&](IAutomationParameterList& l) { l.RemoveRange(other); });
}

void CSceneParameterList::RemoveRangeByKeys(const QStringList& keys)
{
    WhileAlive([&](IAutomationParameterList& l) { l.RemoveRangeByKeys(keys); });
}

void CSceneParameterList::GetRange(const QStringList& keys, IAutomationParameterList& into) const
{
    WhileAlive([&](IAutomationParameterList& l) { l.GetRange(keys, into); });
}

} // namespace orvia::automation
