// The root object's status text, its reads of stored messages into the
// current frame buffer, the read of a legacy message into the canvas, and
// the last message read.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/services/ServiceSlot.h"
#include "document/message/LastMessageRead.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <cstdint>

namespace orvia::automation {

namespace {

constexpr int64_t kHighestMessageNumber = 99999999;
// The clear code that empties the canvas for a new message (every node and
// the message's name).
constexpr int32_t kClearForNewMessage = 28;

// The number the C library's text-to-integer conversion reads: leading
// blanks, an optional sign, digits up to the first other character; 0 when
// there are none. Numbers too long for a message number come out above the
// highest one.
int64_t LeadingNumber(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        if (value <= kHighestMessageNumber)
            value = value * 10 + (text[at].unicode() - u'0');
    }
    return negative ? -value : value;
}

int32_t MessageNumberOf(int64_t number)
{
    return number < 0 || number > kHighestMessageNumber ? 0 : static_cast<int32_t>(number);
}

Variant Dereferenced(const Variant& value)
{
    Variant target;
    const HRESULT hr = value.CopyDeref(&target);
    if (Failed(hr))
        throw CDispatchException(hr, QString());
    return target;
}

bool OptionFlag(const Variant& options)
{
    if (options.Type() == VT_EMPTY || options.Type() == VT_ERROR)
        return false;
    VARIANT_BOOL flag = VARIANT_FALSE;
    const HRESULT hr = options.ChangeTypeToBool(&flag);
    if (Failed(hr))
        throw CDispatchException(hr, QString());
    return flag != 0;
}

QString LogText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

// The text that `value` holds, followed through by-reference variants;
// empty for any other value (and for a chain that leads nowhere).
QString HeldTextOrEmpty(const Variant& value)
{
    Variant target;
    if (Failed(value.CopyDeref(&target)) || target.Type() != VT_BSTR)
        return {};
    return target.String();
}

} // namespace

void COrviaObject::SetStatus(const QString& text)
{
    RunMember(this, "COrviaObject::SetStatus", EntryLine("COrviaObject::SetStatus", this), [&] {
        if (IRootObjectHost* host = RootObjectHost())
            host->SetStatusText(text);
    });
}

void COrviaObject::Read(const Variant& messageArgument, const Variant& optionsArgument)
{
    RunMember(this, "COrviaObject::Read",
              EntryLine("COrviaObject::Read", this,
                        QStringLiteral(",varMsg=\"") + LogText(messageArgument) + QStringLiteral("\",varOptions=\"")
                            + LogText(optionsArgument) + QStringLiteral("\"")),
              [&] {
                  const Variant message = Dereferenced(messageArgument);
                  const Variant options = Dereferenced(optionsArgument);
                  IRootObjectHost* host = RootObjectHost();
                  if (!host || !host->HasCanvasDocument())
                      return;
                  switch (message.Type()) {
                  case VT_EMPTY:
                  case VT_ERROR:
                      break;
                  case VT_I2:
                  case VT_I4:
                      host->SetMessageNumber(MessageNumberOf(message.Int64()));
                      break;
                  case VT_BSTR:
                      if (host->IsAlphanumericMessaging())
                          host->SetMessageDescription(message.String());
                      else
                          host->SetMessageNumber(MessageNumberOf(LeadingNumber(message.String())));
                      break;
                  default: {
                      int32_t number = 0;
                      const HRESULT hr = message.ChangeTypeToI4(&number);
                      if (Failed(hr))
                          throw CDispatchException(hr, QString());
                      host->SetMessageNumber(MessageNumberOf(number));
                      break;
                  }
                  }
                  host->ReadCurrentMessage(OptionFlag(options));
              });
}

bool COrviaObject::ReadVaranox(const QString& message, const Variant& fontFolder)
{
    return RunMember(this, "COrviaObject::ReadVaranox",
                     EntryLine("COrviaObject::ReadVaranox", this,
                               QStringLiteral(",bstrMessage=\"") + message + QStringLiteral("\",optionalFontDir=\"")
                                   + LogText(fontFolder) + QStringLiteral("\"")),
                     [&] {
                         CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
                         IActiveCanvasView* view = canvases ? canvases->View() : nullptr;
                         if (!view)
                             return false;
                         // Without a translator nothing could be read: the
                         // operator's canvas stays as it is and the caller
                         // hears of the failure.
                         ILegacyMessageTranslator* translator = Service<ILegacyMessageTranslator>();
                         if (!translator) {
                             CLogger::Instance().Log(1, "Plugin",
                                                     "ReadVaranox: no legacy message translator is installed");
                             return false;
                         }
                         const QString folder = HeldTextOrEmpty(fontFolder);
                         if (IRootObjectHost* host = RootObjectHost())
                             host->ClearActiveCanvas(kClearForNewMessage);
                         translator->ReadMessage(*view, message, folder);
                         return true;
                     });
}

void COrviaObject::ReadNext()
{
    RunMember(this, "COrviaObject::ReadNext", EntryLine("COrviaObject::ReadNext", this), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->ReadNextMessage(false);
    });
}

void COrviaObject::ReadPrev()
{
    RunMember(this, "COrviaObject::ReadPrev", EntryLine("COrviaObject::ReadPrev", this), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->ReadNextMessage(true);
    });
}

void COrviaObject::SetLastCGRead(const Variant& argument)
{
    RunMember(this, "COrviaObject::SetLastCGRead",
              EntryLine("COrviaObject::SetLastCGRead", this,
                        QStringLiteral(",lastCGRead=\"") + LogText(argument) + QStringLiteral("\"")),
              [&] {
                  const Variant value = Dereferenced(argument);
                  if (CLastMessageRead* last = Service<CLastMessageRead>())
                      last->Set(value);
                  IRootObjectHost* host = RootObjectHost();
                  if (!host || !host->HasCanvasDocument())
                      return;
                  QString name;
                  const HRESULT hr = value.ChangeTypeToString(&name);
                  if (Failed(hr))
                      throw CDispatchException(hr, QString());
                  host->NameCanvas(name);
              });
}

} // namespace orvia::automation
