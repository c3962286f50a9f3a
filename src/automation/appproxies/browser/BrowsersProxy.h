#pragma once

// CBrowsersProxy: the root object's Browsers: the user's browser data
// sources, listed once when the object is made.

#include "platform/dispatch/DispatchObject.h"

#include <QStringList>

namespace orvia::automation {

class CBrowsersProxy : public CDispatchObject
{
public:
    CBrowsersProxy();

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBrowsersProxy"; }

    int32_t Count();
    // The name at `index` (from 0); empty outside the list.
    QString DataSource(int32_t index);
    // A browser object for any name (a wrong one gives empty lists later).
    CDispatchObject* Browser(const QString& dataSource);

private:
    QStringList m_dataSources;
};

} // namespace orvia::automation
