#pragma once

// CCustomControlWnd: the control a plug-in shows in a window of its own: an
// instance of a plug-in class named by its ProgID (a class some loaded
// plug-in library registered), created through that library's class factory.
// SetOrvia hands the control a root object of its own (context: the host's
// name) through the control's optional method "SetOrvia".

#include "platform/dispatch/HResult.h"
#include "plugins/abi/OrviaPluginAbi.h"

#include <QString>

#include <memory>

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class CPluginHost;
class CPluginLibrary;
class CRootObjectBridge;

class CCustomControlWnd
{
public:
    explicit CCustomControlWnd(CPluginHost& host);
    ~CCustomControlWnd();
    CCustomControlWnd(const CCustomControlWnd&) = delete;
    CCustomControlWnd& operator=(const CCustomControlWnd&) = delete;

    // Creates the control of `progId`; false when no loaded library offers it.
    bool CreateFromProgID(const QString& progId, const QString& name);
    HRESULT SetOrvia();

    const QString& GetName() const { return m_name; }
    const QString& GetClassId() const { return m_classId; }
    OrviaObject* Control() const { return m_control; }
    // A new automation object over the control (null without one): it
    // answers the functions of the control's class description and stops
    // reaching the control once this window lets it go.
    CDispatchObject* MakeProxy() const;

private:
    CPluginHost& m_host;
    QString m_classId;
    QString m_name;
    std::shared_ptr<CPluginLibrary> m_library;
    OrviaObject* m_control = nullptr;
    // The control for the automation objects made over it: they hold it
    // weakly, so that they fail instead of calling it once it is released.
    std::shared_ptr<OrviaObject> m_shared;
    CDispatchObject* m_root = nullptr;
    std::unique_ptr<CRootObjectBridge> m_rootBridge;
};

} // namespace orvia::plugins
