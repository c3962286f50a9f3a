// CFontEditorBusClient: editors of the font editor service on the session bus.

#include "automation/fonteditor/FontEditorBusClient.h"

#include "platform/log/Logger.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace orvia::automation {

namespace {

using FontEditorClient = CFontEditorBusClient;

QDBusMessage FontEditorCall(const QString& path, const char* interface, const char* member, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(FontEditorClient::kServiceName), path,
                                                       QString::fromLatin1(interface), QString::fromLatin1(member));
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, static_cast<int>(FontEditorClient::kCallTimeout.count()));
}

// The error text of a failed reply; empty for a reply.
QString FontEditorError(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return QString();
    const QString text = reply.errorMessage();
    return text.isEmpty() ? reply.errorName() : text;
}

class CFontEditorBusSession final : public IFontEditorSession
{
public:
    explicit CFontEditorBusSession(QString application) : m_application(std::move(application)) {}

    ~CFontEditorBusSession() override
    {
        // The server lets go of the editor; no answer is waited for.
        QDBusMessage release = QDBusMessage::createMethodCall(QString::fromLatin1(FontEditorClient::kServiceName), m_application,
                                                              QString::fromLatin1(FontEditorClient::kApplicationInterface),
                                                              QStringLiteral("Release"));
        release.setAutoStartService(false);
        QDBusConnection::sessionBus().send(release);
    }

    QString OpenState(int32_t* state) override
    {
        *state = 0;
        QString error = Document();
        if (!error.isEmpty())
            return error;
        const QDBusMessage reply = FontEditorCall(m_document, FontEditorClient::kDocumentInterface, "OpenState");
        error = FontEditorError(reply);
        if (error.isEmpty())
            *state = reply.arguments().value(0).toInt();
        return error;
    }

    QString OpenFont(const QString& text, int32_t first, int32_t second) override
    {
        const QString error = Document();
        if (!error.isEmpty())
            return error;
        return FontEditorError(FontEditorCall(m_document, FontEditorClient::kDocumentInterface, "OpenFont", {text, first, second}));
    }

    QString OpenRecord(const QString& database, int32_t record, int32_t first, int32_t second) override
    {
        const QString error = Document();
        if (!error.isEmpty())
            return error;
        return FontEditorError(
            FontEditorCall(m_document, FontEditorClient::kDocumentInterface, "OpenRecord", {database, record, first, second}));
    }

private:
    // The editor's document object, asked of it once.
    QString Document()
    {
        if (!m_document.isEmpty())
            return QString();
        const QDBusMessage reply = FontEditorCall(m_application, FontEditorClient::kApplicationInterface, "Document");
        const QString error = FontEditorError(reply);
        if (error.isEmpty())
            m_document = reply.arguments().value(0).value<QDBusObjectPath>().path();
        return error;
    }

    QString m_application;
    QString m_document;
};

} // namespace

std::unique_ptr<IFontEditorSession> CFontEditorBusClient::CreateEditor()
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        CLogger::Instance().Log(7, "Main", "Font editor: no session bus");
        return nullptr;
    }
    const QDBusMessage reply = FontEditorCall(QString::fromLatin1(kServerPath), kServerInterface, "CreateApplication");
    const QString error = FontEditorError(reply);
    const QString application = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!error.isEmpty() || application.isEmpty()) {
        CLogger::Instance().Log(7, "Main", "Font editor: %s makes no editor: %s", kServiceName,
                                error.toUtf8().constData());
        return nullptr;
    }
    return std::make_unique<CFontEditorBusSession>(application);
}

} // namespace orvia::automation
