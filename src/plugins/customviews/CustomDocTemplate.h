#pragma once

// CCustomDocTemplate: how the plug-ins' own windows are opened: the root
// object sets the control's ProgID, the view name (its own context) and the
// client-size limits, then opens a frame, which becomes a sub-window of the
// main window's window area with the view inside it. FindFrameByWindow
// gives the frame of a window id back.

#include "automation/ports/CustomFrames.h"
#include "plugins/customviews/CustomMDIView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <vector>

class QMdiArea;

namespace orvia::plugins {

class CCustomDocTemplate : public automation::ICustomFrames
{
public:
    // The template's resource id.
    static constexpr int32_t kResourceId = 703;

    explicit CCustomDocTemplate(CPluginHost& host) : m_host(host) {}

    void Set(const QString& progId, const QString& viewName, const CustomViewLimits& limits);
    const QString& ProgID() const { return m_progId; }
    const QString& ViewName() const { return m_viewName; }
    const CustomViewLimits& Limits() const { return m_limits; }

    // A new frame titled `caption` in `area`, with a view of the settings set last.
    QMdiSubWindow* OpenFrame(QMdiArea& area, const QString& caption);
    // The window area the root object's frames open in (the main window's);
    // none: MDIFrame opens nothing.
    void SetFrameArea(QMdiArea* area) { m_area = area; }
    // ICustomFrames: the root object's MDIFrame.
    int32_t ActivateFrame(const QString& caption) override;
    int32_t OpenFrame(const automation::CustomFrameRequest& request) override;
    // ICustomFrames: the root object's MDIFrameControl.
    CDispatchObject* FrameControl(int32_t window, const QString& context) override;
    // The frame of window number `window` (what the opener was given); null
    // when it is not open.
    QMdiSubWindow* FindFrameByWindow(int32_t window) const;
    // The window number of an open frame (0 when it is not one of these).
    int32_t FrameWindow(const QMdiSubWindow* frame) const;

private:
    CPluginHost& m_host;
    QString m_progId;
    QString m_viewName;
    CustomViewLimits m_limits;
    struct OpenFrameEntry
    {
        QPointer<QMdiSubWindow> frame;
        int32_t id = 0;
    };
    std::vector<OpenFrameEntry> m_frames;
    int32_t m_nextWindow = 1;
    QPointer<QMdiArea> m_area;
};

} // namespace orvia::plugins
