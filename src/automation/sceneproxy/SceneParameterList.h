#pragma once

// CSceneParameterList: a scene's own message parameters as a script's list
// (the scene's GetParameterList and Parameters). The scene keeps the list;
// this reaches it only through the scene's liveness token, so a script that
// keeps the list past the scene's close gets the empty answers (no
// parameters, nothing stored) and never touches a freed list.

#include "automation/ports/ParameterLists.h"

#include <memory>

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CSceneParameterList final : public IAutomationParameterList
{
public:
    // `list` is the library's view of the scene's list; it does not own it.
    CSceneParameterList(std::shared_ptr<LivenessToken> scene, std::shared_ptr<IAutomationParameterList> list);
    ~CSceneParameterList() override;

    int32_t Count() const override;
    bool AddParameter(const QString& key, const QString& value) override;
    void DeleteParameter(const QString& key) override;
    bool Exists(const QString& key) const override;
    QString GetParameter(const QString& key) const override;
    bool SetParameter(const QString& key, const QString& value) override;
    QString ToXml() const override;
    bool FromXml(const QString& xml) override;
    bool SaveToXmlFile(const QString& path) const override;
    bool LoadFromXmlFile(const QString& path) override;
    bool KeyAt(int32_t index, QString* key) const override;
    QString ValueAt(int32_t index) const override;
    QString ExecuteXml(const QString& xml) override;
    void AddItem(const IAutomationParameter& parameter) override;
    void GetItem(const QString& key, IAutomationParameter& parameter) const override;
    void AddRange(const IAutomationParameterList& other) override;
    void SetRange(const IAutomationParameterList& other) override;
    void RemoveRange(const IAutomationParameterList& other) override;
    void RemoveRangeByKeys(const QStringList& keys) override;
    void GetRange(const QStringList& keys, IAutomationParameterList& into) const override;

private:
    // Runs `call` on the list while the scene lives; `neutral` otherwise.
    template <class Result, class Call>
    Result WhileAlive(Result neutral, Call&& call) const;
    template <class Call>
    void WhileAlive(Call&& call) const;

    std::shared_ptr<LivenessToken> m_scene;
    std::shared_ptr<IAutomationParameterList> m_list;
};

} // namespace orvia::automation
