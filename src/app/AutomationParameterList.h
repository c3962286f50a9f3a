#pragma once

// CAutomationParameterList: a data-provider parameter table as automation
// hands it to scripts (the proxies of the root object's GetParameterList,
// ParameterList and of a list's GetRange). Several lists may share one
// table (the application's). Adding a key the table holds is refused;
// setting one changes it, setting a new one adds it; AddRange adds the keys
// it lacks, SetRange sets every one; GetRange copies the held keys in the
// order asked. Files that cannot be read or written are logged on "KOVA".

#include "automation/ports/ParameterLists.h"

#include <memory>

namespace orvia {

namespace data {
class CParameterTable;
}

class CAutomationParameterList : public automation::IAutomationParameterList
{
public:
    explicit CAutomationParameterList(std::shared_ptr<data::CParameterTable> table);
    ~CAutomationParameterList() override;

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
    void AddItem(const automation::IAutomationParameter& parameter) override;
    void GetItem(const QString& key, automation::IAutomationParameter& parameter) const override;
    void AddRange(const automation::IAutomationParameterList& other) override;
    void SetRange(const automation::IAutomationParameterList& other) override;
    void RemoveRange(const automation::IAutomationParameterList& other) override;
    void RemoveRangeByKeys(const QStringList& keys) override;
    void GetRange(const QStringList& keys, automation::IAutomationParameterList& into) const override;

private:
    std::shared_ptr<data::CParameterTable> m_table;
};

} // namespace orvia
