#pragma once

// CRowTabDialogs: the canvas view's row and row-tab dialogs
// (orvia::views::IRowTabDialogs): one C2DRowDialog and one C2DTabDialog,
// made on first use as children of the editor's window and run modally
// over it (they go with that window, or with this object). The
// application installs it with the main window. User-interface thread only.

#include "views/ports/RowTabProperties.h"

#include <QPointer>

#include <functional>

class C2DRowDialog;
class C2DTabDialog;
class QWidget;

namespace orvia {

class CRowTabDialogs : public views::IRowTabDialogs
{
public:
    explicit CRowTabDialogs(QWidget* parent);
    ~CRowTabDialogs() override;
    CRowTabDialogs(const CRowTabDialogs&) = delete;
    CRowTabDialogs& operator=(const CRowTabDialogs&) = delete;

    bool EditRow(CMyElementRow& row) override;
    bool EditRowTab(CRowTab& tab) override;

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true confirms it as it then stands.
    void SetRowAnswer(std::function<bool(C2DRowDialog&)> answer) { m_rowAnswer = std::move(answer); }
    void SetTabAnswer(std::function<bool(C2DTabDialog&)> answer) { m_tabAnswer = std::move(answer); }

private:
    QPointer<QWidget> m_parent;
    QPointer<C2DRowDialog> m_pRowDialog;
    QPointer<C2DTabDialog> m_pTabDialog;
    std::function<bool(C2DRowDialog&)> m_rowAnswer;
    std::function<bool(C2DTabDialog&)> m_tabAnswer;
};

} // namespace orvia
