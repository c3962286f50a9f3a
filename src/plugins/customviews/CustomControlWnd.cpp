#include "plugins/customviews/CustomControlWnd.h"

#include "automation/root/OrviaObject.h"
#include "plugins/host/PluginArguments.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginLibrary.h"
#include "plugins/host/PluginObjectProxy.h"
#include "plugins/host/RootObjectBridge.h"

namespace orvia::plugins {

CCustomControlWnd::CCustomControlWnd(CPluginHost& host) : m_host(host) {}

CCustomControlWnd::~CCustomControlWnd()
{
    m_shared.reset();
    if (m_control && m_control->release)
        m_control->release(m_control->self);
    m_rootBridge.reset();
    if (m_root)
        m_root->Release();
}

bool CCustomControlWnd::CreateFromProgID(const QString& progId, const QString& name)
{
    m_name = name;
    m_classId = m_host.ClassIdOfProgID(progId);
    m_library = m_host.LibraryOfClass(m_classId);
    OrviaCreateInstanceFn create = m_library ? m_library->CreateInstance() : nullptr;
    OrviaObject* control = create ? create(m_classId.toStdString().c_str()) : nullptr;
    if (!control || !control->get_id || !control->invoke)
        return false;
    m_control = control;
    // The window keeps the control; the shared handle only tells the
    // automation objects whether it is still there.
    m_shared = std::shared_ptr<OrviaObject>(control, [](OrviaObject*) {});
    return true;
}

CDispatchObject* CCustomControlWnd::MakeProxy() const
{
    if (!m_control)
        return nullptr;
    return CPluginObjectProxy::ForClass(m_shared, m_library.get(), m_classId);
}

HRESULT CCustomControlWnd::SetOrvia()
{
    if (!m_control)
        return E_FAIL;
    int32_t id = -1;
    if (m_control->get_id(m_control->self, "SetOrvia", &id) < 0 || id == -1)
        return E_NOTIMPL;
    auto* root = new automation::COrviaObject();
    root->SetContext(m_name);
    m_root = root;
    m_rootBridge = std::make_unique<CRootObjectBridge>(m_host, m_root);
    PluginArguments arguments;
    arguments.Object(m_rootBridge->Object());
    OrviaValue result{};
    const int32_t hr = m_control->invoke(m_control->self, id, arguments.Data(), arguments.Count(), &result);
    if (hr < 0)
        return hr;
    // An answer of the wrong kind counts as a failure.
    return result.type == ORVIA_VT_I4 ? result.integer : E_FAIL;
}

} // namespace orvia::plugins
