#pragma once

// CCustomMDIView: the window a plug-in opens inside the main window: it
// creates the control of its template's ProgID when it is made, hands it its
// root object, and keeps its client size within the limits the template
// gave (the frame around it cannot be dragged past them). Its own
// document holds only those limits (maximum 100 by 100 until the view
// copies the template's).

#include "plugins/customviews/CustomControlWnd.h"

#include <QWidget>

namespace orvia::plugins {

class CCustomDocTemplate;

struct CustomViewLimits
{
    int32_t maxWidth = 100;
    int32_t maxHeight = 100;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
};

class CCustomMDIView : public QWidget
{
public:
    CCustomMDIView(CPluginHost& host, const CCustomDocTemplate& custom, QWidget* parent = nullptr);

    // The control's object for the root object whose context is `context`
    // (the view's name, compared without regard to case); null otherwise.
    OrviaObject* GetControlDispatch(const QString& context) const;
    // The same control as an automation object with a new reference (its
    // members those of its class description); null for another context.
    CDispatchObject* ControlObject(const QString& context) const;
    const CustomViewLimits& Limits() const { return m_document; }
    const CCustomControlWnd& ControlHost() const { return m_control; }

private:
    void ApplyLimits();

    CCustomControlWnd m_control;
    CustomViewLimits m_document;
};

} // namespace orvia::plugins
