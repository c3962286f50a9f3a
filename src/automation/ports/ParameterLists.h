#pragma once

// IParameterLibrary: the data-provider library's named parameters (key and
// value pairs that drive data-driven objects and templates) as automation
// hands them to scripts: the application's own list, new empty lists and
// new parameters. Lists and parameters are shared: every proxy over one
// holds it, and it lives while any holder does. The library is installed as
// a service when it is loaded; without one the root object's parameter
// members answer null.
//
// Every call comes on the thread that makes the automation call.
//
// Implemented by: orvia::CParameterLibrary, CAutomationParameterList and
// CAutomationParameter (app), over the data provider's tables

#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orvia {
class IParameterList;
}

namespace orvia::automation {

class IAutomationParameter
{
public:
    virtual ~IAutomationParameter() = default;
    virtual QString Name() const = 0;
    // False when the library refused the text.
    virtual bool SetName(const QString& name) = 0;
    virtual QString Value() const = 0;
    virtual bool SetValue(const QString& value) = 0;
};

class IAutomationParameterList
{
public:
    virtual ~IAutomationParameterList() = default;
    // The number of parameters; -1 when the list does not tell.
    virtual int32_t Count() const = 0;
    // False when the list refused the parameter.
    virtual bool AddParameter(const QString& key, const QString& value) = 0;
    virtual void DeleteParameter(const QString& key) = 0;
    virtual bool Exists(const QString& key) const = 0;
    // The value of `key` (what the list gives for a key it lacks).
    virtual QString GetParameter(const QString& key) const = 0;
    virtual bool SetParameter(const QString& key, const QString& value) = 0;
    // The list as the library's XML text, and the list read from one (false,
    // for a text the library cannot read).
    virtual QString ToXml() const = 0;
    virtual bool FromXml(const QString& xml) = 0;
    virtual bool SaveToXmlFile(const QString& path) const = 0;
    virtual bool LoadFromXmlFile(const QString& path) = 0;
    // The key at `index` counted from 0; false when there is none.
    virtual bool KeyAt(int32_t index, QString* key) const = 0;
    virtual QString ValueAt(int32_t index) const = 0;
    // The library's answer to an XML request.
    virtual QString ExecuteXml(const QString& xml) = 0;
    virtual void AddItem(const IAutomationParameter& parameter) = 0;
    // `parameter` filled with the name and value of `key`.
    virtual void GetItem(const QString& key, IAutomationParameter& parameter) const = 0;
    virtual void AddRange(const IAutomationParameterList& other) = 0;
    virtual void SetRange(const IAutomationParameterList& other) = 0;
    virtual void RemoveRange(const IAutomationParameterList& other) = 0;
    virtual void RemoveRangeByKeys(const QStringList& keys) = 0;
    // `into` filled with the parameters of `keys` this list holds.
    virtual void GetRange(const QStringList& keys, IAutomationParameterList& into) const = 0;
};

class IParameterLibrary
{
public:
    virtual ~IParameterLibrary() = default;
    // The application's list (made at start-up from the application's
    // parameters file); null when there is none.
    virtual std::shared_ptr<IAutomationParameterList> ApplicationList() = 0;
    // A new, empty list and a new parameter; null when the library cannot make one.
    virtual std::shared_ptr<IAutomationParameterList> CreateList() = 0;
    virtual std::shared_ptr<IAutomationParameter> CreateParameter() = 0;
    // A scene's own message parameters as a script's list. The answer does
    // not own `list`: the caller reaches it only while its scene lives.
    // Null for a list the library did not make.
    virtual std::shared_ptr<IAutomationParameterList> SceneList(IParameterList& list) = 0;
};

inline IParameterLibrary* ParameterLibrary()
{
    return Service<IParameterLibrary>();
}

} // namespace orvia::automation
