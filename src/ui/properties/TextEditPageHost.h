#pragma once

// CTextEditPageHost: the properties window's "Text Edit" tab. The text edit
// page is the program's one page (made at start-up, owned by the
// application, also reached by find and replace and the spelling checks);
// the tab shows it while the window lives and hands it back, unparented,
// when the window goes, so the application still deletes it once.
//
// User-interface thread only.

#include <QPointer>
#include <QWidget>

class CTextEditPageHost : public QWidget
{
public:
    // Shows `page` (null: an empty tab).
    explicit CTextEditPageHost(QWidget* page, QWidget* parent = nullptr);
    ~CTextEditPageHost() override;

    QWidget* Page() const { return m_page; }
    // Set by the "<< Text" button's return: the bevel page is shown again
    // when the style pages are next stepped through from this page.
    bool GetReturnFlag() const { return m_returnFlag; }
    void SetReturnFlag(bool on) { m_returnFlag = on; }

private:
    QPointer<QWidget> m_page;
    bool m_returnFlag = false;
};
