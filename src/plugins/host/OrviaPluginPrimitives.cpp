// A plug-in's own object kinds: the external object that takes the calls of
// a proxy-based primitive, made by the plug-in's "CustomPrimitive".

#include "plugins/host/OrviaPlugin.h"

#include "plugins/clipdevice/PluginHardware.h"

#include "platform/dispatch/DispatchObject.h"
#include "platform/log/Logger.h"
#include "plugins/host/GivenObjects.h"
#include "plugins/host/PluginLog.h"
#include "plugins/host/PluginObjectProxy.h"

namespace orvia::plugins {

CDispatchObject* COrviaPlugin::CustomPrimitive(const QString& kind, CDispatchObject* root, CDispatchObject* access)
{
    // The root and access objects stay lent to the plug-in while the
    // external object lives.
    auto arguments = std::make_shared<PluginArguments>();
    arguments->Text(kind);
    arguments->Value(DispatchValue(root));
    arguments->Value(DispatchValue(access));
    Reply reply = ExecuteMethod(QStringLiteral("CustomPrimitive"), *arguments);
    if (reply.refused || reply.threw || reply.hr < 0 || !reply.given || !m_givenObjects) {
        CLogger::Instance().Log(3, kPluginChannel, "%s made no object of kind \"%s\"", m_title.toUtf8().constData(),
                                kind.toUtf8().constData());
        return nullptr;
    }
    CDispatchObject* external = m_givenObjects->Bridge(std::move(reply.given), reply.givenClass);
    if (auto* proxy = dynamic_cast<CPluginObjectProxy*>(external)) {
        proxy->KeepWhileAlive(std::move(arguments));
    }
    return external;
}

// The clip of an object of the plug-in's kind is the clip of the device
// the plug-in serves.
HRESULT COrviaPlugin::GetClipData(CClipData& clip)
{
    return m_clipDevice ? m_clipDevice->GetClipData(&clip) : E_NOTIMPL;
}

HRESULT COrviaPlugin::SetClipData(const CClipData& clip)
{
    return m_clipDevice ? m_clipDevice->SetClipData(&clip) : E_NOTIMPL;
}

} // namespace orvia::plugins
