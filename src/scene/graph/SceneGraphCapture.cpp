// CSceneGraph as a clip for an editing system: the capture converter
// (CDelayCalc) that lays the scene's timing out as output frames, the
// capture options that switch its transition workflow, and the capture
// position that an editing system moves through the clip.
//
// The capture lock guards the converter only. A build walks the registries
// and switches nodes' transformations under it, so it comes before the
// registry and node locks; it is never held while a transform is activated
// (which takes the scene lock).

#include "scene/graph/SceneGraph.h"

#include "scene/safety/CaughtException.h"
#include "scene/graph/DelayCalc.h"

void CSceneGraph::DelayCalcDeleter::operator()(CDelayCalc* converter) const
{
    delete converter;
}

CDelayCalc& CSceneGraph::ConverterLocked()
{
    if (!m_captureConverter) {
        m_captureConverter.reset(new CDelayCalc);
    }
    return *m_captureConverter;
}

void CSceneGraph::CalculateAnimLength()
{
    try {
        std::lock_guard<std::mutex> guard(m_captureLock);
        ConverterLocked().Build(*this);
    } catch (...) {
        orvia::LogCaughtSceneException("OSG", "CSceneGraph::CalculateAnimLength caught exception");
    }
}

bool CSceneGraph::GetCaptureOptions() const
{
    std::lock_guard<std::mutex> guard(m_captureLock);
    return m_captureConverter && m_captureConverter->GetTransitionWorkflow();
}

void CSceneGraph::SetCaptureOptions(bool on)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_captureLock);
        CDelayCalc& converter = ConverterLocked();
        changed = converter.GetTransitionWorkflow() != on;
        converter.SetTransitionWorkflow(on);
    }
    if (changed) {
        CalculateAnimLength();
    }
}

int32_t CSceneGraph::StartCapture(int32_t position)
{
    m_capturePosition.store(position);
    if (!GetCaptureOptions()) {
        ActivateStoredTransition();
        return position;
    }
    QString name;
    const int32_t frame = MapCaptureFrame(position, &name);
    // Activation takes the scene lock: it runs after the converter's lock
    // is given back. A converter not built yet names no transform.
    if (!name.isEmpty() && name != GetActiveTransformName()) {
        ActivateTransform(name, kRefreshViews);
    }
    return frame;
}

bool CSceneGraph::ActivateStoredTransition()
{
    if (!IsEditingSystemMode()) {
        return false;
    }
    QString name;
    GetSceneSettingText(QStringLiteral("_Active Transition"), &name);
    return ActivateTransform(name, kRefreshViews);
}

int32_t CSceneGraph::GetAdjustedAnimationLength()
{
    if (IsPluginWorkflowActive()) {
        CalculateAnimLength();
        const int32_t length = GetCaptureLength();
        if (length > 0) {
            return length;
        }
    }
    return GetMaxEndFrame();
}

int32_t CSceneGraph::MapCaptureFrame(int32_t position, QString* name)
{
    std::lock_guard<std::mutex> guard(m_captureLock);
    return ConverterLocked().MapFrame(position, name);
}

bool CSceneGraph::IsCaptureHoldFrame(int32_t position)
{
    std::lock_guard<std::mutex> guard(m_captureLock);
    return ConverterLocked().IsHoldFrame(position);
}

int32_t CSceneGraph::GetCaptureLength()
{
    std::lock_guard<std::mutex> guard(m_captureLock);
    return ConverterLocked().GetLength();
}

int32_t CSceneGraph::GetCaptureTransitionLength(const QString& transform)
{
    std::lock_guard<std::mutex> guard(m_captureLock);
    return ConverterLocked().GetTransitionLength(*this, transform);
}
