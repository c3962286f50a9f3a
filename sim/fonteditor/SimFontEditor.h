#pragma once

// CSimFontEditor: a simulated custom font editor on the session bus, with
// the service, objects and calls of docs/formats/font-editor-dbus.md.
// Each CreateApplication makes an editor that is open until the operator
// closes it; here the simulator's own call Close stands for the operator.
// A font file or a font database that does not exist is answered with a
// "CFE.Error" naming it. The simulator's interface "CFE.Simulator" on
// "/CFE" lets a test close an editor and read what each editor opened
// (Editors: one line per editor, "<number> open|closed|released <what>").

#include <QDBusVirtualObject>
#include <QString>

#include <map>

class CSimFontEditor final : public QDBusVirtualObject
{
public:
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Editor
    {
        bool open = true;
        bool released = false;
        QString opened = QStringLiteral("nothing");
    };

    QDBusMessage Serve(const QDBusMessage& message);
    QDBusMessage ServeDocument(const QDBusMessage& message, Editor& editor);
    // The editor of an application or document path; null for another path.
    Editor* EditorOf(const QString& path, bool* document);

    std::map<int, Editor> m_editors;
    int m_next = 1;
};
