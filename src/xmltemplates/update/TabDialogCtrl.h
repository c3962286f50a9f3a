#pragma once

// CTabDialogCtrl: a tab strip whose pages are CTabDialog widgets. The
// control owns the pages it added; it creates them (CreatePages), places
// each under the strip (LayoutPages) and shows one at a time
// (SetActivePage, also when the operator picks a tab).

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QTabBar;

namespace orvia::xmltemplates {

class CTabDialog;

class CTabDialogCtrl : public QWidget
{
public:
    explicit CTabDialogCtrl(QWidget* parent = nullptr);
    ~CTabDialogCtrl() override;

    // Adds `page` with its tab text at `index` (the number of pages added
    // so far); false, the page left to the caller, when the page is null or
    // the tab cannot go there. On success the control owns the page.
    bool AddTab(int index, const QString& text, CTabDialog* page);
    // Creates every page as the control's child, shows `current` only and
    // lays them out.
    void CreatePages(int current);
    // Places every page under the strip; the number of pages.
    int LayoutPages();
    void SetActivePage(int index);

    CTabDialog* GetPage(int index) const;
    CTabDialog* GetCurrentPage() const { return GetPage(m_nCurrent); }
    int GetCurrentIndex() const { return m_nCurrent; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const QStringList& GetNames() const { return m_names; }
    QTabBar& TabBar() const { return *m_tabBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_tabBar;
    std::vector<std::unique_ptr<CTabDialog>> m_pages;
    QStringList m_names;
    int m_nCurrent = 0;
};

} // namespace orvia::xmltemplates
