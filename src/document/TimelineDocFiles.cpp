// The canvas document's message files by path: reading and writing them,
// opening a message (a file that cannot be read leaves the canvas as it
// was), the save checks, saving, recording and the error reports.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/export/AnimationExporter.h"
#include "document/export/BrowserThumbnail.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/LastMessageRead.h"
#include "document/message/MessageEntry.h"
#include "document/message/ToggleFile.h"
#include "document/ports/AssetBrowser.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/FindReplace.h"
#include "document/ports/MessageNumberBar.h"
#include "document/ports/PluginProperties.h"
#include "document/undo/UndoEvent.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/WholeFile.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneOutput.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <new>
#include <string>
#include <string_view>

namespace {

// The scene's clear before a read: every node goes, the registries reset.
constexpr uint32_t kClearForEmptyFile = CSceneGraph::kClearAll | CSceneGraph::kClearDestroying;
// A read forgets every step but the edits of flagged objects: the objects
// the message brought are what the operator starts from, not additions
// that Undo could take away again.
constexpr int32_t kFilesReadClearMask = CUndoEvent::kCategoryOrdinary | CUndoEvent::kCategoryBackground;

// A message written into memory.
void StoreMessage(CTimelineDoc& doc, CSceneGraph* scene, const QString& path, CMemFile& memory)
{
    CArchive ar(&memory, CArchive::store);
    ar.m_pDocument = &doc;
    ar.m_strFileName = path;
    doc.SetTargetEntry(scene);
    doc.Serialize(ar);
    ar.Close();
}

// The bytes of a message written into memory.
std::string StoreToBytes(CTimelineDoc& doc, CSceneGraph* scene, const QString& path)
{
    CMemFile memory;
    StoreMessage(doc, scene, path, memory);
    const auto data = memory.GetData();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

// What the scene's reader last said it was reading (the document's stream
// sections keep it); null while another owner holds the sections.
orvia::CDocumentStreamSections* LoadDiagnostics()
{
    return dynamic_cast<orvia::CDocumentStreamSections*>(orvia::Service<orvia::ISceneStreamSections>());
}

bool IsInvalidFormat(int cause)
{
    return cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex
        || cause == CArchiveException::badClass || cause == CArchiveException::badSchema;
}

} // namespace

// Shows a message box with the text (exclamation icon) through the prompt service.
void CTimelineDoc::ShowMessage(const QString& text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(text, orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
}

// Reads / writes a message file; throw the archive's and file's
// exceptions. Writing goes to a temporary file in the same folder that
// is synced and renamed over the path: a failing save leaves the old
// file as it was.
void CTimelineDoc::ReadMessageFile(const QString& path)
{
    CFile file(path, CFile::modeRead | CFile::typeBinary);
    if (file.GetLength() == 0) {
        // An empty file is an empty canvas: the scene is cleared and the
        // open succeeds.
        CSceneGraph* scene = m_state->m_targetScene ? m_state->m_targetScene : GetCurrentScene();
        m_state->m_targetScene = nullptr;
        if (scene) {
            scene->Clear(kClearForEmptyFile);
            GetMessageEntry(scene).background.reset();
            UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
        }
        m_state->m_modified = false;
        return;
    }
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    ar.m_strFileName = path;
    Serialize(ar);
    ar.Close();
}

// The message goes to memory first, then to a temporary file beside the
// path that is synced and renamed over it: a save that fails at any point
// leaves the previous file byte for byte as it was.
void CTimelineDoc::WriteMessageFile(const QString& path)
{
    CMemFile memory;
    StoreMessage(*this, m_state->m_targetScene, path, memory);
    orvia::WriteWholeFile(path, memory);
}

// The message with the plug-in properties behind it, written whole or not
// at all, the failure reported; false when it failed. Program events 1
// (before) and 2 (after a save that worked) go out with the current
// channel's number.
bool CTimelineDoc::SaveMessage(const QString& path)
{
    const int32_t number = GetFrameBufferNumber();
    m_state->m_savingPath = path;
    FireProgramEvent(kEventSaving, number);
    try {
        CMemFile memory;
        StoreMessage(*this, m_state->m_targetScene, path, memory);
        memory.SetFilePath(path);
        AppendPluginProperties(memory, GetCurrentScene());
        orvia::WriteWholeFile(path, memory);
    } catch (const CException& error) {
        m_state->m_savingPath.clear();
        ReportLoadError(path, &error, true);
        return false;
    }
    FireProgramEvent(kEventSaved, number);
    m_state->m_savingPath.clear();
    return true;
}

void CTimelineDoc::FireProgramEvent(int32_t event, int32_t frameBuffer)
{
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>())
        events->FireEventEx(event, orvia::Variant::FromI4(frameBuffer));
}

// The scene an open without a given scene reads into: the current one;
// when the current channel's canvas holds none, a scene added to it.
CSceneGraph* CTimelineDoc::OpenTargetScene()
{
    if (CSceneGraph* scene = GetCurrentScene())
        return scene;
    // A channel whose canvas holds no scene yet (the output channels start
    // empty; the main frame's reads add one the same way) gets one to read into.
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    CSceneGraph* scene = buffer ? buffer->AddScene() : nullptr;
    if (scene)
        CLogger::Instance().Log(3, "Main", "FB%d had no canvas scene: one was added for the open", buffer->GetNumber());
    return scene;
}

// Opens the message into the scene (null: the current one). A file
// that cannot be read is reported and the canvas is put back as it was.
// Program event 3 goes out before the read, 4 after it worked, 5 after
// it failed.
bool CTimelineDoc::OpenMessage(const QString& path, CSceneGraph* scene)
{
    if (Frame().IsEventLogging())
        CLogger::Instance().Log(1, "Primitive Load", "OnOpenDocument called for %s", path.toUtf8().constData());
    m_state->m_serialState = kSerialIdle;
    if (orvia::CDocumentStreamSections* diagnostics = LoadDiagnostics())
        diagnostics->ResetProgress();
    if (LiveCount() > 1) {
        ShowMessage(QStringLiteral("File open failed!\nA scene is already open."));
        return false;
    }
    scene = scene ? scene : OpenTargetScene();
    if (!scene) {
        ReportLoadError(path, nullptr, false);
        return false;
    }
    // The load-time property definitions stand while the file's objects are
    // read; the plug-in properties come from the file first.
    orvia::IPluginProperties* properties = orvia::Service<orvia::IPluginProperties>();
    if (properties)
        properties->RegisterLoadProperties(scene);
    ReadPluginProperties(path, scene);
    const bool opened = OpenRegisteredMessage(path, scene);
    if (properties)
        properties->UnregisterLoadProperties();
    return opened;
}

// The plug-in host's part in opening and saving (TimelineDocPluginProperties.cpp).
bool CTimelineDoc::OpenRegisteredMessage(const QString& path, CSceneGraph* scene)
{
    // What the canvas holds now, so that a file that cannot be read leaves it as it was.
    std::string before;
    const orvia::MessageEntry& entry = GetMessageEntry(scene);
    const QString previousFile = m_state->m_messageFile;
    const QString previousName = entry.name;
    const QString previousEntryFile = entry.fileName;
    try {
        before = StoreToBytes(*this, scene, QString());
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "The open canvas could not be kept before reading %s: %s",
                                path.toUtf8().constData(), error.GetErrorMessage().toUtf8().constData());
    }
    m_state->m_messageFile = path;
    GetMessageEntry(scene).fileName = path;
    const orvia::ISceneOutput* output = scene->GetDefaultFrameBuffer();
    const int32_t number = output ? output->GetNumber() : GetFrameBufferNumber();
    FireProgramEvent(kEventOpening, number);
    try {
        SetTargetEntry(scene);
        ReadMessageFile(path);
        ResetUndoList(kFilesReadClearMask);
        // The objects the read added are the message as stored.
        SetModified(false, scene);
        // A search running in the find-and-replace window starts again on the new message.
        if (orvia::IFindReplace* find = orvia::Service<orvia::IFindReplace>())
            find->ResetSearch();
        FireProgramEvent(kEventOpened, number);
        EvaluateReadRules(scene);
        if (scene->GetActiveTransformName() != QLatin1String("Default")) {
            UpdateAllViews(nullptr, orvia::hint::kSceneChanged, scene);
            UpdateAllViews(nullptr, orvia::hint::kTransformActivated, scene);
        }
        if (Frame().IsEventLogging())
            CLogger::Instance().Log(1, "Primitive Load", "OnOpenDocument exited successfully");
        return true;
    } catch (const CException& error) {
        ReportFailedOpen(path, LoadErrorText(path, &error, false), scene, before, previousFile, previousName,
                         previousEntryFile, number);
        ResetUndoList(kFilesReadClearMask);
        return false;
    } catch (const std::bad_alloc&) {
        // A file that asks for more memory than there is: refused like a damaged one.
        ReportFailedOpen(path, QStringLiteral("Not enough memory to open %1.").arg(GetFileTitle(path, false)), scene,
                         before, previousFile, previousName, previousEntryFile, number);
        ResetUndoList(kFilesReadClearMask);
        return false;
    }
}

// A failed open: event 5, the canvas put back from `before`, the names
// restored, the text logged and shown.
void CTimelineDoc::ReportFailedOpen(const QString& path, const QString& text, CSceneGraph* scene,
                                    const std::string& before, const QString& previousFile,
                                    const QString& previousName, const QString& previousEntryFile, int32_t number)
{
    FireProgramEvent(kEventOpenFailed, number);
    m_state->m_targetScene = nullptr;
    m_state->m_serialState = kSerialIdle;
    if (!before.empty()) {
        try {
            CMemFile memory(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(before.data()), before.size()));
            CArchive ar(&memory, CArchive::load);
            ar.m_pDocument = this;
            SetTargetEntry(scene);
            m_state->m_restoringCanvas = true;
            Serialize(ar);
            m_state->m_restoringCanvas = false;
        } catch (const CException& restore) {
            m_state->m_restoringCanvas = false;
            CLogger::Instance().Log(15, "Main", "The canvas could not be put back after %s failed: %s",
                                    path.toUtf8().constData(), restore.GetErrorMessage().toUtf8().constData());
        }
    }
    m_state->m_targetScene = nullptr;
    m_state->m_serialState = kSerialIdle;
    m_state->m_messageFile = previousFile;
    GetMessageEntry(scene).name = previousName;
    GetMessageEntry(scene).fileName = previousEntryFile;
    CLogger::Instance().Log(7, "Main", "%s", text.toUtf8().constData());
    ShowMessage(text);
}

// The error text of a failed open or save (shown by ReportLoadError).
QString CTimelineDoc::LoadErrorText(const QString& path, const CException* error, bool saving) const
{
    const QString title = path.isEmpty() ? QStringLiteral("an unnamed file") : GetFileTitle(path, false);
    if (const auto* archive = dynamic_cast<const CArchiveException*>(error)) {
        QString text = IsInvalidFormat(archive->m_cause)
            ? QStringLiteral("Unexpected file format: %1 is not a message this program can read.").arg(title)
            : QStringLiteral("%1 %2.").arg(saving ? QStringLiteral("Cannot save") : QStringLiteral("Cannot open"), title);
        text += QStringLiteral("\n") + archive->GetErrorMessage();
        // A read that failed inside the scene says where.
        using Item = orvia::ISceneStreamSections::Progress;
        const orvia::CDocumentStreamSections* diagnostics = LoadDiagnostics();
        if (!saving && diagnostics && !diagnostics->GetProgress(Item::CurrentItem).isEmpty()) {
            CSceneGraph* scene = const_cast<CTimelineDoc*>(this)->GetCurrentScene();
            const QString writer = scene ? scene->GetVersionAndBuild() : QString();
            text += QStringLiteral("\n\nMessage Saved In:\t%1\nObject Being Read:\t\"%2\" (%3)\nLast Object Read:\t\"%4\" (%5)")
                        .arg(writer, diagnostics->GetProgress(Item::CurrentItem),
                             diagnostics->GetProgress(Item::CurrentType), diagnostics->GetProgress(Item::LastItem),
                             diagnostics->GetProgress(Item::LastType));
        }
        return text;
    }
    if (const auto* file = dynamic_cast<const CFileException*>(error)) {
        return QStringLiteral("%1 %2: %3")
            .arg(saving ? QStringLiteral("Cannot save") : QStringLiteral("Cannot open"), path, file->GetErrorMessage());
    }
    if (error)
        return error->GetErrorMessage();
    return saving ? QStringLiteral("Failed to save document %1.").arg(title)
                  : QStringLiteral("Failed to open document %1.").arg(title);
}

void CTimelineDoc::ReportLoadError(const QString& path, const CException* error, bool saving)
{
    const QString text = LoadErrorText(path, error, saving);
    CLogger::Instance().Log(7, "Main", "%s", text.toUtf8().constData());
    ShowMessage(text);
}

bool CTimelineDoc::CheckSavePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        ShowMessage(QStringLiteral("Directory %1 does not exist. Cannot save").arg(info.absolutePath()));
        m_state->m_messageNumberValid = true;
        return false;
    }
    if (info.exists() && !info.isWritable()) {
        ShowMessage(QStringLiteral("%1 is read only. Cannot save").arg(path));
        m_state->m_messageNumberValid = true;
        return false;
    }
    if (info.exists() && Frame().ConfirmOnOverwrite()) {
        const QString base = info.completeBaseName();
        bool digits = !base.isEmpty();
        for (const QChar c : base)
            digits = digits && c.isDigit();
        const QString title = digits ? QStringLiteral("Confirm Overwrite - %1").arg(base.toInt())
                                     : QStringLiteral("Confirm Overwrite");
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("Overwrite existing file?\n%1\nModified: %2, Size: %3 bytes")
                .arg(path, info.lastModified().toString(Qt::TextDate))
                .arg(info.size()),
            orvia::MB_OKCANCEL | orvia::MB_ICONQUESTION | orvia::MB_TOPMOST);
        request.caption = title;
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDOK) {
            m_state->m_messageNumberValid = true;
            return false;
        }
    }
    return true;
}

bool CTimelineDoc::SaveToPath(const QString& path, bool skipCheck)
{
    if (path.isEmpty())
        return false;
    if (!skipCheck && !CheckSavePath(path))
        return false;
    m_state->m_saving = true;
    if (!SaveMessage(path)) {
        ShowMessage(QStringLiteral("Cannot save document to %1").arg(path));
        m_state->m_saving = false;
        return false;
    }
    const int32_t mode = IsWholeFrameRange() && QFileInfo(path) != QFileInfo(m_state->m_messageFile) ? 1 : 0;
    OnMessageSaved(path, mode, skipCheck);
    // Automation clients ask for the message saved last.
    if (orvia::CLastMessageRead* last = orvia::Service<orvia::CLastMessageRead>())
        last->SetPath(path);
    m_state->m_saving = false;
    return true;
}

// The thumbnail of the current message at `frame` (-1: the canvas's
// current frame), drawn through the current frame buffer; false when it
// cannot be drawn.
bool CTimelineDoc::RenderThumbnail(orvia::Image* thumbnail, int32_t frame)
{
    CSceneGraph* scene = GetCurrentScene();
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (!scene || !buffer || !thumbnail)
        return false;
    if (frame < 0) {
        const CCurrentTime* time = orvia::Service<CCurrentTime>();
        frame = time ? time->GetCurrentFrame() : 0;
    }
    orvia::CAnimationExporter exporter(*scene, *buffer);
    orvia::Image picture;
    const bool drawn = exporter.RenderStill(frame, &picture);
    MakeCanvasContextCurrent();
    // The browser shows thumbnails with their larger side 90 pixels.
    if (drawn)
        *thumbnail = orvia::ShrinkToBrowserThumbnail(picture);
    return drawn;
}

// The browser's thumbnail of the message at `path`: unless `skipSave`,
// the message is saved there first (with `saveFirst` after the save
// checks; `saved` tells whether that save happened) and the document
// named after it; then the thumbnail is drawn.
bool CTimelineDoc::SaveBrowserThumbnail(const QString& path, bool saveFirst, bool* saved, bool skipSave,
                                        orvia::Image* thumbnail)
{
    m_state->m_messageNumberValid = true;
    if (saved)
        *saved = false;
    if (!skipSave) {
        if (saveFirst && !CheckSavePath(path))
            return false;
        if (!SaveMessage(path)) {
            ShowMessage(QStringLiteral("Cannot save Orvia file"));
            return false;
        }
        if (saved)
            *saved = saveFirst;
        OnMessageSaved(path, 2, true);
        SetPathNameW(path, true);
    }
    CLogger::Instance().Log(1, "Main", "Generating browser thumbnail for %s",
                            GetFileTitle(path, false).toUtf8().constData());
    return RenderThumbnail(thumbnail);
}

// mode 0 saved, 1 recorded, 2 no browser entry. With the preference
// "AUTOBROWSERSAVE" on, the asset browser (a service) gets the file with
// a thumbnail of the current frame, or of the scene's preview frame while
// "Show Preview Frame" is on.
void CTimelineDoc::OnMessageSaved(const QString& path, int32_t mode, bool rename)
{
    // The saved message goes into the asset browser with what it shows.
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    orvia::IAssetBrowser* browser = orvia::Service<orvia::IAssetBrowser>();
    if (mode != 2 && browser && preferences && preferences->Get(orvia::PrefInt::AutoBrowserSave) != 0) {
        // The browser shows the preview frame while the preview frame is shown.
        const CSceneGraph* scene = GetCurrentScene();
        const int32_t frame = Frame().GetShowPreviewFrame() && scene ? scene->GetPreviewFrame(nullptr, nullptr) : -1;
        orvia::Image thumbnail;
        RenderThumbnail(&thumbnail, frame);
        browser->AddFile(path, thumbnail);
    }
    if (rename) {
        m_state->m_messageFile = path;
        AdvanceMessageName();
    }
    const QFileInfo info(path);
    QString name = info.fileName();
    if (info.suffix().compare(QStringLiteral("orv"), Qt::CaseInsensitive) == 0)
        name = info.completeBaseName();
    Frame().ShowStatusText(QStringLiteral("%1 %2 in %3")
                               .arg(mode == 1 ? QStringLiteral("Recorded") : QStringLiteral("Saved"), name,
                                    QDir::toNativeSeparators(info.absolutePath())));
    UpdateAllViews(nullptr, orvia::hint::kOutputSwitching, nullptr);
}

bool CTimelineDoc::Record(uint32_t flags)
{
    CSceneGraph* scene = GetCurrentScene();
    if (scene && scene->IsRunning()) {
        ShowMessage(QStringLiteral("Please stop the animation before saving it to file"));
        return false;
    }
    QString path = (flags & kRecordAlternate) != 0 ? m_state->m_displayName : QString();
    // In naming mode the message-number bar names the file.
    if (path.isEmpty() && Frame().IsNamedMessageMode()) {
        if (const orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>())
            path = bar->GetMessagePath();
    }
    if (path.isEmpty())
        path = GetMessageFilePath(m_state->m_messageNumber, QStringLiteral(".orv"));
    if ((flags & kRecordDialog) == 0 && !CheckSavePath(path))
        return false;
    m_state->m_messageNumberValid = true;
    if ((flags & kRecordDialog) != 0)
        return RecordSpecial((flags & kRecordAlternate) != 0, path);
    // The alternate record of a canvas read from a template data message
    // writes the template data message again.
    if ((flags & kRecordAlternate) != 0 && !GetTemplateName().isEmpty()) {
        const QString file = m_state->m_messageFile;
        m_state->m_messageFile = path;
        const bool saved = SaveTemplateDataMessage();
        m_state->m_messageFile = file;
        if (saved) {
            OnMessageSaved(path, 1, false);
            return true;
        }
    }
    // A record keeps the clocks and timers whatever a store before left out.
    if (scene)
        scene->AddStoreType(orvia::ptype::ClockTimer);
    if (!SaveMessage(path)) {
        ShowMessage(QStringLiteral("Cannot save Orvia file"));
        return false;
    }
    OnMessageSaved(path, 1, (flags & kRecordAlternate) == 0);
    SetPathNameW(path, true);
    // What the output preloaded of the message before is not what was
    // recorded: its next play preloads again.
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer()))
        buffer->ClearPreload();
    return true;
}

// Reads a message from an already open file (rewound first); with
// `erase` as a full open of this document, the canvas erased first
// (EraseCanvas, kind 28) unless `name` is the document's display name.
// `name`, when given, becomes the display name. False for a null file
// or a file that cannot be read (reported).
bool CTimelineDoc::ReadFromFile(CFile* file, bool erase, const QString* name)
{
    if (!file)
        return false;
    try {
        // Another message replaces the canvas: the output stops and the
        // canvas empties first, so that nothing draws a scene while it is
        // read over. The same message read again keeps its output.
        if (erase && (!name || name->compare(m_state->m_displayName, Qt::CaseInsensitive) != 0))
            EraseCanvas(kEraseEverything);
        file->SeekToBegin();
        // The plug-in properties of the copy come first.
        if (erase)
            ReadPluginPropertyBlock(*file, GetCurrentScene());
        CArchive ar(file, CArchive::load);
        ar.m_pDocument = erase ? this : nullptr;
        Serialize(ar);
        ar.Close();
        if (name)
            SetWideDisplayName(*name, nullptr, false);
        return true;
    } catch (const CException& error) {
        ReportLoadError(QString(), &error, false);
        return false;
    }
}

// The toggle between two messages: the current message goes into a
// fresh in-memory toggle file; with `second`, the canvas is erased and
// the two toggle files exchange contents; then the toggle file is read
// back into the canvas. The document keeps its path and display name.
bool CTimelineDoc::SwapWithToggleFile(CToggleFile* second)
{
    const QString path = m_state->m_messageFile;
    const QString displayName = m_state->m_displayName;
    auto toggle = std::make_unique<CToggleFile>(CToggleFile::kMessageCopyGrowth);
    try {
        WriteMessage(*toggle, true);
    } catch (const CException& error) {
        ReportLoadError(QString(), &error, true);
        return false;
    }
    m_state->m_toggleFile = std::move(toggle);
    if (second) {
        EraseCanvas(kEraseEverything);
        // The two files exchange their bytes.
        const auto mine = m_state->m_toggleFile->GetData();
        const std::vector<uint8_t> kept(mine.begin(), mine.end());
        const auto theirs = second->GetData();
        const std::vector<uint8_t> incoming(theirs.begin(), theirs.end());
        m_state->m_toggleFile->SetLength(0);
        m_state->m_toggleFile->SeekToBegin();
        m_state->m_toggleFile->Write(incoming.data(), incoming.size());
        second->SetLength(0);
        second->SeekToBegin();
        second->Write(kept.data(), kept.size());
    }
    const bool read = ReadFromFile(m_state->m_toggleFile.get(), true, nullptr);
    m_state->m_messageFile = path;
    m_state->m_displayName = displayName;
    return read;
}
