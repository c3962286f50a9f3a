#pragma once

// CTemplateUpdateWindows: the main window's "Template Update" window of
// the canvas document, one at most: opened (or brought forward) by
// "T&emplate Update\tAlt+T", placed by the main window's "Template Update"
// record, its place stored when it closes, there and in each page's own
// record ("Template Update\<page>", made at the first open when missing,
// beside the page's row font). While it is open, Ctrl+Tab
// anywhere in it shows its next page, and coming back to the program
// applies it again (unless a modal dialog or message box is up, a macro
// runs or its page is busy). The ui's orvia::ui::ITemplateUpdateWindow.

#include "ui/ports/TemplateUpdateWindow.h"

#include <QObject>
#include <QString>
#include <QPointer>

#include <functional>

class CTimelineDoc;
class QMdiArea;
class QWidget;

namespace orvia::xmltemplates {

class CTemplateUpdateAllObjsView;

class CTemplateUpdateWindows : public QObject, public orvia::ui::ITemplateUpdateWindow
{
public:
    // What the main window lends: a child frame for a widget, the frame's
    // placement and the storing of its place under a layout record's name,
    // and the canvas document.
    struct Host
    {
        std::function<QMdiSubWindow*(QWidget*)> addFrame;
        std::function<void()> place;
        std::function<void(QMdiSubWindow*, const QString&)> saveLayout;
        std::function<CTimelineDoc*()> document;
    };

    explicit CTemplateUpdateWindows(Host host);
    ~CTemplateUpdateWindows() override;

    // Opens the window for the canvas document, or brings it forward;
    // false without a document or a frame.
    bool Open();
    CTemplateUpdateAllObjsView* View() const { return m_frame ? m_view : nullptr; }
    // The window goes at once (its document closes), without storing its place.
    void DestroyWindow();
    // The program became active again: the window applies.
    void OnApplicationActive();

    QMdiSubWindow* TemplateUpdateFrame() override { return m_frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each page's layout record: the window's place stored under it (only
    // where none exists yet unless `always`).
    void SavePageLayouts(bool always);

    Host m_host;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QMdiArea> m_watchedArea;
    // The frame's widget: it goes with the frame.
    CTemplateUpdateAllObjsView* m_view = nullptr;
};

} // namespace orvia::xmltemplates
