#pragma once

// CParameterListProxy: a parameter list of the data-provider library as a
// script reaches it: its parameters by key and by position, set operations
// with other lists, its XML form and files. It holds the list, which may be
// shared (the application's list, a scene's). Lists and parameters given as
// arguments count only when they are proxies of these kinds; any other
// object is ignored.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <memory>

namespace orvia::automation {

class IAutomationParameterList;

class CParameterListProxy : public CDispatchObject
{
public:
    explicit CParameterListProxy(std::shared_ptr<IAutomationParameterList> list) : m_list(std::move(list)) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CParameterListProxy"; }

    // -1 when the list does not tell.
    int32_t Count();
    bool AddParameter(const QString& key, const Variant& value);
    // True: the list's answer is not examined.
    bool DeleteParameter(const QString& key);
    bool Exists(const QString& key);
    Variant GetParameter(const QString& key);
    bool SetParameter(const QString& key, const Variant& value);
    QString ToXML();
    bool FromXML(const QString& xml);
    bool SaveToXMLFile(const QString& path);
    bool LoadFromXMLFile(const QString& path);
    QString KeyAt(int32_t index);
    Variant ValueAt(int32_t index);
    void AddRange(CDispatchObject* other);
    // A new list of the named parameters (a text or an array of texts);
    // null for no names.
    CDispatchObject* GetRange(const Variant& names);
    // Removes the parameters of another list, or the named ones.
    void RemoveRange(const Variant& listOrNames);
    void SetRange(CDispatchObject* other);
    Variant ExecuteXML(const Variant& xml);
    // A parameter, or every parameter of a list.
    void Add(CDispatchObject* item);
    // A new parameter object for a name or a 16- or 32-bit position; null
    // for a name the list lacks, a position past its end or anything else.
    CDispatchObject* Item(const Variant& index);

    const std::shared_ptr<IAutomationParameterList>& List() const { return m_list; }

protected:
    ~CParameterListProxy() override = default;

private:
    // The list behind a parameter-list proxy; null for any other object.
    static IAutomationParameterList* ListOf(CDispatchObject* object);
    CDispatchObject* ItemOfKey(const QString& key);

    std::shared_ptr<IAutomationParameterList> m_list;
};

} // namespace orvia::automation
