#include "plugins/customviews/CustomMDIView.h"

#include "platform/log/Logger.h"
#include "plugins/customviews/CustomDocTemplate.h"

namespace orvia::plugins {

namespace {

constexpr const char* kViewChannel = "KOVA";

} // namespace

CCustomMDIView::CCustomMDIView(CPluginHost& host, const CCustomDocTemplate& custom, QWidget* parent)
    : QWidget(parent), m_control(host)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, kViewChannel, "Creating Custom MDI View");
    const QByteArray progId = custom.ProgID().toUtf8();
    log.Log(1, kViewChannel, "Attempting to create control wnd for progID %s", progId.constData());
    if (!m_control.CreateFromProgID(custom.ProgID(), custom.ViewName())) {
        if (m_control.GetClassId().isEmpty()) {
            log.Log(3, kViewChannel, "Could not retrieve CLSID from progID %s", progId.constData());
            return;
        }
        log.Log(7, kViewChannel, "Failed to create control window for custom view for %s", progId.constData());
        return;
    }
    const HRESULT hr = m_control.SetOrvia();
    const QByteArray name = m_control.GetName().toUtf8();
    if (Succeeded(hr))
        log.Log(1, kViewChannel, "SetOrvia successful for custom view for %s", name.constData());
    else
        log.Log(7, kViewChannel, "SetOrvia failed for custom view for %s: Error 0x%x", name.constData(),
                static_cast<uint32_t>(hr));
    m_document = custom.Limits();
    ApplyLimits();
    log.Log(1, kViewChannel, "Created control window for custom view %s", progId.constData());
}

void CCustomMDIView::ApplyLimits()
{
    setMinimumSize(std::max(0, m_document.minWidth), std::max(0, m_document.minHeight));
    setMaximumSize(std::max(m_document.minWidth, m_document.maxWidth), std::max(m_document.minHeight, m_document.maxHeight));
}

OrviaObject* CCustomMDIView::GetControlDispatch(const QString& context) const
{
    if (context.compare(m_control.GetName(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return m_control.Control();
}

CDispatchObject* CCustomMDIView::ControlObject(const QString& context) const
{
    if (!GetControlDispatch(context))
        return nullptr;
    return m_control.MakeProxy();
}

} // namespace orvia::plugins
