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
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/safety/CaughtException.h"
#include "scene/graph/DelayCalc.h"

void CSceneGraph::Data::DelayCalcDeleter::operator()(CDelayCalc* converter) const
{
    delete converter;
}

CDelayCalc& CSceneGraph::Data::ConverterLocked()
{
    if (!m_captureConverter) {
        m_captureConverter.reset(new CDelayCalc);
    }
    return *m_captureConverter;
}

// Rebuilds the converter from the scene; an exception is logged ("OSG",
// "CSceneGraph::CalculateAnimLength caught exception").
void CSceneGraph::CalculateAnimLength()
{
    try {
        std::lock_guard<std::mutex> guard(d->m_captureLock);
        d->ConverterLocked().Build(*this);
    } catch (...) {
        orvia::LogCaughtSceneException("OSG", "CSceneGraph::CalculateAnimLength caught exception");
    }
}

// The converter's capture-options flag (the transition workflow); a
// change rebuilds it.
bool CSceneGraph::GetCaptureOptions() const
{
    std::lock_guard<std::mutex> guard(d->m_captureLock);
    return d->m_captureConverter && d->m_captureConverter->GetTransitionWorkflow();
}

void CSceneGraph::SetCaptureOptions(bool on)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(d->m_captureLock);
        CDelayCalc& converter = d->ConverterLocked();
        changed = converter.GetTransitionWorkflow() != on;
        converter.SetTransitionWorkflow(on);
    }
    if (changed) {
        CalculateAnimLength();
    }
}

// Stores the capture position. With the capture options on: the output
// frame's source frame, activating the transform that plays there when
// it is not the active one. Otherwise the stored transition of the
// editing-system mode is activated and the position returned.
int32_t CSceneGraph::StartCapture(int32_t position)
{
    d->m_capturePosition.store(position);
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

// In the editing-system mode: activates the message's "_Active
// Transition"; false otherwise.
bool CSceneGraph::ActivateStoredTransition()
{
    if (!IsEditingSystemMode()) {
        return false;
    }
    QString name;
    d->GetSceneSettingText(QStringLiteral("_Active Transition"), &name);
    return ActivateTransform(name, kRefreshViews);
}

// The converter's length in the plug-in mode when it is above 0; else
// GetMaxEndFrame.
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

// The converter's answers (under its lock): the source frame of an
// output frame with the transform playing there (`name` may be null),
// whether it is a hold frame, the output length, and the output length
// of one transform (-1 when it does not play).
int32_t CSceneGraph::MapCaptureFrame(int32_t position, QString* name)
{
    std::lock_guard<std::mutex> guard(d->m_captureLock);
    return d->ConverterLocked().MapFrame(position, name);
}

bool CSceneGraph::IsCaptureHoldFrame(int32_t position)
{
    std::lock_guard<std::mutex> guard(d->m_captureLock);
    return d->ConverterLocked().IsHoldFrame(position);
}

int32_t CSceneGraph::GetCaptureLength()
{
    std::lock_guard<std::mutex> guard(d->m_captureLock);
    return d->ConverterLocked().GetLength();
}

int32_t CSceneGraph::GetCaptureTransitionLength(const QString& transform)
{
    std::lock_guard<std::mutex> guard(d->m_captureLock);
    return d->ConverterLocked().GetTransitionLength(*this, transform);
}
