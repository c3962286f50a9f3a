#pragma once

// CMoreInfo: the information dialog (command ID_MORE_INFO). It lists what a support
// call asks for: the program and its version, the Qt it runs on, the
// platform, the OpenGL renderer of the engine's context, the process id, and
// the folders the program keeps its settings, data, logs and temporary files
// in, each a link that opens the folder on the desktop. The rows are made
// when the dialog is; nothing is editable.
// User-interface thread only.

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class CMoreInfo : public QDialog
{
public:
    explicit CMoreInfo(QWidget* parent = nullptr);

    // The rows shown, label and value, in order.
    const std::vector<std::pair<QString, QString>>& Rows() const { return m_rows; }
    // The value of a row ("" when there is no such row).
    QString Value(const QString& label) const;
    // The rows as plain text, one "label: value" a line (the copy button's text).
    QString ToText() const;

private:
    void CollectRows();

    std::vector<std::pair<QString, QString>> m_rows;
};
