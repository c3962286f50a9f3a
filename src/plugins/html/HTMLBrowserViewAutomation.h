#pragma once

// CHTMLBrowserViewAutomation: the automation object of one HTML view
// (CHTMLBrowserView), what its clients hold of it: the view's pages, whose
// scripts reach it as the page's external object (window.external), and
// whoever the view hands it to (CHTMLBrowserView::GetIDispatch). One per
// view, made with it; the view lets go of it when it goes, and a client
// that holds it longer finds every member answering "invalid item".
//
// Members: "Status" (text, set only): logs
// "CHTMLBrowserView::Status(this:%p,value=\"%s\")" (the view's address) at
// level 1 on channel "KOVA" and does nothing else.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

namespace orvia::plugins {

class CHTMLBrowserView;

class CHTMLBrowserViewAutomation : public CDispatchObject
{
public:
    explicit CHTMLBrowserViewAutomation(const CHTMLBrowserView* view) : m_view(view) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CHTMLBrowserView"; }

    void SetStatus(const QString& value);
    // The view goes: the members answer "invalid item" from now on.
    void ForgetView() { m_view = nullptr; }

protected:
    ~CHTMLBrowserViewAutomation() override = default;

private:
    const CHTMLBrowserView* m_view;
};

} // namespace orvia::plugins
