#include "plugins/objects3d/PluginExDialogInterface.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoModKF.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExObject.h"
#include "scene/node/Node.h"

#include <QGuiApplication>

namespace orvia::plugins {

namespace {

constexpr int32_t kDialogDefaultInterpolation = -1;
constexpr uint32_t kDialogKeyFlags = 1;
constexpr int32_t kDialogKeyField = 0;

bool DialogButtonHeld()
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

int32_t DialogSetParam(OrviaDialogInterface* self, int32_t index, double value, int32_t kind)
{
    return self && CPluginExDialogInterface::FromInterface(self)->SetParam(index, value, kind) ? 1 : 0;
}

int32_t DialogGetParam(OrviaDialogInterface* self, int32_t index, double* value)
{
    return self && CPluginExDialogInterface::FromInterface(self)->GetParam(index, value) ? 1 : 0;
}

int32_t DialogEnableUndo(OrviaDialogInterface* self, int32_t enable)
{
    return self && CPluginExDialogInterface::FromInterface(self)->EnableUndo(enable != 0) ? 1 : 0;
}

} // namespace

const OrviaDialogOps& CPluginExDialogInterface::Operations()
{
    static const OrviaDialogOps kOps{&DialogSetParam, &DialogGetParam, &DialogEnableUndo};
    return kOps;
}

CPluginExDialogInterface::CPluginExDialogInterface(QWidget* dialogParent, CPluginExObject& object)
    : OrviaDialogInterface{&Operations(), dialogParent}, m_object(&object)
{
}

CPluginExDialogInterface::~CPluginExDialogInterface() = default;

void CPluginExDialogInterface::Retire()
{
    m_retired = true;
    m_pendingUndo.reset();
}

bool CPluginExDialogInterface::EnableUndo(bool enable)
{
    if (m_retired)
        return false;
    m_recordUndo = enable;
    return true;
}

bool CPluginExDialogInterface::GetParam(int32_t index, double* value) const
{
    CNode* node = m_object->GetOwnerNode();
    if (m_retired || !node || !value || index < 0 || index > kLastParameterIndex)
        return false;
    return node->GetAttributeAt(kFirstParameterAttribute + index, value, m_object->GetCurrentFrame(),
                                kDialogKeyField);
}

bool CPluginExDialogInterface::SetParam(int32_t index, double value, int32_t kind)
{
    CNode* node = m_object->GetOwnerNode();
    if (m_retired || !node || index < 0 || index > kLastParameterIndex)
        return false;
    const int32_t attribute = kFirstParameterAttribute + index;
    const int32_t frame = kind == kFirstFrameKind ? 0 : m_object->GetCurrentFrame();
    const int32_t interpolation = kind >= 0 && kind <= kLastInterpolationKind ? kind : kDialogDefaultInterpolation;
    CTimelineDoc* document = Service<CTimelineDoc>();
    const bool undo = m_recordUndo && document && node->GetScene() && node->GetScene() == document->GetCurrentScene();
    if (undo && !m_pendingUndo)
        m_pendingUndo = std::make_unique<CUndoModKF>(node, frame);
    if (document && document->IsGlobalKeyframes())
        node->OffsetAttributeKeys(attribute, frame, value, false, false);
    else
        node->SetKeyFrame(attribute, frame, value, interpolation, kDialogKeyFlags, nullptr, true);
    if (!undo)
        return true;
    SettlePendingUndo(DialogButtonHeld());
    document->UpdateAllViews(nullptr, hint::kAttributeChanged | (static_cast<uint32_t>(attribute) << 16), node);
    return true;
}

void CPluginExDialogInterface::SettlePendingUndo(bool buttonHeld)
{
    if (buttonHeld || !m_pendingUndo)
        return;
    // RecordUndoEvent drops a step that changed nothing.
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->RecordUndoEvent(std::move(m_pendingUndo));
    m_pendingUndo.reset();
}

} // namespace orvia::plugins
