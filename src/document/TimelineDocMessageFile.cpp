// The canvas document's message file (docs/formats/message-file.md): the
// header with the canvas standard, the background record, the custom
// objects, the scene's stream, the trailer, and the embedded FBX scenes;
// the reconciliation of a stored canvas with the output it is read into,
// and the restoring of the selection.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/message/MessageEntry.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/message/MessageHeader.h"
#include "document/message/ResolutionReconciler.h"
#include "document/message/StoredBackground.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/DocumentView.h"
#include "document/ports/FbxSceneStore.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/PluginProperties.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The clear code of a scene that a message is read into.
constexpr uint32_t kClearForRead = 20;
const QString kPreloadProperty = QStringLiteral("_Preload");
const QString kFbxGuidProperty = QStringLiteral("FBXSceneGUID");

int32_t ReadPreload(const CSceneGraph* scene)
{
    CPrimitive* light = scene ? scene->GetGlobalLight() : nullptr;
    orvia::Variant value;
    if (!light || !light->GetInternalProperty(kPreloadProperty, &value, 0))
        return 0;
    return static_cast<int32_t>(value.Int64());
}

void WritePreload(CSceneGraph* scene, int32_t frames)
{
    CPrimitive* light = scene ? scene->GetGlobalLight() : nullptr;
    if (light && frames >= 1)
        light->SetInternalProperty(kPreloadProperty, orvia::Variant::FromI4(frames), 0);
}

QString FbxGuid(const CSceneGraph* scene)
{
    CPrimitive* light = scene ? scene->GetGlobalLight() : nullptr;
    QString guid;
    orvia::Variant value;
    if (light && light->GetInternalProperty(kFbxGuidProperty, &value, 0))
        guid = value.String();
    return guid;
}

void Warn(const QString& text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(text, orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
}

// Moves every key and start frame of the scene by `factor` (a message read
// at another frame rate keeps its timing in seconds).
void RetimeScene(CSceneGraph* scene, double factor)
{
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        // The walk by name is bounded by the count and stops where it comes round.
        std::vector<CTransformation*> done;
        QString name;
        const int32_t count = node->GetTransformationCount();
        for (int32_t i = 0; i < count && node->GetNextTransformation(name); ++i) {
            CTransformation* transformation = node->FindTransformation(name);
            if (!transformation || std::find(done.begin(), done.end(), transformation) != done.end())
                break;
            done.push_back(transformation);
            if (transformation->GetLength() > 1)
                transformation->Resize(static_cast<float>((transformation->GetLength() - 1) * factor), true, true);
        }
        const int32_t start = node->GetStartFrame();
        node->SetStartFrame(static_cast<int32_t>(std::lround(start * factor)), false);
    }
}

// The canvas goes back to its first frame (the timeline views with it).
void RewindCanvasTime()
{
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, 0, true, nullptr);
}

} // namespace

// The main frame's answers (the installed service, else the defaults).
orvia::IMessageFrame& CTimelineDoc::Frame() const
{
    if (orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>())
        return *frame;
    return *m_state->m_frameDefaults;
}

// The message record of a scene (null: the current scene), made on first use.
orvia::MessageEntry& CTimelineDoc::GetMessageEntry(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    // The record of a deleted scene whose address a new scene took is not
    // the new scene's: its file name, background and counters go with it.
    std::unique_ptr<orvia::MessageEntry>& entry = m_state->m_entries.Of(scene, scene ? scene->GetLivenessToken() : nullptr);
    if (!entry) {
        entry = std::make_unique<orvia::MessageEntry>();
        entry->canvas = entry->second = entry->native = Frame().GetCanvasCS();
    }
    return *entry;
}

// The records kept for scenes (message records, modified flags, current
// nodes): those of the scenes alive that the document has worked on, and
// the message record of no scene.
std::size_t CTimelineDoc::SceneRecordCount() const
{
    return m_state->m_entries.Size() + m_state->m_sceneModified.Size() + m_state->m_currentNodes.Size();
}

// The whole file: the message body, then the embedded FBX scenes.
void CTimelineDoc::Serialize(CArchive& ar)
{
    CSceneGraph* scene = m_state->m_targetScene ? m_state->m_targetScene : GetCurrentScene();
    m_state->m_serialState = ar.IsLoading() ? kSerialReading : kSerialWriting;
    try {
        SerializeMessage(ar);
    } catch (...) {
        m_state->m_serialState = m_state->m_serialState == kSerialReading ? kSerialRead : kSerialDone;
        throw;
    }
    m_state->m_serialState = m_state->m_serialState == kSerialReading ? kSerialRead : kSerialDone;
    if (scene && (ar.IsLoading() || !ar.m_strFileName.isEmpty())) {
        const QString& file = GetMessageEntry(scene).fileName;
        if (!file.isEmpty())
            ar.m_strFileName = file;
    }
    SerializeFbxScenes(ar, scene);
}

// The FBX scenes behind the body. A message whose FBX part cannot be
// restored still opens; the loss is logged and the operator is told, so that
// a later save is not taken for a complete copy.
void CTimelineDoc::SerializeFbxScenes(CArchive& ar, CSceneGraph* scene)
{
    if (!scene)
        return;
    orvia::IFbxSceneStore* store = orvia::Service<orvia::IFbxSceneStore>();
    try {
        if (store) {
            if (ar.IsStoring())
                store->StoreScenes(ar, scene);
            else
                store->LoadScenes(ar, scene);
            return;
        }
    } catch (const CException& error) {
        if (ar.IsStoring())
            throw;
        const QString text = error.GetErrorMessage();
        CLogger::Instance().Log(7, "Main", "The FBX scenes of %s cannot be read: %s",
                                ar.m_strFileName.toUtf8().constData(), text.toUtf8().constData());
        Warn(QStringLiteral("The imported FBX scene of this message is damaged and was not restored.\n"
                            "Saving the message now stores it without that scene.\n%1")
                 .arg(text));
        return;
    }
    const QString guid = FbxGuid(scene);
    if (ar.IsLoading() && !guid.isEmpty()) {
        CLogger::Instance().Log(7, "Main", "FBX scene %s of %s not restored: no FBX scene store is installed",
                                guid.toUtf8().constData(), ar.m_strFileName.toUtf8().constData());
        Warn(QStringLiteral("This message holds an imported FBX scene that cannot be restored here.\n"
                            "Saving the message now stores it without that scene."));
    }
}

// The message body (or the keyframe body while the timeline-only flag is set).
void CTimelineDoc::SerializeMessage(CArchive& ar)
{
    orvia::IDocumentView* view = GetMfcglView();
    if (m_state->m_timelineOnly) {
        m_state->m_timelineOnly = false;
        SerializeTimeline(ar);
        return;
    }
    if (ar.IsLoading())
        m_state->m_loadingFlag = true;
    else
        BitmapFontRecord::SaveEnableAll(); // the legacy fonts store the state they have now
    CSceneGraph* scene = m_state->m_targetScene ? m_state->m_targetScene : GetCurrentScene();
    m_state->m_targetScene = nullptr;
    if (!scene)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("there is no scene to serialise"));
    orvia::MessageEntry& entry = GetMessageEntry(scene);
    if (view)
        view->MakeContextCurrent();
    if (ar.IsStoring())
        StoreMessageBody(ar, scene, entry);
    else
        LoadMessageBody(ar, scene, entry);
}

// Message file steps.
void CTimelineDoc::StoreMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry)
{
    // The timers run by hand travel in the scene's properties.
    if (orvia::IClockTimerDialog* timers = orvia::Service<orvia::IClockTimerDialog>())
        timers->SaveTimerSlots(scene);
    orvia::MessageHeader header;
    header.animationLength = scene->GetMaxEndFrame();
    header.width = entry.canvas.width;
    header.height = entry.canvas.height;
    header.pixelAspect = static_cast<double>(entry.canvas.aspectNumerator) / entry.canvas.aspectDenominator;
    header.frameRate = entry.canvas.frameRate;
    const CNode* current = GetSelectedNode(scene);
    header.selectedId = current ? current->GetId() : -1;
    for (std::size_t i = 0; i < header.counters.size(); ++i)
        header.counters[i] = entry.counters[i];
    if (Frame().IsEventLogging()) {
        CLogger::Instance().Log(3, "Main", "Resolution for %s is %dx%d %.15f %.2f",
                                m_state->m_messageFile.toUtf8().constData(), header.width, header.height, header.pixelAspect,
                                static_cast<double>(header.frameRate));
    }
    header.Write(ar);
    ExchangeBackground(ar, entry);
    m_state->m_customPrimitives->Serialize(ar);
    try {
        // A save of part of the timeline (Save As, automation) keeps its frames only.
        scene->SerializeMessage(ar, CTransformation::FrameRange{GetFirstFrame(), GetLastSavedFrame()});
        // The canvas view lets go of the context the store made current.
        if (orvia::IDocumentView* view = GetMfcglView()) {
            view->OnUpdate(nullptr, orvia::hint::kRefresh, scene);
            if (view->IsContextCurrent())
                view->ReleaseContext();
        }
    } catch (const CException&) {
        Warn(QStringLiteral("Record failed!"));
        throw;
    }
    scene->SetVersionAndBuild(m_state->m_writerVersion);
    m_state->m_preloadFrames = ReadPreload(scene);
    orvia::MessageTrailer{m_state->m_writerVersion, m_state->m_preloadFrames}.Write(ar);
}

void CTimelineDoc::LoadMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry)
{
    scene->Clear(kClearForRead);
    // The objects cleared took their property containers with them, those
    // the file's block had just put in among them: the block goes in again.
    if (orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>())
        properties->RestoreReadProperties(scene);
    entry.background.reset();
    if (orvia::IDocumentView* view = GetMfcglView())
        view->MakeContextCurrent();
    orvia::MessageHeader header;
    header.version = orvia::MessageHeader::ReadVersion(ar);
    ar.SetObjectSchema(header.version);
    const CS start = entry.canvas;
    CS output;
    if (!Frame().GetOutputCS(&output))
        output = Frame().GetCanvasCS();
    orvia::ReconciledStandard reconciled;
    CS fileStandard = start;
    if (header.IsLegacy()) {
        reconciled.standard = Frame().GetCanvasCS();
    } else {
        if (header.version > orvia::MessageHeader::kFileVersion) {
            scene->CreateDefaultContent();
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("message file version %1 is newer than this program reads (%2)")
                                        .arg(header.version)
                                        .arg(orvia::MessageHeader::kFileVersion));
        }
        header.ReadFields(ar);
        if (header.version >= 11) {
            const std::size_t stored = header.version >= 12 ? 7 : 5;
            for (std::size_t i = 0; i < stored; ++i)
                entry.counters[i] = header.counters[i];
        }
        if (header.version >= 13)
            ExchangeBackground(ar, entry);
        if (header.version == 14)
            m_state->m_customPrimitives->LoadLegacyHotSpots(ar);
        else if (header.version > 14)
            m_state->m_customPrimitives->Serialize(ar);
        fileStandard = header.Standard();
        reconciled = orvia::ReconcileResolution(fileStandard, output, Frame().IsAutoStandardsConversion());
    }
    entry.changeWord = reconciled.changeWord;
    entry.native = fileStandard;
    if (Frame().IsEventLogging() && reconciled.changeWord != 0) {
        CLogger::Instance().Log(3, "Main", "Resolution was %dx%d %.3f %.2f, now %dx%d %.3f %.2f for canvas %dx%d %.3f %.2f",
                                fileStandard.width, fileStandard.height, fileStandard.GetPixelAspect(),
                                static_cast<double>(fileStandard.frameRate), reconciled.standard.width,
                                reconciled.standard.height, reconciled.standard.GetPixelAspect(),
                                static_cast<double>(reconciled.standard.frameRate), output.width, output.height,
                                output.GetPixelAspect(), static_cast<double>(output.frameRate));
    }
    entry.canvas = reconciled.standard;
    entry.second = reconciled.standard;
    LoadSceneGuarded(ar, scene, entry, header.version, header.version >= 10 ? header.selectedId : -1);
    if (header.version >= 16) {
        int32_t preload = 0;
        ar >> preload;
        if (ReadPreload(scene) != preload)
            WritePreload(scene, preload);
        m_state->m_preloadFrames = preload;
        uint32_t reserved = 0;
        for (int i = 0; i < orvia::MessageTrailer::kReservedWords; ++i)
            ar >> reserved;
    }
    if ((reconciled.changeWord & orvia::MessageEntry::kRateChanged) != 0
        && reconciled.standard.frameRate != fileStandard.frameRate)
        RetimeScene(scene, reconciled.rateRatio);
    // The canvas opens on the message's preview frame when the main frame asks.
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (buffer && Frame().GetShowPreviewFrame())
        buffer->ShowPreviewFrame(true, true);
    // The canvas view checks the clips, movies and fonts the message names;
    // a message read before there is one is checked when it is first shown.
    if (orvia::IDocumentView* view = GetMfcglView())
        view->VerifyLoadedScene(*scene);
    else
        SetPrepareOnFirstShow(true);
}

// The scene's stream and what follows it inside the guard: a failure leaves
// an empty scene named "Untitled" and passes the exception on.
void CTimelineDoc::LoadSceneGuarded(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry, uint32_t version,
                                    int32_t storedId)
{
    try {
        scene->SerializeMessage(ar);
        if (version >= 16) {
            QString writer;
            ar >> writer;
            scene->SetVersionAndBuild(writer);
        }
        ApplyPluginProperties(scene);
        // Older writers' meanings are brought to the present ones before
        // anyone hears of the message (the writer version is known by now).
        scene->ApplyLoadFixups();
        // The data objects take their stored source only now: the message's
        // named properties came in after its objects.
        scene->RefreshDataObjects();
        // The message is read: its data objects that preview on read show
        // their first record (the preview completes before the read goes
        // on), plug-ins hear of it and the scene's embedded macro runs.
        if (!m_state->m_restoringCanvas) {
            scene->PreviewDataObjects(false);
            FireProgramEvent(kEventMessageRead, m_state->m_frameBuffers->GetCurrentNumber());
            OnSceneEvent(kEventMessageRead, scene);
        }
        // What the objects made of GL is finished; the host context is let go.
        CGL* host = GL(ContextTypeWin);
        host->Flush();
        host->MakeCurrent(nullptr, nullptr);
        if (orvia::IClockTimerDialog* timers = orvia::Service<orvia::IClockTimerDialog>())
            timers->RestoreTimerSlots(scene);
        if (ar.m_pDocument == this) {
            UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, scene);
            UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), scene);
            RestoreSelection(scene, storedId, version);
            RewindCanvasTime();
            // The message's custom objects are all read: each tells its plug-in it was made.
            m_state->m_customPrimitives->NotifyCreated();
            // Pauses on GPI inputs that a global action also uses are pointed out.
            scene->CheckGpiPauseConflicts();
        }
    } catch (const CException&) {
        try {
            scene->Clear(kClearForRead);
            RewindCanvasTime();
            entry.background.reset();
            entry.name = QStringLiteral("Untitled");
        } catch (...) {
            // The clean-up of a failed read reports nothing of its own.
        }
        throw;
    }
}

// The stored current node, else the last top-level timeline node (logged).
// A scene without timeline nodes selects nothing: an empty canvas that was
// saved opens again.
void CTimelineDoc::RestoreSelection(CSceneGraph* scene, int32_t storedId, uint32_t version)
{
    CNode* node = (version >= 10 && storedId != -1) ? scene->GetNodeById(storedId) : nullptr;
    if (!node) {
        node = scene->GetLastNode(false);
        if (!node) {
            SetCurrentNode(nullptr, scene);
            return;
        }
        CLogger::Instance().Log(7, "Main", "Selected node %d not found, selecting last node %s", storedId,
                                node->GetName().c_str());
    }
    UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    if (GetSelectedNode(scene) != node)
        SetCurrentNode(node, scene);
}

// The background record; 1 when a background was written or read.
int32_t CTimelineDoc::SerializeBackground(CArchive& ar)
{
    return ExchangeBackground(ar, GetMessageEntry());
}

int32_t CTimelineDoc::ExchangeBackground(CArchive& ar, orvia::MessageEntry& entry)
{
    if (ar.IsStoring()) {
        auto* background = dynamic_cast<orvia::CStoredBackground*>(entry.background.get());
        if (!background) {
            ar << uint32_t{0};
            return 0;
        }
        ar << uint32_t{1} << uint32_t{0} << background->GetBackgroundKind();
        background->Serialize(ar);
        return 1;
    }
    uint32_t present = 0;
    ar >> present;
    if (present == 0)
        return 0;
    uint32_t reserved = 0;
    int32_t kind = 0;
    ar >> reserved >> kind;
    auto background = std::make_unique<orvia::CStoredBackground>();
    background->Serialize(ar);
    entry.background = std::move(background);
    return 1;
}
