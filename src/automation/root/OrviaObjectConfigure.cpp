// The root object's Config menu and input-language members: a command of
// the main window's Config menu run by its text or position, and an input
// language change passed on to the main window.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

constexpr int32_t kConfigurePointer = static_cast<int32_t>(0x80004003u);
constexpr int32_t kConfigureInvalidArgument = static_cast<int32_t>(0x80070057u);

void ConfigureLog(const QString& text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Plugin", "%s", text.toUtf8().constData());
}

} // namespace

int32_t COrviaObject::ConfigureMenu(const Variant& item)
{
    // No method frame: the member answers error codes of its own.
    IRootObjectHost* host = RootObjectHost();
    std::vector<IRootObjectHost::ConfigMenuItem> items;
    if (!host || !host->ConfigMenuItems(&items))
        return kConfigurePointer;
    Variant value;
    item.CopyDeref(&value);
    if (value.Type() == VT_BSTR) {
        const QString wanted = value.String();
        for (const IRootObjectHost::ConfigMenuItem& entry : items) {
            QString text = entry.text;
            text.remove(QLatin1Char('&'));
            if (text == wanted)
                return entry.command == 0 ? kConfigureInvalidArgument : host->RunConfigureCommand(entry.command);
        }
        return kConfigureInvalidArgument;
    }
    if (value.Type() == VT_I2 || value.Type() == VT_I4) {
        const int64_t position = value.Int64();
        if (position < 0 || position >= static_cast<int64_t>(items.size()) || items[position].command == 0)
            return kConfigureInvalidArgument;
        return host->RunConfigureCommand(items[position].command);
    }
    return kConfigureInvalidArgument;
}

int32_t COrviaObject::InputLangChange(int32_t charSet, int32_t localeId)
{
    return RunMember(this, "COrviaObject::InputLangChange",
                     EntryLine("COrviaObject::InputLangChange", this, QString::asprintf(",charSet=%d,iLocaleID=%X", charSet, localeId)),
                     [&] {
                         IRootObjectHost* host = RootObjectHost();
                         if (!host)
                             return 0;
                         QString country;
                         QString language;
                         host->InputLocaleNames(localeId, &country, &language);
                         ConfigureLog(QStringLiteral("Orvia.InputLangChange called (%1, %2) => %3 (%4)")
                                          .arg(charSet)
                                          .arg(QString::number(static_cast<uint32_t>(localeId), 16).toUpper(),
                                               country.left(99), language.left(99)));
                         if (host->ActivateInputLocale(localeId) && host->OfferInputLanguageChange(charSet, localeId)) {
                             ConfigureLog(QStringLiteral("Orvia.InputLangChange Processed By Main Window"));
                             return 1;
                         }
                         ConfigureLog(QStringLiteral("Orvia.InputLangChange Not Processed By Main Window"));
                         return 0;
                     });
}

} // namespace orvia::automation
