#pragma once

// CPluginProxy: one loaded plug-in as a script or client reaches it: its
// identity, its methods called by name and its texture source. It keeps a
// pointer to the plug-in (not owned): plug-ins stay loaded until shutdown.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

namespace orvia::automation {

class IAutomationPlugin;

class CPluginProxy : public CDispatchObject
{
public:
    explicit CPluginProxy(IAutomationPlugin* plugin) : m_plugin(plugin) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CPluginProxy"; }

    // The plug-in's method called with one argument (by-reference values
    // followed); nothing when it has no such method.
    void Execute(const QString& method, const Variant& argument);
    // The object a method returns: plug-in libraries only lend objects for
    // the length of a call, so none can be handed on and the result is null.
    CDispatchObject* GetObject(const QString& method);
    // The plug-in's own automation object (its instance), null without one.
    CDispatchObject* PluginControl();
    // The plug-in's texture source: made once (false the second time), an
    // input's texture names, one property (false without a source).
    bool CreateTextureSource(const QString& name, const Variant& parameters);
    void InputTextureNames(const QString& input, const Variant& names);
    bool SetTextureSourceProperty(const QString& property, const Variant& value);
    QString Title();
    QString ProgID();
    QString Vendor();
    QString Filename();

protected:
    ~CPluginProxy() override = default;

private:
    IAutomationPlugin* m_plugin;
};

} // namespace orvia::automation
