#pragma once

// CStylePropSheet: the tabbed sheet of the properties window ("Properties"):
// one tab per page, in the order they were added. A page that becomes the
// active one is told so (IPropertyPage) and shows the current values.
//
// User-interface thread only.

#include <QTabWidget>

class CStylePropSheet : public QTabWidget
{
public:
    explicit CStylePropSheet(QWidget* parent = nullptr);

    // Adds `page` (the sheet takes it) under `title`; its index.
    int AddPage(QWidget* page, const QString& title);
    // The page with `title`, null when there is none.
    QWidget* FindPage(const QString& title) const;
    // Makes the page at `index` the active one; false for no such page.
    bool SetActivePage(int index);
    // The number of times pages were told they became active.
    int GetActivationCount() const { return m_activations; }

private:
    void OnActivated(int index);

    int m_activations = 0;
};
