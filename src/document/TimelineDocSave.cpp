// The canvas document's Save, Save As and close prompt, and the record
// dialog's targets.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/commands/CommandIds.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "document/export/FileSaveRegistry.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/RecordTargets.h"
#include "document/ports/TemplateDataRecorder.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/SaveFileCommit.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// The number a message file's name holds when it is all digits; -1 otherwise.
int32_t NumberOfFile(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    bool ok = !base.isEmpty();
    for (const QChar c : base)
        ok = ok && c.isDigit();
    return ok ? base.right(8).toInt() : -1;
}

// Adds the extension when the name has none.
QString WithExtension(const QString& path, const char* extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1String(extension) : path;
}

} // namespace

// Save: to the display name, or Save As for an untitled document.
bool CTimelineDoc::OnFileSave()
{
    if (!m_state->m_displayName.isEmpty() && m_state->m_displayName.compare(kUntitled, Qt::CaseInsensitive) != 0)
        return SaveToPath(m_state->m_displayName, true);
    return OnFileSaveAs();
}

// Save As through the dialog service: a message (".orv" added when the
// name has none), a scene effects file, or an image or movie export of
// the chosen frames (export/AnimationSaver.h).
bool CTimelineDoc::OnFileSaveAs()
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    const orvia::SaveAsChoice choice = dialogs ? dialogs->ChooseSaveAnimation(SaveAnimationSetup()) : orvia::SaveAsChoice{};
    if (!choice.accepted) {
        if (choice.dialogError)
            ShowMessage(QStringLiteral("Cannot save animation due to internal error"));
        return false;
    }
    const QFileInfo chosen(choice.path);
    if (chosen.exists() && !chosen.isWritable()) {
        ShowMessage(QStringLiteral("%1 is read only. Cannot save").arg(choice.path));
        return false;
    }
    // The chosen frames for the length of this save: the dialog names the
    // last frame, the range ends one past it.
    SetFrameRange(choice.firstFrame, choice.lastFrame == -1 ? -1 : choice.lastFrame + 1);
    const bool saved = SaveAsChosen(choice);
    SetFrameRange(-1, -1);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    return saved;
}

// What "Save Animation" shows of the document and its canvas.
orvia::SaveAsSetup CTimelineDoc::SaveAnimationSetup()
{
    orvia::SaveAsSetup setup;
    setup.currentPath = m_state->m_displayName;
    setup.title = GetFileTitle(m_state->m_displayName, true);
    setup.folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    setup.alphanumeric = Frame().IsNamedMessageMode();
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer())) {
        setup.currentFrame = buffer->GetCurrentFrame();
        setup.width = buffer->GetWidth();
        setup.height = buffer->GetHeight();
    }
    if (const CSceneGraph* scene = GetCurrentScene()) {
        setup.animationEndFrame = std::max(scene->GetMaxEndFrame() - 1, 0);
        setup.activeTransformEndFrame = setup.animationEndFrame;
        QString name;
        // Each transform once; a scene has few, the bound guards a loop.
        constexpr int32_t kMostTransformsCounted = 1000;
        while (setup.transformCount < kMostTransformsCounted && scene->GetNextTransformName(name, nullptr))
            ++setup.transformCount;
    }
    return setup;
}

bool CTimelineDoc::SaveAsChosen(const orvia::SaveAsChoice& choice)
{
    const QString suffix = QFileInfo(choice.path).suffix().toLower();
    if (suffix == QLatin1String("orv") || (suffix.isEmpty() && choice.format == orvia::SaveAsChoice::kMessage)) {
        const QString path = WithExtension(choice.path, ".orv");
        if (!SaveToPath(path, choice.overwriteAsked))
            return false;
        // Part of the timeline saved elsewhere does not rename the message.
        if (IsWholeFrameRange())
            SetPathNameW(path, true);
        return true;
    }
    if (suffix == QLatin1String("efx") || (suffix.isEmpty() && choice.format == orvia::SaveAsChoice::kEffects)) {
        const QString path = WithExtension(choice.path, ".efx");
        if (!GetCurrentScene() || !EffectsFile(path, false))
            return false;
        Frame().ShowStatusText(QStringLiteral("Animation exported to %1").arg(path));
        return true;
    }
    return ExportAnimation(choice);
}

// The export of Save As: the current scene drawn through the current frame
// buffer by the export engine, with the stored export options and the key
// kept where the format holds one; "Cannot save animation" when it fails.
bool CTimelineDoc::ExportAnimation(const orvia::SaveAsChoice& choice)
{
    CSceneGraph* scene = GetCurrentScene();
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (scene && scene->IsRunning()) {
        // The play draws the same scene on its own thread: it stops first.
        orvia::PromptRequest ask = orvia::PromptRequest::FromType(
            QStringLiteral("Stop playback?"), orvia::MB_YESNO | orvia::MB_ICONQUESTION | orvia::MB_TOPMOST);
        ask.caption = QStringLiteral("Cannot capture canvas during playback!");
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(ask) != orvia::IDYES)
            return false;
        orvia::IDocumentView* canvas = GetMfcglView();
        if (orvia::ICanvasCommandTarget* target = canvas ? canvas->CanvasCommands() : nullptr)
            target->HandleCommand(orvia::cmd::ID_STOP_ANIMATION);
        if (scene->IsRunning()) {
            ShowMessage(QStringLiteral("Please stop the animation before saving it to file"));
            return false;
        }
    }
    const QFileInfo chosen(choice.path);
    orvia::ExportFileType row;
    bool exported = false;
    if (!scene || !buffer) {
        CLogger::Instance().Log(7, "Main", "Nothing to export to %s", choice.path.toUtf8().constData());
    } else if (choice.hasRequest) {
        // "Save Animation" gave the type and the whole request.
        orvia::ExportHost host;
        host.status = [this](const QString& text) { Frame().ShowStatusText(text); };
        host.messageBox = [](const QString& text) { ShowMessage(text); };
        orvia::CAnimationSaver saver(*scene, *buffer, host);
        exported = saver.SaveAnimation(choice.row, choice.request);
        MakeCanvasContextCurrent();
    } else if (!orvia::ExportFileTypesOrDefault().FindFileTypeByExtension(chosen.suffix(), &row)
               || row.kind == orvia::CExportFileTypes::kAllFilesKind) {
        CLogger::Instance().Log(7, "Main", "No exporter writes %s", choice.path.toUtf8().constData());
    } else {
        orvia::AnimationSaveParams request;
        request.path = chosen.dir().filePath(chosen.completeBaseName());
        request.extension = chosen.suffix();
        request.startFrame = std::max(choice.firstFrame, 0);
        request.endFrame = choice.lastFrame < 0 ? std::max(scene->GetMaxEndFrame() - 1, 0) : choice.lastFrame;
        request.options = orvia::CFileSaveRegistry::ReadFileSaveSettings();
        if ((row.flags & orvia::CExportFileTypes::kNoAlpha) == 0)
            request.options |= orvia::AnimationSaveParams::kSaveAlpha | orvia::AnimationSaveParams::kFormatHasAlpha;
        request.control = orvia::AnimationSaveParams::kInteractive | orvia::AnimationSaveParams::kRetry
                          | orvia::CFileSaveRegistry::ReadFollowActivation();
        orvia::ExportHost host;
        host.status = [this](const QString& text) { Frame().ShowStatusText(text); };
        orvia::CAnimationSaver saver(*scene, *buffer, host);
        exported = saver.SaveAnimation(row, request);
        MakeCanvasContextCurrent();
    }
    if (!exported) {
        ShowMessage(QStringLiteral("Cannot save animation"));
        return false;
    }
    Frame().ShowStatusText(QStringLiteral("Animation exported to %1").arg(choice.path));
    return true;
}

// With a path: saved there (and named after it with `replace`); without: Save As.
bool CTimelineDoc::DoSaveW(const QString& path, bool replace)
{
    if (path.isEmpty())
        return OnFileSaveAs();
    if (!SaveMessage(path))
        return false;
    if (replace)
        SetPathNameW(path, true);
    return true;
}

// Save to the display name, or Save As when that file cannot be written.
bool CTimelineDoc::DoFileSave()
{
    const QFileInfo info(m_state->m_displayName);
    // A file that cannot be written (or is not there) is saved under a new name.
    if (m_state->m_displayName.isEmpty() || !info.exists() || !info.isWritable())
        return DoSaveW(QString(), true);
    return DoSaveW(m_state->m_displayName, true);
}

// The close prompt: a modified document asks to be saved (Yes, No,
// Cancel); false when cancelled or when the save failed.
bool CTimelineDoc::SaveModified()
{
    if (!m_state->m_modified)
        return true;
    QString name = GetFileTitle(m_state->m_displayName, false);
    if (name.isEmpty())
        name = kUntitled;
    const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
        QStringLiteral("Save changes to %1?").arg(name), orvia::MB_YESNOCANCEL | orvia::MB_ICONEXCLAMATION));
    if (answer == orvia::IDCANCEL)
        return false;
    if (answer == orvia::IDYES)
        return DoFileSave();
    return true;
}

// Runs the record dialog for the message file `path`; true when the
// chosen target was written.
bool CTimelineDoc::RecordSpecial(bool alternate, const QString& path)
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    orvia::RecordDialogSetup setup;
    setup.path = path;
    setup.number = NumberOfFile(path) >= 0 ? NumberOfFile(path) : m_state->m_messageNumber;
    setup.alternate = alternate;
    setup.startKind = alternate && !GetTemplateName().isEmpty() ? kRecordTemplateData : kRecordMessageWithOptions;
    setup.enabledTargets = EnabledRecordTargets();
    setup.pluginNames = RecordPluginNames();
    if (CSceneGraph* scene = GetCurrentScene())
        scene->GetReadMacro(&setup.macro, false);
    const orvia::RecordChoice choice = dialogs ? dialogs->ChooseRecordTarget(setup) : orvia::RecordChoice{};
    if (!choice.accepted)
        return false;
    const int32_t number = NumberOfFile(choice.path) >= 0 ? NumberOfFile(choice.path) : setup.number;
    switch (choice.kind) {
    case kCopyAllText:
    case kCopyToEnd:
    case kCopyCurrentRow:
        return CheckSavePath(choice.path) && RecordWindowText(choice.kind, choice.path);
    case kRecordKeyframes: {
        const QString target = GetAssetFilePath(number, orvia::PathService::kEffectsValue, QStringLiteral(".kyf"));
        return CheckSavePath(target) && SaveTimelineFile(target);
    }
    case kRecordEffects: {
        const QString target = GetAssetFilePath(number, orvia::PathService::kEffectsValue, QStringLiteral(".efx"));
        return CheckSavePath(target) && EffectsFile(target, false);
    }
    case kRecordSceneTree:
        return CheckSavePath(choice.path) && RecordSceneTree(choice.path);
    case kRecordDefaultEffects:
        return CheckSavePath(choice.path) && SaveDefaultEffects(choice.path);
    case kRecordMessageWithOptions:
        return RecordMessageWithOptions(choice);
    case kRecordTemplateData:
        return CheckSavePath(m_state->m_messageFile) && SaveTemplateDataMessage();
    case kRecordClip:
    case 6:
    case 7:
    case kRecordPlaylist:
    case 11:
    case 13: case 14: case 15: case 16: case 17: case 18: {
        // Targets whose objects live above the document.
        QString target = choice.path;
        if (choice.kind == kRecordClip)
            target = GetAssetFilePath(number, orvia::PathService::kClipFilesValue, QStringLiteral(".ccf"));
        else if (choice.kind == kRecordPlaylist)
            target = GetAssetFilePath(number, orvia::PathService::kPlaylistsValue, QStringLiteral(".ply"));
        orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>();
        if (!targets || !targets->CanRecord(choice.kind)) {
            CLogger::Instance().Log(7, "Main", "Record target %d has nothing to record", choice.kind);
            return false;
        }
        return CheckSavePath(target) && targets->Record(choice.kind, target);
    }
    default:
        ShowMessage(QStringLiteral("Option not supported"));
        return false;
    }
}

uint32_t CTimelineDoc::EnabledRecordTargets()
{
    uint32_t enabled = 0;
    const auto enable = [&enabled](int32_t kind) { enabled |= 1u << kind; };
    if (GetSelectedTextWindow()) {
        enable(kCopyAllText);
        enable(kCopyToEnd);
        enable(kCopyCurrentRow);
    }
    for (int32_t kind : {kRecordKeyframes, kRecordEffects, kRecordDefaultEffects, kRecordMessageWithOptions})
        enable(kind);
    if (OutputSceneListManager())
        enable(kRecordSceneTree);
    if (!GetTemplateName().isEmpty())
        enable(kRecordTemplateData);
    if (const orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>()) {
        for (int32_t kind : {5, 6, 7, 9, 11, 13, 14, 15, 16, 17, 18}) {
            if (targets->CanRecord(kind))
                enable(kind);
        }
    }
    return enabled;
}

std::vector<QString> CTimelineDoc::RecordPluginNames() const
{
    constexpr int32_t kFirstPluginSlotKind = 13;
    constexpr int32_t kLastPluginSlotKind = 18;
    std::vector<QString> names;
    const orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>();
    for (int32_t kind = kFirstPluginSlotKind; targets && kind <= kLastPluginSlotKind; ++kind) {
        const QString name = targets->TargetName(kind);
        if (name.isEmpty())
            break;
        names.push_back(name);
    }
    return names;
}

// The selected text window's text (0 all of it, 1 from the caret to the
// end, 2 the caret's row) recorded as a text file named after the record
// path with ".txt" for its extension, so that the stored message stays
// as it was; false when nothing was recorded.
bool CTimelineDoc::RecordTextSelection(int32_t mode)
{
    if (mode < kCopyAllText || mode > kCopyCurrentRow || m_state->m_recordPath.isEmpty())
        return false;
    // The record path names the message file: the text goes beside it, never
    // over the stored message.
    const QFileInfo message(m_state->m_recordPath);
    const QString base = message.suffix().isEmpty() ? message.fileName() : message.completeBaseName();
    return RecordWindowText(mode, message.dir().filePath(base + QStringLiteral(".txt")));
}

// Record targets 0-2: the window's text as a UTF-8 text file.
bool CTimelineDoc::RecordWindowText(int32_t kind, const QString& path)
{
    QString text;
    if (!CopyWindowText(kind, &text))
        return false;
    // Rows are stored as lines of a UTF-8 text file.
    text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !orvia::CommitWhole(file)) {
        ShowMessage(QStringLiteral("Cannot record to %1").arg(path));
        return false;
    }
    return true;
}

// The scene manager whose list the scene-tree target records: the
// current output's, else its canvas's; null without a real output.
orvia::CSceneManager* CTimelineDoc::OutputSceneListManager() const
{
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (!buffer)
        return nullptr;
    return buffer->GetOutputSceneManager() ? buffer->GetOutputSceneManager() : buffer->GetCanvasSceneManager();
}

bool CTimelineDoc::RecordSceneTree(const QString& path)
{
    orvia::CSceneManager* manager = OutputSceneListManager();
    if (!manager) {
        CLogger::Instance().Log(7, "Main", "No output scene list to record to %s", path.toUtf8().constData());
        return false;
    }
    return manager->SaveSceneList(path) == 0;
}

bool CTimelineDoc::RecordMessageWithOptions(const orvia::RecordChoice& choice)
{
    if (choice.path.isEmpty())
        return false;
    CSceneGraph* scene = GetCurrentScene();
    if (choice.preloadFrame >= 1 && scene && scene->GetGlobalLight())
        scene->GetGlobalLight()->SetInternalProperty(QStringLiteral("_Preload"),
                                                     orvia::Variant::FromI4(choice.preloadFrame), 0);
    if (scene && choice.storeMacro)
        scene->SetReadMacro(choice.macro, false);
    if (!SaveMessage(choice.path)) {
        ShowMessage(QStringLiteral("Cannot record to %1").arg(choice.path));
        return false;
    }
    SetPathNameW(choice.path, true);
    return true;
}

// The template the canvas message was read through; empty for none.
QString CTimelineDoc::GetTemplateName() const
{
    const orvia::ITemplateDataRecorder* recorder = orvia::Service<orvia::ITemplateDataRecorder>();
    return recorder ? recorder->GetTemplateName() : QString();
}

// The canvas written as the template data message it was read from (the
// template data recorder service) into the message file; "Template Data
// Message did not save properly" and false when it was refused.
bool CTimelineDoc::SaveTemplateDataMessage()
{
    orvia::ITemplateDataRecorder* recorder = orvia::Service<orvia::ITemplateDataRecorder>();
    const QString templateName = GetTemplateName();
    if (!recorder || templateName.isEmpty() || m_state->m_messageFile.isEmpty())
        return false;
    const int32_t result = recorder->SaveTemplateData(templateName, m_state->m_messageFile);
    if (result != 0) {
        CLogger::Instance().Log(7, "Main", "Template data message %s not saved: 0x%X", m_state->m_messageFile.toUtf8().constData(),
                                static_cast<uint32_t>(result));
        ShowMessage(QStringLiteral("Template Data Message did not save properly"));
        return false;
    }
    return true;
}
