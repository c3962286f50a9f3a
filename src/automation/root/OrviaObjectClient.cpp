// The root object's members for a controlling client and its scripts: how
// far start-up has come, the server's process, the version object, error
// values as numbers, a plug-in's own log lines and the settings under the
// application's key.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/OrviaVersion.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <QRegularExpression>

#include <unistd.h>

namespace orvia::automation {

namespace {

constexpr int32_t kStartUpMainFrame = 1;
constexpr int32_t kStartUpCanvasView = 3;

} // namespace

bool RegistryKeyStaysInside(const QString& key)
{
    if (key.startsWith(QLatin1Char('\\')) || key.startsWith(QLatin1Char('/'))
        || key.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive) || key.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = key.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (const QString& part : parts) {
        if (part.trimmed() == QLatin1String(".."))
            return false;
    }
    return true;
}

int32_t COrviaObject::StartUpStatus()
{
    return RunMember(this, "COrviaObject::StartUpStatus", EntryLine("COrviaObject::StartUpStatus", this), [this] {
        const IRootObjectHost* host = RootObjectHost();
        const bool mainFrame = host && host->MainFrameExists();
        const bool canvas = mainFrame && host->HasActiveCanvasView();
        const int32_t status = canvas ? kStartUpCanvasView : (mainFrame ? kStartUpMainFrame : 0);
        CLogger& logger = CLogger::Instance();
        if (logger.IsEnabled())
            logger.Log(canvas ? 1 : 7, "Plugin", "StartUpStatus called by %s, returning %x (Main=0x%x, Canvas=0x%x)",
                       m_context.toUtf8().constData(), status, mainFrame ? 1 : 0, canvas ? 1 : 0);
        return status;
    });
}

int32_t COrviaObject::ServerProcess()
{
    return RunMember(this, "COrviaObject::ServerProcess", EntryLine("COrviaObject::ServerProcess", this),
                     [] { return static_cast<int32_t>(::getpid()); });
}

CDispatchObject* COrviaObject::Version()
{
    return RunMember(this, "COrviaObject::GetVersion",
                     EntryLine("COrviaObject::GetVersion", this, QStringLiteral(".ctx=") + m_context),
                     []() -> CDispatchObject* { return new COrviaVersion; });
}

int32_t COrviaObject::TranslateError(const Variant& value)
{
    return RunMember(this, "COrviaObject::TranslateError", EntryLine("COrviaObject::TranslateError", this), [&] {
        Variant plain;
        if (Failed(value.CopyDeref(&plain)))
            return 0;
        if (plain.Type() == VT_ERROR)
            return static_cast<int32_t>(plain.Error());
        int32_t number = 0;
        return Failed(plain.ChangeTypeToI4(&number)) ? 0 : number;
    });
}

bool COrviaObject::LogMessage(const QByteArray& message, int32_t level)
{
    QByteArray channel = m_context.toLocal8Bit();
    channel.replace(":", "");
    if (channel.isEmpty())
        channel = "Plugin";
    return LogCaseMessage(level, channel, message);
}

Variant COrviaObject::GetRegistry(const QString& key, const QString& valueName, const Variant& defaultValue)
{
    return RunMember(this, "COrviaObject::GetRegistry",
                     EntryLine("COrviaObject::GetRegistry", this,
                               QStringLiteral(",key=\"") + key + QStringLiteral("\",value=\"") + valueName
                                   + QStringLiteral("\"")),
                     [&] {
                         Variant plain;
                         defaultValue.CopyDeref(&plain);
                         const bool integer = plain.Type() == VT_I2 || plain.Type() == VT_I4;
                         const bool inside = RegistryKeyStaysInside(key);
                         const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
                         if (integer) {
                             const int32_t fallback = static_cast<int32_t>(plain.Int64());
                             return Variant::FromI4(inside ? store.GetProfileInt(key, valueName, fallback) : fallback);
                         }
                         QString fallback;
                         plain.ChangeTypeToString(&fallback);
                         return Variant::FromString(inside ? store.GetProfileString(key, valueName, fallback) : fallback);
                     });
}

void COrviaObject::SetRegistry(const QString& key, const QString& valueName, const Variant& value)
{
    RunMember(this, "COrviaObject::SetRegistry",
              EntryLine("COrviaObject::SetRegistry", this,
                        QStringLiteral(",key=\"") + key + QStringLiteral("\",value=\"") + valueName
                            + QStringLiteral("\"")),
              [&] {
                  if (!RegistryKeyStaysInside(key)) {
                      CLogger::Instance().Log(7, "Plugin", "SetRegistry refused the key \"%s\": it leaves the application's key",
                                              key.toUtf8().constData());
                      return;
                  }
                  Variant plain;
                  value.CopyDeref(&plain);
                  CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
                  if (plain.Type() == VT_I2 || plain.Type() == VT_I4) {
                      store.WriteProfileInt(key, valueName, static_cast<int32_t>(plain.Int64()));
                      return;
                  }
                  QString text;
                  plain.ChangeTypeToString(&text);
                  store.WriteProfileString(key, valueName, text);
              });
}

} // namespace orvia::automation
