#include "events/chain/PlaybackEvent.h"

#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEventChain.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

namespace {

constexpr size_t kCopyGrowBytes = 1024;
constexpr size_t kCopyBufferBytes = 4096;

} // namespace

CPlaybackEvent::CPlaybackEvent(int32_t kind, CTransformation* transformation)
    : m_transformation(transformation), m_kind(kind)
{
}

CPlaybackEvent::~CPlaybackEvent()
{
    // The rest of the chain goes one event at a time: a long chain read
    // from a file must not recurse through the stack.
    std::unique_ptr<CPlaybackEvent> next = std::move(m_next);
    while (next) {
        std::unique_ptr<CPlaybackEvent> after = std::move(next->m_next);
        next.reset();
        next = std::move(after);
    }
}

void CPlaybackEvent::Serialize(CArchive& ar)
{
    SerializeCommon(ar);
}

void CPlaybackEvent::SerializeCommon(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kCommonVersion << m_trigger;
        for (int32_t word : m_parameters) {
            ar << word;
        }
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    int32_t trigger = m_trigger;
    if (version != kTriggerInParametersVersion) {
        trigger = orvia::archive::ReadLong(ar);
    }
    for (int32_t& word : m_parameters) {
        word = orvia::archive::ReadLong(ar);
    }
    m_trigger = version == kTriggerInParametersVersion ? m_parameters[0] : trigger;
}

QString CPlaybackEvent::GetTypeName() const
{
    return QStringLiteral("Generic");
}

bool CPlaybackEvent::Fire()
{
    return false;
}

void CPlaybackEvent::GetDescription(QString& text) const
{
    text = GetTypeName();
}

CPlaybackEvent* CPlaybackEvent::FindByKind(int32_t kind)
{
    for (CPlaybackEvent* event = this; event; event = event->m_next.get()) {
        if (event->m_kind == kind) {
            return event;
        }
    }
    return nullptr;
}

CPlaybackEvent* CPlaybackEvent::FindByTrigger(int32_t trigger)
{
    for (CPlaybackEvent* event = this; event; event = event->m_next.get()) {
        if (event->m_trigger == trigger) {
            return event;
        }
    }
    return nullptr;
}

CPlaybackEvent* CPlaybackEvent::Find(int32_t trigger, int32_t kind)
{
    for (CPlaybackEvent* event = FindByTrigger(trigger); event; event = event->m_next.get()) {
        if (event->m_trigger == trigger && event->m_kind == kind) {
            return event;
        }
    }
    return nullptr;
}

bool CPlaybackEvent::Append(std::unique_ptr<CPlaybackEvent> event)
{
    if (!event) {
        return false;
    }
    CPlaybackEvent* last = this;
    while (last->m_next) {
        last = last->m_next.get();
    }
    last->m_next = std::move(event);
    return true;
}

void CPlaybackEvent::CopyFrom(const CPlaybackEvent& source)
{
    try {
        CMemFile file(kCopyGrowBytes);
        {
            CArchive store(&file, CArchive::store, kCopyBufferBytes);
            // Storing leaves the source as it is.
            const_cast<CPlaybackEvent&>(source).Serialize(store);
            store.Close();
        }
        file.SeekToBegin();
        CArchive load(&file, CArchive::load, kCopyBufferBytes);
        Serialize(load);
        load.Close();
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
}

int32_t CPlaybackEvent::GetKeyFrame() const
{
    if (!m_transformation) {
        return -1;
    }
    const int32_t attribute = orvia::attr::PlaybackEvent;
    for (int32_t key = m_transformation->GetFirstKeyFrame(attribute); key >= 0;
         key = m_transformation->GetNextKeyFrame(attribute, key)) {
        KeyFrame data;
        if (!m_transformation->GetKeyData(attribute, key, data)) {
            continue;
        }
        const auto* chain = dynamic_cast<const CPlaybackEventChain*>(m_transformation->FindEventChain(data.value));
        if (chain && chain->GetHead() == this) {
            return key;
        }
    }
    return -1;
}

CNode* CPlaybackEvent::GetNode() const
{
    return m_transformation ? dynamic_cast<CNode*>(m_transformation->GetNode()) : nullptr;
}

void CPlaybackEvent::SetTransformation(CTransformation* transformation)
{
    for (CPlaybackEvent* event = this; event; event = event->m_next.get()) {
        event->m_transformation = transformation;
    }
}

int32_t CPlaybackEvent::GetParameter(int32_t index) const
{
    return index >= 0 && index < kParameterCount ? m_parameters[static_cast<size_t>(index)] : 0;
}

void CPlaybackEvent::SetParameter(int32_t index, int32_t value)
{
    if (index >= 0 && index < kParameterCount) {
        m_parameters[static_cast<size_t>(index)] = value;
    }
}

CSceneGraph* CPlaybackEvent::GetScene() const
{
    CNode* node = GetNode();
    return node ? node->GetScene() : nullptr;
}

orvia::ISceneOutput* CPlaybackEvent::GetOutput() const
{
    CSceneGraph* scene = GetScene();
    return scene ? scene->GetFrameBuffer() : nullptr;
}

bool CPlaybackEvent::IsOffline() const
{
    const orvia::ISceneOutput* output = GetOutput();
    return output && output->IsRenderingOffline();
}

bool CPlaybackEvent::IsExporting() const
{
    const orvia::ISceneOutput* output = GetOutput();
    return output && output->IsExporting();
}
