// The root object's named properties (the playlists' theme among them), the
// text switches, logging, the remote-control switches and the touch trigger.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/PlaylistTheme.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/dispatch/DispatchException.h"
#include "core/preferences/Preferences.h"
#include "document/message/LastMessageRead.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/WordManager.h"
#include "text/engine2d/elements/MyCharObj.h"

namespace orvia::automation {

namespace {

constexpr const char* kModalSuppressor = "DELFO.ModalSuppressor";
constexpr const char* kFlexibleTemplates = "VL.FlexibleTemplates";
constexpr const char* kMessageCounterText = "Themes.MsgCounter.Text";
constexpr const char* kPlaylistFontName = "Themes.Playlist.Font.Name";
constexpr const char* kPlaylistFontSize = "Themes.Playlist.Font.Size";
const QString kRemoteKey = QStringLiteral("VLemulation");
const QString kEmbeddedCommandsValue = QStringLiteral("Support Embedded Commands");
constexpr int32_t kDefaultVlOrder = 1;

bool NameIs(const QByteArray& name, const char* wanted)
{
    return name.compare(QByteArray(wanted), Qt::CaseInsensitive) == 0;
}

QString Quoted(const QByteArray& text)
{
    return QStringLiteral("\"") + QString::fromLocal8Bit(text) + QStringLiteral("\"");
}

int32_t IntegerOr0(const Variant& value)
{
    int32_t number = 0;
    return Succeeded(value.ChangeTypeToI4(&number)) ? number : 0;
}

QString TextOrEmpty(const Variant& value)
{
    QString text;
    return Succeeded(value.ChangeTypeToString(&text)) ? text : QString();
}

// The playlist theme's names: true when `name` is one of them (set on the
// playlists' theme, when there is one).
bool SetPlaylistTheme(const QByteArray& name, const Variant& value)
{
    static const struct
    {
        const char* name;
        PlaylistLineState state;
    } kColours[] = {
        {"Themes.Playlist.Clear", PlaylistLineState::Clear},     {"Themes.Playlist.Preroll", PlaylistLineState::Preroll},
        {"Themes.Playlist.Cue", PlaylistLineState::Cue},         {"Themes.Playlist.Preview", PlaylistLineState::Preview},
        {"Themes.Playlist.Air", PlaylistLineState::Air},
    };
    IPlaylistTheme* theme = PlaylistTheme();
    for (const auto& colour : kColours) {
        if (NameIs(name, colour.name)) {
            if (theme)
                theme->SetColour(colour.state, IntegerOr0(value));
            return true;
        }
    }
    if (NameIs(name, kPlaylistFontName)) {
        if (theme)
            theme->SetFontName(TextOrEmpty(value));
        return true;
    }
    if (NameIs(name, kPlaylistFontSize)) {
        if (theme)
            theme->SetFontSize(IntegerOr0(value));
        return true;
    }
    return false;
}

void StorePreference(PrefInt slot, int32_t value)
{
    IRootObjectHost* host = RootObjectHost();
    if (CPreferences* preferences = host ? host->MainWindowPreferences() : nullptr)
        preferences->Set(slot, value);
}

} // namespace

Variant COrviaObject::GetProperty(const QByteArray& name)
{
    return RunMember(this, "COrviaObject::GetProperty",
                     EntryLine("COrviaObject::GetProperty", this, QStringLiteral(",property=") + Quoted(name)),
                     [&]() -> Variant {
                         IRootObjectHost* host = RootObjectHost();
                         if (NameIs(name, kModalSuppressor))
                             return Variant::FromI4(host && host->IsModalSuppressorOn() ? 1 : 0);
                         if (NameIs(name, kFlexibleTemplates))
                             return Variant::FromI4(host && host->FlexibleTemplates() ? 1 : 0);
                         return Variant();
                     });
}

void COrviaObject::SetProperty(const QByteArray& name, const Variant& value)
{
    const QString valueText = QString::fromStdString(VariantToLogString(value));
    RunMember(this, "COrviaObject::SetProperty",
              EntryLine("COrviaObject::SetProperty", this,
                        QStringLiteral(",zPropName=") + Quoted(name) + QStringLiteral(",value=\"") + valueText
                            + QStringLiteral("\"")),
              [&] {
                  if (name.isEmpty() || SetPlaylistTheme(name, value))
                      return;
                  IRootObjectHost* host = RootObjectHost();
                  if (!host)
                      return;
                  if (NameIs(name, kModalSuppressor))
                      host->EnableModalSuppressor(IntegerOr0(value) != 0);
                  else if (NameIs(name, kFlexibleTemplates))
                      host->SetFlexibleTemplates(IntegerOr0(value) != 0);
                  else if (NameIs(name, kMessageCounterText))
                      host->SetMessageCounterTextColour(IntegerOr0(value));
              });
}

bool COrviaObject::GetUnicodeOnly()
{
    return RunMember(this, "COrviaObject::GetUnicodeOnly", EntryLine("COrviaObject::GetUnicodeOnly", this),
                     [] { return CMyCharObj::M_bUnicodeOnly.load() != 0; });
}

void COrviaObject::SetUnicodeOnly(int32_t value)
{
    RunMember(this, "COrviaObject::SetUnicodeOnly",
              EntryLine("COrviaObject::SetUnicodeOnly", this, QString::asprintf(",bUnicodeOnly=%u", value)), [&] {
                  CMyCharObj::M_bUnicodeOnly.store(value);
                  StorePreference(PrefInt::UnicodeOnly, value);
              });
}

bool COrviaObject::GetComplexScripting()
{
    return RunMember(this, "COrviaObject::GetComplexScripting",
                     EntryLine("COrviaObject::GetComplexScripting", this), [] { return CWordManager::Enabled(); });
}

void COrviaObject::SetComplexScripting(int32_t value)
{
    RunMember(this, "COrviaObject::SetComplexScripting",
              EntryLine("COrviaObject::SetComplexScripting", this, QString::asprintf(",bComplexScripting=%u", value)),
              [&] {
                  CWordManager::Enabled(value != 0);
                  StorePreference(PrefInt::ComplexScripting, value);
              });
}

bool COrviaObject::GetDigitSubstitution()
{
    return RunMember(this, "COrviaObject::GetDigitSubstitute", EntryLine("COrviaObject::GetDigitSubstitute", this),
                     [] { return CWordManager::DigitSubstitute(); });
}

void COrviaObject::SetDigitSubstitution(int32_t value)
{
    RunMember(this, "COrviaObject::SetDigitSubstitute",
              EntryLine("COrviaObject::SetDigitSubstitute", this, QString::asprintf(",bDigitSubstitute=%u", value)),
              [&] {
                  CWordManager::DigitSubstitute(value != 0);
                  StorePreference(PrefInt::DigitSubstitution, value);
                  if (value != 0) {
                      CWordManager::Enabled(true);
                      StorePreference(PrefInt::ComplexScripting, 1);
                  }
              });
}

bool COrviaObject::GetRTLMode()
{
    return RunMember(this, "COrviaObject::GetRTLMode", EntryLine("COrviaObject::GetRTLMode", this),
                     [] { return CPelmar2dCGWnd::M_bRightToLeft.load(); });
}

void COrviaObject::SetRTLMode(int32_t value)
{
    RunMember(this, "COrviaObject::SetRTLMode",
              EntryLine("COrviaObject::SetRTLMode", this, QString::asprintf(",bRTLMode=%u", value)), [&] {
                  CPelmar2dCGWnd::M_bRightToLeft.store(value != 0);
                  if (value != 0)
                      CWordManager::Enabled(true);
              });
}

bool COrviaObject::GetLoggingMode()
{
    return RunMember(this, "COrviaObject::GetLoggingMode", EntryLine("COrviaObject::GetLoggingMode", this),
                     [] { return CLogger::Instance().IsEnabled(); });
}

void COrviaObject::SetLoggingMode(bool on)
{
    RunMember(this, "COrviaObject::SetLoggingMode",
              EntryLine("COrviaObject::SetLoggingMode", this, QString::asprintf(",bLoggingMode=%u", on ? 1u : 0u)),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (host && on != CLogger::Instance().IsEnabled())
                      host->ToggleLogging();
              });
}

QString COrviaObject::LogFile(const Variant& options)
{
    const QString optionsText = QString::fromStdString(VariantToLogString(options));
    return RunMember(this, "COrviaObject::LogFile",
                     EntryLine("COrviaObject::LogFile", this,
                               QStringLiteral(",vtOptions=\"") + optionsText + QStringLiteral("\"")),
                     [&]() -> QString {
                         bool open = false;
                         if (options.Type() != VT_EMPTY && options.Type() != VT_ERROR) {
                             VARIANT_BOOL flag = VARIANT_FALSE;
                             const HRESULT hr = options.ChangeTypeToBool(&flag);
                             if (Failed(hr))
                                 throw CDispatchException(hr, QString());
                             open = flag != 0;
                         }
                         if (!GetLoggingMode())
                             return QString();
                         std::string path;
                         if (!CLogger::Instance().GetLogFile(&path, open) && path.empty())
                             return QString();
                         return QString::fromStdString(path);
                     });
}

bool COrviaObject::LogCaseMessage(int32_t level, const QByteArray& channel, const QByteArray& message)
{
    // No guard and no entry line: the line logged is the client's own, as
    // literal text, never a format.
    return RunInMethodFrame(MethodFrame{"COrviaObject::LogCaseMessage", QString(), &MacroIsExecuting}, [&] {
        return CLogger::Instance().LogToChannel(message.toStdString(), channel.toStdString(), level);
    });
}

bool COrviaObject::GetSupportEmbeddedCommands()
{
    return RunMember(this, "COrviaObject::GetSupportEmbeddedCommands",
                     EntryLine("COrviaObject::GetSupportEmbeddedCommands", this), [] {
                         IRootObjectHost* host = RootObjectHost();
                         return host && host->EmbeddedCommands();
                     });
}

void COrviaObject::SetSupportEmbeddedCommands(int32_t value)
{
    RunMember(this, "COrviaObject::SetSupportEmbeddedCommands",
              EntryLine("COrviaObject::SetSupportEmbeddedCommands", this, QString::asprintf(",bSet=%u", value)), [&] {
                  orvia::ServiceOrDefault<CRegistryStore>().SetDword(kRemoteKey, kEmbeddedCommandsValue, static_cast<uint32_t>(value));
                  if (IRootObjectHost* host = RootObjectHost())
                      host->SetEmbeddedCommands(value != 0);
              });
}

int32_t COrviaObject::GetVLOrderScheme()
{
    return RunMember(this, "COrviaObject::GetVLOrderScheme", EntryLine("COrviaObject::GetVLOrderScheme", this), [] {
        IRootObjectHost* host = RootObjectHost();
        const CPreferences* preferences = host ? host->MainWindowPreferences() : nullptr;
        return preferences ? preferences->VlOrder() : kDefaultVlOrder;
    });
}

void COrviaObject::SetVLOrderScheme(int32_t scheme)
{
    RunMember(this, "COrviaObject::SetVLOrderScheme",
              EntryLine("COrviaObject::SetVLOrderScheme", this, QString::asprintf(",iScheme=%d", scheme)), [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (CPreferences* preferences = host ? host->MainWindowPreferences() : nullptr)
                      preferences->SetVlOrder(scheme);
              });
}

void COrviaObject::SetTouchMode(bool liftOff)
{
    RunMember(this, "COrviaObject::SetTouchMode",
              EntryLine("COrviaObject::SetTouchMode", this,
                        QStringLiteral(", bLiftOff:") + (liftOff ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))),
              [&] {
                  if (IRootObjectHost* host = RootObjectHost())
                      host->SetTouchLiftoff(liftOff);
              });
}

Variant COrviaObject::GetLastCGRead()
{
    return RunMember(this, "COrviaObject::GetLastCGRead", EntryLine("COrviaObject::GetLastCGRead", this), [] {
        const CLastMessageRead* last = Service<CLastMessageRead>();
        return last ? last->Get() : Variant();
    });
}

} // namespace orvia::automation
