// The root object's message members: the message number shown, the message
// folder, the type of a stored message, the message GUID, and the canvas as
// a message data block that a client keeps and gives back.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/MessageHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/MessageDataArray.h"
#include "automation/root/MessageDataBlock.h"
#include "automation/root/MessageFileType.h"
#include "platform/dispatch/DispatchException.h"
#include "document/ports/MessageNumberBar.h"
#include "platform/log/Logger.h"
#include "platform/registry/SaveFileCommit.h"
#include "scene/ports/PluginEvents.h"

#include <QFile>
#include <QFileInfo>

namespace orvia::automation {

namespace {

constexpr int64_t kLastMessageNumber = 99999999;
const QString kStoredMessageExtension = QStringLiteral(".orv");
const QString kMessagesKind = QStringLiteral("MESSAGES");
constexpr int32_t kMessageInfoLevel = 1;
constexpr int32_t kMessageNoticeLevel = 3;
constexpr const char* kMessageLogChannel = "KOVA";

QString MessageArgText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

IMessageHost* MessageDocumentHost()
{
    IMessageHost* host = MessageHost();
    return host && host->HasCanvasDocument() ? host : nullptr;
}

// The canvas's cached message data, stored afresh when absent or asked for.
const QByteArray* CachedMessageData(IMessageHost& host, bool refresh)
{
    std::optional<QByteArray>* cache = host.MessageDataCache();
    if (!cache)
        return nullptr;
    if (!cache->has_value() || refresh) {
        cache->reset();
        QByteArray stored;
        if (!host.StoreMessageData(&stored))
            return nullptr;
        *cache = std::move(stored);
    }
    return &cache->value();
}

// The events SetMessageData fires around a load of message data.
constexpr int32_t kMessageDataRead = 0;
constexpr int32_t kMessageDataLoading = 3;
constexpr int32_t kMessageDataLoaded = 4;
constexpr int32_t kMessageDataNotLoaded = 5;

// The number of the document's current frame buffer; 0 without one.
int32_t CurrentFrameBufferForEvents()
{
    IFrameBufferHost* host = FrameBufferHost();
    const int32_t current = host ? host->CurrentFrameBufferNumber() : -1;
    return current >= 0 && host->FindFrameBuffer(current) ? current : 0;
}

void FireMessageDataEvent(int32_t event, const Variant& frameBuffer)
{
    if (IPluginEvents* events = Service<IPluginEvents>())
        events->FireEventEx(event, frameBuffer);
}

// The GUID a SetMessageData call gives: a text by value, else none.
QString GivenGuid(const Variant& value)
{
    return value.Type() == VT_BSTR ? value.String() : QString();
}

// The root host while there is a main window and messages go by name.
IRootObjectHost* NamingHost()
{
    IRootObjectHost* host = RootObjectHost();
    return host && host->MainWindowPreferences() && host->IsAlphanumericMessaging() ? host : nullptr;
}

// The message bar's file name without its extension.
QString BarMessageName(const IMessageNumberBar& bar)
{
    return QFileInfo(bar.GetMessagePath()).completeBaseName();
}

// The bar moved by `step` files; the canvas's description names its file.
void StepMessageBar(int32_t step)
{
    IRootObjectHost* host = NamingHost();
    IMessageNumberBar* bar = Service<IMessageNumberBar>();
    if (!host || !bar)
        return;
    bar->NextFile(step);
    if (host->HasCanvasDocument())
        host->SetMessageDescription(BarMessageName(*bar));
}

} // namespace

bool COrviaObject::GetUseAlphanumericMessaging()
{
    return RunMember(this, "COrviaObject::GetAlphanumericMessaging",
                     EntryLine("COrviaObject::GetAlphanumericMessaging", this), [] {
                         IRootObjectHost* host = RootObjectHost();
                         return host && host->MainWindowPreferences() && host->IsAlphanumericMessaging();
                     });
}

Variant COrviaObject::GetAlphanumericMessage()
{
    return RunMember(this, "COrviaObject::GetAlphanumericMessage",
                     EntryLine("COrviaObject::GetAlphanumericMessage", this), [] {
                         const IMessageNumberBar* bar = Service<IMessageNumberBar>();
                         if (!NamingHost() || !bar)
                             return Variant();
                         return Variant::FromString(BarMessageName(*bar));
                     });
}

void COrviaObject::SetAlphanumericMessage(const Variant& value)
{
    RunMember(this, "COrviaObject::SetAlphanumericMessage",
              EntryLine("COrviaObject::SetAlphanumericMessage", this,
                        QStringLiteral(",nNewValue=\"") + MessageArgText(value) + QStringLiteral("\"")),
              [&] {
                  IRootObjectHost* host = NamingHost();
                  if (!host || !host->HasCanvasDocument())
                      return;
                  Variant plain;
                  const HRESULT hr = value.CopyDeref(&plain);
                  if (Failed(hr))
                      throw CDispatchException(hr, QString());
                  if (plain.Type() == VT_I2 || plain.Type() == VT_I4)
                      host->SetMessageNumber(static_cast<int32_t>(plain.Int64()));
                  else if (plain.Type() == VT_BSTR)
                      host->SetMessageDescription(plain.String());
              });
}

void COrviaObject::NextAlphanumericMessage()
{
    RunMember(this, "COrviaObject::NextAlphanumericMessage", EntryLine("COrviaObject::NextAlphanumericMessage", this),
              [] { StepMessageBar(1); });
}

void COrviaObject::PrevAlphanumericMessage()
{
    RunMember(this, "COrviaObject::PrevAlphanumericMessage", EntryLine("COrviaObject::PrevAlphanumericMessage", this),
              [] { StepMessageBar(-1); });
}

int32_t COrviaObject::GetMessage()
{
    return RunMember(this, "COrviaObject::GetMessage", EntryLine("COrviaObject::GetMessage", this), []() -> int32_t {
        IMessageHost* host = MessageHost();
        return host ? host->ShownMessageNumber() : 0;
    });
}

void COrviaObject::SetMessage(int32_t number)
{
    RunMember(this, "COrviaObject::SetMessage",
              EntryLine("COrviaObject::SetMessage", this, QString::asprintf(",nNewValue=%d", number)), [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (host && host->HasCanvasDocument())
                      host->SetMessageNumber(number < 0 || number > kLastMessageNumber ? 0 : number);
              });
}

Variant COrviaObject::GetMessagePath()
{
    return RunMember(this, "COrviaObject::GetMessagePath", EntryLine("COrviaObject::GetMessagePath", this), [] {
        IMessageHost* host = MessageHost();
        return Variant::FromString(host ? host->AssetDirectory(kMessagesKind) : QString());
    });
}

Variant COrviaObject::GetDefaultPath(const QString& kind)
{
    return RunMember(this, "COrviaObject::GetDefaultPath", EntryLine("COrviaObject::GetDefaultPath", this), [&] {
        IMessageHost* host = MessageHost();
        return Variant::FromString(host && !kind.isEmpty() ? host->AssetDirectory(kind.toUpper()) : QString());
    });
}

int32_t COrviaObject::MessageType(int32_t number)
{
    return RunMember(this, "COrviaObject::MessageType",
                     EntryLine("COrviaObject::MessageType", this, QString::asprintf(",iMsgNumber=%d", number)),
                     [&]() -> int32_t {
                         IMessageHost* host = MessageDocumentHost();
                         if (!host)
                             return CMessageFileType::kUnknownType;
                         return CMessageFileType::OfFile(host->MessageFilePath(number, kStoredMessageExtension));
                     });
}

QString COrviaObject::GetMessageGUID()
{
    return RunMember(this, "COrviaObject::GetMessageGUID", EntryLine("COrviaObject::GetMessageGUID", this), [] {
        IMessageHost* host = MessageDocumentHost();
        const QString guid = host ? host->MessageGUID() : QString();
        CLogger::Instance().Log(kMessageInfoLevel, kMessageLogChannel, "MessageGUID is %s", guid.toUtf8().constData());
        return guid;
    });
}

void COrviaObject::SetMessageGUID(const QString& guid)
{
    RunMember(this, "COrviaObject::SetMessageGUID",
              EntryLine("COrviaObject::SetMessageGUID", this,
                        QStringLiteral(",messageGUID=\"") + guid + QStringLiteral("\"")),
              [&] {
                  if (IMessageHost* host = MessageDocumentHost())
                      host->SetMessageGUID(guid);
              });
}

Variant COrviaObject::GetMessageData(const Variant& options)
{
    return RunMember(this, "COrviaObject::GetMessageData",
                     EntryLine("COrviaObject::GetMessageData", this,
                               QStringLiteral(",options=\"") + MessageArgText(options) + QStringLiteral("\"")),
                     [&] {
                         IMessageHost* host = MessageDocumentHost();
                         if (!host)
                             return Variant();
                         const bool refresh = options.Type() == VT_BOOL && options.Bool() != 0;
                         const QByteArray* data = CachedMessageData(*host, refresh);
                         if (!data)
                             return Variant();
                         const std::optional<QByteArray> block = CMessageDataBlock::Pack(*data);
                         if (!block) {
                             CLogger::Instance().Log(kMessageNoticeLevel, kMessageLogChannel,
                                                     "GetMessageData could not compress %lld bytes",
                                                     static_cast<long long>(data->size()));
                             return Variant();
                         }
                         return CMessageDataArray::ToVariant(*block);
                     });
}

bool COrviaObject::WriteMessageData(const QString& path)
{
    return RunMember(this, "COrviaObject::WriteMessageData",
                     EntryLine("COrviaObject::WriteMessageData", this,
                               QStringLiteral(",pPathAndFile=\"") + path + QStringLiteral("\"")),
                     [&] {
                         IMessageHost* host = MessageDocumentHost();
                         QByteArray data;
                         if (!host || !host->StoreMessageData(&data))
                             return false;
                         const std::optional<QByteArray> block = CMessageDataBlock::Pack(data);
                         if (!block)
                             return false;
                         // Written whole or not at all: a failed write keeps the old file.
                         return !path.isEmpty() && SaveWhole(path, *block);
                     });
}

void COrviaObject::SetMessageData(const Variant& messageData, const Variant& messageGuid)
{
    RunMember(this, "COrviaObject::SetMessageData", EntryLine("COrviaObject::SetMessageData", this), [&] {
        IMessageHost* host = MessageDocumentHost();
        if (!host)
            return;
        if (messageData.IsMissing()) {
            CLogger::Instance().Log(kMessageNoticeLevel, kMessageLogChannel, "SetMessageData rcvd empty array");
            return;
        }
        QByteArray block;
        if (messageData.Type() != VT_EMPTY && !CMessageDataArray::FromVariant(messageData, &block))
            throw CDispatchException(E_INVALIDARG, QString());
        const QString guid = GivenGuid(messageGuid);
        if (block.isEmpty()) {
            host->ClearForNoMessageData(guid);
            return;
        }
        QByteArray data;
        const CMessageDataBlock::Unpacked result = CMessageDataBlock::Unpack(block, &data);
        if (result != CMessageDataBlock::Unpacked::kComplete) {
            // The canvas stays as it is: a damaged block loads nothing.
            CLogger::Instance().Log(kMessageNoticeLevel, kMessageLogChannel,
                                    "SetMessageData refused %lld bytes stating %u: %s",
                                    static_cast<long long>(block.size()), CMessageDataBlock::StatedLength(block),
                                    CMessageDataBlock::Describe(result));
            return;
        }
        CLogger::Instance().Log(kMessageInfoLevel, kMessageLogChannel, "Decompressed stream from %lld to %lld bytes",
                                static_cast<long long>(block.size()), static_cast<long long>(data.size()));
        if (std::optional<QByteArray>* cache = host->MessageDataCache())
            *cache = data;
        // Plug-ins and clients hear of the load around it, with the number
        // of the frame buffer it goes to.
        const Variant frameBuffer = Variant::FromI4(CurrentFrameBufferForEvents());
        FireMessageDataEvent(kMessageDataLoading, frameBuffer);
        if (host->LoadMessageData(data, guid)) {
            FireMessageDataEvent(kMessageDataLoaded, frameBuffer);
            host->FinishMessageDataRead();
            FireMessageDataEvent(kMessageDataRead, frameBuffer);
            host->ActivateStoredTransition();
        } else {
            FireMessageDataEvent(kMessageDataNotLoaded, frameBuffer);
        }
    });
}

namespace {

// A folder value as text; one that does not convert is empty text.
QString FolderText(const Variant& value)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        return QString();
    return text;
}

} // namespace

void COrviaObject::SetMessagePath(const Variant& path)
{
    RunMember(this, "COrviaObject::SetMessagePath",
              EntryLine("COrviaObject::SetMessagePath", this,
                        QStringLiteral(",zNewPath=\"") + MessageArgText(path) + QStringLiteral("\"")),
              [&] { SetDefaultPath(kMessagesKind, path); });
}

void COrviaObject::SetDefaultPath(const QString& kind, const Variant& path)
{
    RunMember(this, "COrviaObject::SetDefaultPath",
              EntryLine("COrviaObject::SetDefaultPath", this,
                        QStringLiteral(",kind=\"") + kind + QStringLiteral("\",zNewPath=\"") + MessageArgText(path)
                            + QStringLiteral("\"")),
              [&] {
                  IMessageHost* host = MessageHost();
                  const QString folder = FolderText(path);
                  // An empty kind or folder changes nothing.
                  if (host && !kind.isEmpty() && !folder.isEmpty())
                      host->SetAssetDirectory(kind.toUpper(), folder);
              });
}

void COrviaObject::SetUseAlphanumericMessaging(bool on)
{
    RunMember(this, "COrviaObject::SetAlphanumericMessaging",
              EntryLine("COrviaObject::SetAlphanumericMessaging", this,
                        QString::asprintf(",bAlphanumeric=%d", on ? 1 : 0)),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (host && host->MainWindowPreferences())
                      host->SetAlphanumericMessaging(on);
              });
}

bool COrviaObject::GetMessageReset()
{
    return RunMember(this, "COrviaObject::GetMessageReset", EntryLine("COrviaObject::GetMessageReset", this), [] {
        IMessageHost* host = MessageDocumentHost();
        return host ? host->MessageReset() : true;
    });
}

void COrviaObject::SetMessageReset(bool on)
{
    RunMember(this, "COrviaObject::SetMessageReset",
              EntryLine("COrviaObject::SetMessageReset", this, QString::asprintf(",bMessageReset=%d", on ? 1 : 0)),
              [&] {
                  if (IMessageHost* host = MessageDocumentHost())
                      host->SetMessageReset(on);
              });
}

} // namespace orvia::automation
