#pragma once

// CStylePropSheet: the tabbed sheet of the properties window ("Properties"):
// one tab per page, in the order they were added. A page that becomes the
// active one is told so (IPropertyPage) and shows the current values.
//
// A tab can be greyed (EnablePage, through the sheet's CTabCtrlEx): a greyed
// tab cannot be chosen by click, arrow key or program, and greying the
// active one moves the selection to the next enabled tab (wrapping to the
// first); the only enabled tab stays enabled. The context menu ("Go to:") lists every page but
// the active one, greyed ones greyed, under the commands kGoToFirst on.
// Ctrl+F6 and Ctrl+Shift+F6 step to the next and previous window of the
// main window. Pages report their edits through Report, which passes them
// to the reporter the properties view installs.
//
// User-interface thread only.

#include "ui/properties/PageReport.h"

#include <QTabWidget>

#include <functional>

class CTabCtrlEx;
class QMenu;

class CStylePropSheet : public QTabWidget
{
public:
    // "Go to:" commands: kGoToFirst plus the page index. The sheet's own menu
    // answers them; they never reach the main window's command routing, so the
    // range may overlap ids the frame gives other commands.
    static constexpr int kGoToFirst = 32815;
    static constexpr int kGoToPageLimit = 19;
    static constexpr int kGoToLast = kGoToFirst + kGoToPageLimit - 1;

    using Reporter = std::function<void(QWidget* page, const orvia::ui::PageReport& report)>;

    explicit CStylePropSheet(QWidget* parent = nullptr);

    // Adds `page` (the sheet takes it) under `title`; its index.
    int AddPage(QWidget* page, const QString& title);
    // The page with `title`, null when there is none.
    QWidget* FindPage(const QString& title) const;
    // Makes the page at `index` the active one; false for no such page or
    // a greyed one.
    bool SetActivePage(int index);
    bool SetActivePage(QWidget* page) { return page && SetActivePage(indexOf(page)); }
    // The number of times pages were told they became active.
    int GetActivationCount() const { return m_activations; }

    // Greys (false) or restores a page's tab; a page not in the sheet, or
    // the only enabled one, is left as it is.
    void EnablePage(QWidget* page, bool enable);
    bool IsPageEnabled(QWidget* page) const;
    CTabCtrlEx* Tabs() const { return m_tabs; }

    // The "Go to:" menu as it is now (the caller owns it); each page item's
    // data is its command.
    QMenu* BuildGoToMenu(QWidget* parent) const;
    // A "Go to:" command: activates that page; false when it cannot be.
    bool GoTo(int command);

    // A page's edit report, passed to the reporter (none: dropped).
    void Report(QWidget* page, const orvia::ui::PageReport& report);
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    // Told before the active page changes (the page being left).
    void SetOnLeavingPage(std::function<void(QWidget*)> handler) { m_onLeaving = std::move(handler); }
    // Told after the active page changed.
    void SetOnPageChanged(std::function<void(QWidget*)> handler) { m_onChanged = std::move(handler); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnActivated(int index);
    void StepWindow(bool next);

    CTabCtrlEx* m_tabs = nullptr;
    int m_activations = 0;
    int m_lastIndex = -1;
    Reporter m_reporter;
    std::function<void(QWidget*)> m_onLeaving;
    std::function<void(QWidget*)> m_onChanged;
};
