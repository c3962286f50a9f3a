// CSimFontEditor: the simulated font editor's objects and calls.

#include "SimFontEditor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kSimApplicationPrefix = QStringLiteral("/CFE/Application/");
const QString kSimDocumentSuffix = QStringLiteral("/Document");
const QString kSimError = QStringLiteral("CFE.Error");

QString SimApplicationPath(int number)
{
    return kSimApplicationPrefix + QString::number(number);
}

} // namespace

QString CSimFontEditor::introspect(const QString& path) const
{
    if (path == QStringLiteral("/CFE")) {
        return QStringLiteral(
            "<interface name=\"CFE.Server\"><method name=\"CreateApplication\"><arg type=\"o\" direction=\"out\"/>"
            "</method></interface>"
            "<interface name=\"CFE.Simulator\"><method name=\"Close\"><arg type=\"o\" direction=\"in\"/></method>"
            "<method name=\"Editors\"><arg type=\"as\" direction=\"out\"/></method></interface>");
    }
    if (path.endsWith(kSimDocumentSuffix)) {
        return QStringLiteral(
            "<interface name=\"CFE.Document\"><method name=\"OpenState\"><arg type=\"i\" direction=\"out\"/></method>"
            "<method name=\"OpenFont\"><arg type=\"s\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
            "<arg type=\"i\" direction=\"in\"/></method>"
            "<method name=\"OpenRecord\"><arg type=\"s\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
            "<arg type=\"i\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/></method></interface>");
    }
    return QStringLiteral(
        "<interface name=\"CFE.Application\"><method name=\"Document\"><arg type=\"o\" direction=\"out\"/></method>"
        "<method name=\"Release\"/></interface>");
}

bool CSimFontEditor::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusMessage reply = Serve(message);
    if (!message.isReplyRequired())
        return true;
    QDBusConnection(connection).send(reply);
    return true;
}

CSimFontEditor::Editor* CSimFontEditor::EditorOf(const QString& path, bool* document)
{
    if (!path.startsWith(kSimApplicationPrefix))
        return nullptr;
    QString rest = path.mid(kSimApplicationPrefix.size());
    *document = rest.endsWith(kSimDocumentSuffix);
    if (*document)
        rest.chop(kSimDocumentSuffix.size());
    bool number = false;
    const auto found = m_editors.find(rest.toInt(&number));
    return number && found != m_editors.end() && !found->second.released ? &found->second : nullptr;
}

QDBusMessage CSimFontEditor::Serve(const QDBusMessage& message)
{
    const QString member = message.member();
    if (message.path() == QStringLiteral("/CFE")) {
        if (member == QStringLiteral("CreateApplication")) {
            const int number = m_next++;
            m_editors[number] = Editor();
            return message.createReply(QVariant::fromValue(QDBusObjectPath(SimApplicationPath(number))));
        }
        if (member == QStringLiteral("Close")) {
            bool document = false;
            Editor* editor = EditorOf(message.arguments().value(0).value<QDBusObjectPath>().path(), &document);
            if (!editor)
                return message.createErrorReply(kSimError, QStringLiteral("No such editor"));
            editor->open = false;
            return message.createReply();
        }
        if (member == QStringLiteral("Editors")) {
            QStringList lines;
            for (const auto& [number, editor] : m_editors) {
                const QString state = editor.released ? QStringLiteral("released")
                    : editor.open                     ? QStringLiteral("open")
                                                      : QStringLiteral("closed");
                lines.push_back(QStringLiteral("%1 %2 %3").arg(number).arg(state, editor.opened));
            }
            return message.createReply(lines);
        }
        return message.createErrorReply(QDBusError::UnknownMethod, member);
    }
    bool document = false;
    Editor* editor = EditorOf(message.path(), &document);
    if (!editor)
        return message.createErrorReply(QDBusError::UnknownObject, message.path());
    if (document)
        return ServeDocument(message, *editor);
    if (member == QStringLiteral("Document"))
        return message.createReply(QVariant::fromValue(QDBusObjectPath(message.path() + kSimDocumentSuffix)));
    if (member == QStringLiteral("Release")) {
        editor->released = true;
        return message.createReply();
    }
    return message.createErrorReply(QDBusError::UnknownMethod, member);
}

QDBusMessage CSimFontEditor::ServeDocument(const QDBusMessage& message, Editor& editor)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    if (member == QStringLiteral("OpenState"))
        return message.createReply(static_cast<int>(editor.open ? 1 : 0));
    if (member == QStringLiteral("OpenFont") && arguments.size() == 3) {
        const QString text = arguments.value(0).toString();
        if (!text.isEmpty() && !QFileInfo(text).isFile())
            return message.createErrorReply(kSimError, QStringLiteral("The font file %1 cannot be opened").arg(text));
        editor.opened = text.isEmpty() ? QStringLiteral("a new font") : QStringLiteral("font %1").arg(text);
        return message.createReply();
    }
    if (member == QStringLiteral("OpenRecord") && arguments.size() == 4) {
        const QString database = arguments.value(0).toString();
        if (!QFileInfo(database).isFile())
            return message.createErrorReply(kSimError,
                                            QStringLiteral("The font database %1 cannot be opened").arg(database));
        editor.opened = QStringLiteral("record %1 of %2").arg(arguments.value(1).toInt()).arg(database);
        return message.createReply();
    }
    return message.createErrorReply(QDBusError::UnknownMethod, member);
}
