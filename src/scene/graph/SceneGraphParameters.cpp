// CSceneGraph's message parameters: the data provider's parameter list of
// the scene, made with the scene, stored as the scene setting
// "MessageParameters" and read back from it.

#include "scene/graph/SceneGraph.h"

#include "platform/dispatch/Variant.h"
#include "scene/safety/CaughtException.h"
#include "scene/ports/ParameterList.h"

namespace {

const QString kMessageParametersKey = QStringLiteral("MessageParameters");

} // namespace

std::unique_ptr<orvia::IParameterList> CSceneGraph::MakeParameterList()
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

void CSceneGraph::ReleaseParameterList()
{
    try {
        m_parameterList.reset();
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph could not release IParameterList");
    }
}

bool CSceneGraph::StoreParameterList()
{
    if (!m_parameterList || !GetGlobalLight()) {
        return false;
    }
    return SetSceneSettingText(kMessageParametersKey, m_parameterList->ToXml());
}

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

bool CSceneGraph::SetParameterListText(const QString& text)
{
    if (!m_parameterList) {
        return false;
    }
    if (text.isEmpty()) {
        m_parameterList->Clear();
        return true;
    }
    return m_parameterList->FromXml(text);
}
