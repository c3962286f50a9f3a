#pragma once

// CVaranoxFontListCtrl: the legacy font browser's list: one row per legacy
// font file ("File Name", "Name 1", "Name 2"), sorted by a click on a column
// title (case-insensitive, a second click reverses), full-row selection.
// Rows dragged out carry the fonts' full paths as the legacy font list
// block (core/files/BrowserDragBlock.h) under "OrviaVaranox".

#include <QTreeWidget>

class CVaranoxFontListCtrl : public QTreeWidget
{
public:
    static constexpr const char* kMimeType = "OrviaVaranox";
    enum Column
    {
        kFileNameColumn,
        kFirstNameColumn,
        kSecondNameColumn,
        kColumnCount
    };
    // Each row keeps its full path under this role.
    static constexpr int kPathRole = Qt::UserRole + 1;

    explicit CVaranoxFontListCtrl(QWidget* parent = nullptr);

    void AddFont(const QString& path, const QString& fileName, const QString& firstName, const QString& secondName);
    // The full path of the row; empty for none.
    static QString PathOf(const QTreeWidgetItem* item);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};
