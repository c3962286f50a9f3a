// The canvas document's Save, Save As and close prompt, and the record
// dialog's targets.

#include "document/TimelineDoc.h"

#include "document/export/AnimationExporter.h"
#include "document/ports/DocumentDialogs.h"
#include "document/ports/MessageFrame.h"
#include "output/FrameBuffer.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"

#include <QFileInfo>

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

bool CTimelineDoc::OnFileSave()
{
    if (!m_displayName.isEmpty() && m_displayName.compare(kUntitled, Qt::CaseInsensitive) != 0)
        return SaveToPath(m_displayName, true);
    return OnFileSaveAs();
}

bool CTimelineDoc::OnFileSaveAs()
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    const orvia::SaveAsChoice choice = dialogs ? dialogs->ChooseSaveAs(m_displayName) : orvia::SaveAsChoice{};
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
    const QString suffix = chosen.suffix().toLower();
    if (suffix == QLatin1String("orv") || (suffix.isEmpty() && choice.format == orvia::SaveAsChoice::kMessage)) {
        const QString path = WithExtension(choice.path, ".orv");
        if (!SaveToPath(path, choice.overwriteAsked))
            return false;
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

bool CTimelineDoc::ExportAnimation(const orvia::SaveAsChoice& choice)
{
    CSceneGraph* scene = GetCurrentScene();
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    bool exported = false;
    if (scene && scene->IsRunning()) {
        // The play draws the same scene on its own thread.
        ShowMessage(QStringLiteral("Please stop the animation before saving it to file"));
        return false;
    }
    if (scene && buffer) {
        orvia::CAnimationExporter exporter(*scene, *buffer);
        exported = exporter.Export(choice.path, choice.firstFrame, choice.lastFrame);
        MakeCanvasContextCurrent();
    } else {
        CLogger::Instance().Log(7, "Main", "Nothing to export to %s", choice.path.toUtf8().constData());
    }
    if (!exported) {
        ShowMessage(QStringLiteral("Cannot save animation"));
        return false;
    }
    Frame().ShowStatusText(QStringLiteral("Animation exported to %1").arg(choice.path));
    return true;
}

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

bool CTimelineDoc::DoFileSave()
{
    const QFileInfo info(m_displayName);
    // A file that cannot be written (or is not there) is saved under a new name.
    if (m_displayName.isEmpty() || !info.exists() || !info.isWritable())
        return DoSaveW(QString(), true);
    return DoSaveW(m_displayName, true);
}

bool CTimelineDoc::SaveModified()
{
    if (!m_modified)
        return true;
    QString name = GetFileTitle(m_displayName, false);
    if (name.isEmpty())
        name = kUntitled;
    const int32_t answer = orvia::PromptService::Instance().Prompt(orvia::PromptRequest::FromType(
        QStringLiteral("Save changes to %1?").arg(name), orvia::MB_YESNOCANCEL | orvia::MB_ICONEXCLAMATION));
    if (answer == orvia::IDCANCEL)
        return false;
    if (answer == orvia::IDYES)
        return DoFileSave();
    return true;
}

bool CTimelineDoc::RecordSpecial(bool alternate, const QString& path)
{
    orvia::IDocumentDialogs* dialogs = orvia::Service<orvia::IDocumentDialogs>();
    orvia::RecordDialogSetup setup;
    setup.path = path;
    setup.number = NumberOfFile(path) >= 0 ? NumberOfFile(path) : m_messageNumber;
    setup.alternate = alternate;
    setup.startKind = kRecordMessageWithOptions;
    const orvia::RecordChoice choice = dialogs ? dialogs->ChooseRecordTarget(setup) : orvia::RecordChoice{};
    if (!choice.accepted)
        return false;
    const int32_t number = NumberOfFile(choice.path) >= 0 ? NumberOfFile(choice.path) : setup.number;
    switch (choice.kind) {
    case kRecordKeyframes: {
        const QString target = GetAssetFilePath(number, orvia::PathService::kEffectsValue, QStringLiteral(".kyf"));
        return CheckSavePath(target) && SaveTimelineFile(target);
    }
    case kRecordEffects: {
        const QString target = GetAssetFilePath(number, orvia::PathService::kEffectsValue, QStringLiteral(".efx"));
        return CheckSavePath(target) && EffectsFile(target, false);
    }
    case kRecordDefaultEffects:
        return CheckSavePath(choice.path) && SaveDefaultEffects(choice.path);
    case kRecordMessageWithOptions:
        return RecordMessageWithOptions(choice);
    case 0: case 1: case 2: case 5: case 6: case 7: case 9: case 10: case 11:
    case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        // Their objects (text copy, clip panel, clocks dialog, macro
        // library, playlist, scene list, squeezeback, plug-ins, the remote
        // template command) are not joined to the document yet.
        CLogger::Instance().Log(7, "Main", "Record target %d has nothing to record in this program", choice.kind);
        return false;
    default:
        ShowMessage(QStringLiteral("Option not supported"));
        return false;
    }
}

bool CTimelineDoc::RecordMessageWithOptions(const orvia::RecordChoice& choice)
{
    if (choice.path.isEmpty())
        return false;
    CSceneGraph* scene = GetCurrentScene();
    if (choice.preloadFrame >= 1 && scene && scene->GetGlobalLight())
        scene->GetGlobalLight()->SetInternalProperty(QStringLiteral("_Preload"),
                                                     orvia::Variant::FromI4(choice.preloadFrame), 0);
    if (!SaveMessage(choice.path)) {
        ShowMessage(QStringLiteral("Cannot record to %1").arg(choice.path));
        return false;
    }
    SetPathNameW(choice.path, true);
    return true;
}
