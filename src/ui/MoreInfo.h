#pragma once

// CMoreInfo: the information dialog (command ID_MORE_INFO). It lists what a support
// call asks for: the program and its version, the Qt it runs on, the
// platform, the OpenGL renderer of the engine's context, the process id, and
// the folders the program keeps its settings, data, logs and temporary files
// in, each a link that opens the folder on the desktop. Below them the
// maker's eight links: the "Website" group ("Contact:", "Sales:", "Dealer:",
// "Products:", "News:") and "Technical Support" (the e-mail addresses of
// "Americas / Asia" and "Europe / Africa", opened as "mailto:" links, and
// the support page). Their addresses are installation settings (section
// "Support Links" of the settings); one left empty shows "(not set)" and
// opens nothing. The rows are made when the dialog is; nothing is editable.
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

    // The settings section of the maker's links, and its entries in the
    // order the links show.
    static const QString kLinksSection;
    static const std::vector<QString>& LinkEntries();
    // The link of an entry ("" for none or one not set).
    QString LinkOf(const QString& entry) const;

private:
    void CollectRows();
    QWidget* BuildLinks();

    std::vector<std::pair<QString, QString>> m_rows;
    // Entry and link of each of the maker's links.
    std::vector<std::pair<QString, QString>> m_links;
};
