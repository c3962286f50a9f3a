// CSceneGraph's message parameters: the data provider's parameter list of
// the scene, made with the scene, stored as the scene setting
// "MessageParameters" and read back from it.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/dispatch/Variant.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/ParameterList.h"

namespace {

const QString kMessageParametersKey = QStringLiteral("MessageParameters");

} // namespace

std::unique_ptr<orvia::IParameterList> CSceneGraph::Data::MakeParameterList()
{
    orvia::IParameterListFactory* factory = orvia::Service<orvia::IParameterListFactory>();
    if (!factory) {
        return nullptr;
    }
    try {
        return factory->Create();
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph could not create IParameterList");
    }
    return nullptr;
}

void CSceneGraph::Data::ReleaseParameterList()
{
    try {
        m_parameterList.reset();
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph could not release IParameterList");
    }
}

// Writes the list's text as "MessageParameters" (nothing without a list
// or a global light); false when nothing was written.
bool CSceneGraph::StoreParameterList()
{
    if (!d->m_parameterList || !GetGlobalLight()) {
        return false;
    }
    return SetSceneSettingText(kMessageParametersKey, d->m_parameterList->ToXml());
}

// Reads "MessageParameters" into the list (SetParameterListText); `out`
// is emptied and returned.
QString& CSceneGraph::LoadParameterList(QString& out)
{
    out.clear();
    QString text;
    orvia::Variant value;
    if (GetSceneSetting(kMessageParametersKey, &value) && value.ChangeTypeToString(&text) >= 0) {
        SetParameterListText(text);
    }
    return out;
}

// A non-empty text is read into the list; an empty one clears it. False
// without a list or for a text the list refuses.
bool CSceneGraph::SetParameterListText(const QString& text)
{
    if (!d->m_parameterList) {
        return false;
    }
    if (text.isEmpty()) {
        d->m_parameterList->Clear();
        return true;
    }
    return d->m_parameterList->FromXml(text);
}
