// CMainFrame's template data: a template data message read by its
// description message and the field values applied to the fields of the
// scene on the canvas, and the field data of a remote read-and-play.
//
// The fields are the scene's text windows (and 3D templates) in node order;
// a text window takes its value as its new text. Fields marked for the
// external update are filled only by it (mode 1); a scene without marked
// fields has every field filled (mode 2).

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/RemoteFieldWalk.h"
#include "mainframe/TemplateDataMessage.h"
#include "mainframe/TemplateFieldString.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ExternalWaitPrompt.h"
#include "mainframe/ports/RemoteControl.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kOpenAttempts = 6;
constexpr auto kOpenRetryWait = std::chrono::milliseconds(50);
// Far more than a command can carry (16 KB); a larger file is read only this far.
constexpr qint64 kLargestTemplateData = 1 << 20;

// The bytes of a template data message; another process may still be
// writing it, so a missing file is tried again for about 250 ms.
std::optional<QByteArray> ReadTemplateDataBytes(const QString& path)
{
    for (int32_t attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.read(kLargestTemplateData);
        if (attempt < kOpenAttempts)
            std::this_thread::sleep_for(kOpenRetryWait);
    }
    return std::nullopt;
}

bool IsMarkedForExternalUpdate(const CPrimitive& primitive)
{
    return primitive.GetExternalUpdate() != 0;
}

// The wait's results as its prompt gives them.
constexpr int32_t kPromptOk = 1;
constexpr int32_t kPromptCancel = 2;

} // namespace

// The description message's file name: a name of up to eight digits is the
// numbered message, any other name gains ".orv" when it has no extension.
QString CMainFrame::TemplateDescriptionPath(const QString& name, const QString& dataPath) const
{
    bool digits = !name.isEmpty() && name.size() <= 8;
    for (const QChar c : name)
        digits = digits && c.isDigit();
    QString file = digits ? QStringLiteral("%1.orv").arg(name.toInt(), 8, 10, QLatin1Char('0')) : name;
    if (!digits && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".orv");
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')))
        return MessagePathFor(file);
    QStringList folders;
    if (m_preferences->IsCustomAssetPath(AssetKind::Templates))
        folders << m_preferences->GetAssetPath(AssetKind::Templates);
    folders << QFileInfo(dataPath).absolutePath() << const_cast<CMainFrame*>(this)->GetMessageDirectory();
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(file);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QDir(QFileInfo(dataPath).absolutePath()).filePath(file);
}

int32_t CMainFrame::ReadTemplateDataMessage(const QString& fullPath, int32_t number, bool append, QString* error)
{
    const std::optional<QByteArray> bytes = ReadTemplateDataBytes(fullPath);
    const std::optional<TemplateDataMessage> message =
        bytes ? ParseTemplateDataMessage(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())))
              : std::nullopt;
    if (!message) {
        *error = QStringLiteral("Template data message %1 does not read correctly").arg(fullPath);
        return 0;
    }
    QString base = TemplateDescriptionPath(message->descriptionName, fullPath);
    int fileError = 0;
    const int32_t kind = GetMessageFileKind(base, &fileError);
    if (kind == filekind::kMissing || kind == filekind::kTooShort) {
        *error = UnreadableText(fileError, kPlainRead, base) +
                 QStringLiteral("\n(Template Description Message for %1)").arg(fullPath);
        return 0;
    }
    if (kind != filekind::kCanvas) {
        *error = NotADescriptionText(base);
        return 0;
    }
    m_templateDataName = fullPath;
    m_baseMessagePath = base;
    m_templateDescriptionName = message->descriptionName;
    return StartMessageRead(base, number, false, append);
}

QString CMainFrame::NotADescriptionText(const QString& base) const
{
    QString text = QStringLiteral("%1 is not a template description message").arg(base);
    if (m_preferences->IsCustomAssetPath(AssetKind::Templates))
        text += QStringLiteral("\n(Note: Custom path for \"Templates\" is enabled in Preferences)");
    return text;
}

bool CMainFrame::ResolveTemplateDescription(const QString& fullPath, bool pathGiven, int32_t* number, QString* base)
{
    base->clear();
    const std::optional<QByteArray> bytes = ReadTemplateDataBytes(fullPath);
    const std::optional<TemplateDataMessage> message =
        bytes ? ParseTemplateDataMessage(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())))
              : std::nullopt;
    if (!message)
        return false;
    m_templateDataName = fullPath;
    m_templateDescriptionName = message->descriptionName;
    // The description's number: its name when that is all digits.
    *number = MessageNumberFromPath(message->descriptionName);
    QString folder;
    if (pathGiven)
        folder = QFileInfo(fullPath).absolutePath();
    else if (m_preferences->IsCustomAssetPath(AssetKind::Templates))
        folder = m_preferences->GetAssetPath(AssetKind::Templates);
    const bool byName = IsNamedMessageMode() && *number < 0;
    if (!folder.isEmpty()) {
        *base = byName ? QDir(folder).filePath(message->descriptionName + QStringLiteral(".orv"))
                       : QDir(folder).filePath(QStringLiteral("%1.orv").arg(*number, 8, 10, QLatin1Char('0')));
    } else if (byName) {
        *base = QDir(const_cast<CMainFrame*>(this)->GetMessageDirectory())
                    .filePath(message->descriptionName + QStringLiteral(".orv"));
    }
    m_baseMessagePath = *base;
    return true;
}

int32_t CMainFrame::ReadByTemplateDescription(const QString& fullPath, bool pathGiven, int32_t mode, bool append,
                                              QString* error)
{
    int32_t number = -1;
    QString base;
    if (!ResolveTemplateDescription(fullPath, pathGiven, &number, &base)) {
        *error = QStringLiteral("Template data message %1 does not read correctly").arg(fullPath);
        return 0;
    }
    CTimelineDoc* document = Document();
    if (!document)
        return 0;
    if (CSceneGraph* scene = document->GetCurrentScene())
        scene->ClearQueuedNames();
    // The second pass: the description by its path, else by its number.
    if (base.isEmpty())
        base = document->GetMessageFilePath(number, QStringLiteral(".orv"));
    int fileError = 0;
    const int32_t kind = GetMessageFileKind(base, &fileError);
    if (kind == filekind::kMissing || kind == filekind::kTooShort) {
        const QString text = UnreadableText(fileError, mode, base);
        // A read-next goes on to the next number without a word.
        if (!text.isEmpty())
            *error = text + QStringLiteral("\n(Template Description Message for %1)").arg(m_templateDataName);
        return 0;
    }
    if (kind != filekind::kCanvas) {
        *error = NotADescriptionText(base);
        return 0;
    }
    m_baseMessagePath = base;
    return StartMessageRead(base, number, false, append);
}

int32_t CMainFrame::ProcessTemplateData(int32_t* parseResult)
{
    const auto started = std::chrono::steady_clock::now();
    const std::optional<QByteArray> bytes = ReadTemplateDataBytes(m_templateDataName);
    const std::optional<TemplateDataMessage> message =
        bytes ? ParseTemplateDataMessage(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())))
              : std::nullopt;
    if (!message)
        return 0;
    IRemoteControl* remote = Service<IRemoteControl>();
    const bool wait = remote && remote->UpdateMode() == 0 && !remote->AwaitsExternalUpdate();
    const int32_t marked = ParseRemoteFields(m_baseMessagePath, -1, wait);
    if (parseResult)
        *parseResult = marked;
    const int32_t mode = marked != 0 ? kFillUnmarked : kFillAll;
    const int32_t code =
        message->wide ? UpdateTemplateFieldsW(message->values, mode) : UpdateTemplateFields(message->byteValues, mode);
    if (code != 0)
        SetStatusText(QStringLiteral("Template Data Error: %1").arg(QString::fromLatin1(vexlan::ErrorText(code))),
                      0xC000);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CLogger::Instance().Log(1, "Automation", "Template Data Message \"%s\" processed [%f secs]",
                            m_templateDataName.toUtf8().constData(), ms / 1000.0);
    return 1;
}

// The fields of the canvas scene in the order "VL ORDER" chooses
// (CRemoteFieldWalk). When the prompt is asked for and the remote interface
// is enabled, the first field marked for the external update arms the
// request for external data (the message the reason names), every marked
// field joins it, and the wait for the external update runs; the marked
// fields are counted as the answer only when that wait was not cancelled.
int32_t CMainFrame::ParseRemoteFields(const QString& reason, int32_t mode, bool prompt)
{
    // The field list names objects of the scene collected last; it is
    // emptied even when no parse follows, so that no later update walks
    // objects that may be gone.
    m_templateFields.clear();
    IRemoteControl* remote = Service<IRemoteControl>();
    const bool enabled = remote && remote->IsEnabled();
    // A disabled interface parses only when asked to all the same (mode
    // -1), and then without a prompt.
    if (!enabled && mode != kParseEvenWhenDisabled)
        return 0;
    CTimelineDoc* document = Document();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return 0;
    const auto started = std::chrono::steady_clock::now();
    const bool mayPrompt = prompt && enabled;
    bool armed = false;
    int32_t marked = 0;
    int32_t position = 0;
    for (CPrimitive* field : CRemoteFieldWalk::Collect(*scene, m_preferences->VlOrder())) {
        if (!IsMarkedForExternalUpdate(*field) && mode == kFillMarked && CRemoteFieldWalk::IsTextWindowField(*field)) {
            ++position;
            continue;
        }
        // An object linked layer by layer adds a field per layer.
        const size_t first = m_templateFields.size();
        AddTemplateField(*field);
        for (size_t at = first; at < m_templateFields.size(); ++at) {
            ++position;
            if (!m_templateFields[at].marked)
                continue;
            ++marked;
            if (mayPrompt && !armed)
                armed = ArmExternalRequest(*remote, *scene, reason);
            if (armed)
                remote->AddExternalField(position, TemplateFieldName(m_templateFields[at]));
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CLogger::Instance().Log(1, "Automation", "Parsed scene for VL fields (%d found) [%f secs]",
                            static_cast<int32_t>(m_templateFields.size()), ms / 1000.0);
    if (!armed)
        return 0;
    return RunExternalPrompt(*remote) ? marked : 0;
}

// The request names the message the reason's last path element names (up
// to its first dot) and the template behind it: the base message path's
// file name, or eight asterisks when there is none.
bool CMainFrame::ArmExternalRequest(IRemoteControl& remote, const CSceneGraph& scene, const QString& reason)
{
    const qsizetype slash = std::max(reason.lastIndexOf(QLatin1Char('/')), reason.lastIndexOf(QLatin1Char('\\')));
    if (slash < 0)
        return false;
    QString expected = reason.mid(slash + 1);
    if (const qsizetype dot = expected.indexOf(QLatin1Char('.')); dot >= 0)
        expected.truncate(dot);
    const bool hadBase = !m_baseMessagePath.isEmpty();
    if (!hadBase)
        m_baseMessagePath = QString(8, QLatin1Char('*'));
    QString templateName =
        m_baseMessagePath.startsWith(QLatin1Char('*')) ? m_baseMessagePath : QFileInfo(m_baseMessagePath).fileName();
    // Flexible templates name the template by the scene's own element list.
    if (const ISceneElementsCanvas* elements = scene.GetSceneElementsCanvas();
        hadBase && elements && remote.FlexibleTemplates())
        templateName = elements->GetItemName();
    bool numeric = false;
    const int32_t number = expected.toInt(&numeric);
    remote.BeginExternalRequest(numeric ? number : 0, templateName);
    m_nextPlay.store(1);
    return true;
}

bool CMainFrame::RunExternalPrompt(IRemoteControl& remote)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "VLStatus", "Displaying Waiting for External Update prompt");
    m_promptCancelled.store(false);
    m_externalUpdateArrived.store(false);
    m_promptShowing.store(true);
    bool answered = false;
    if (remote.SendExternalRequest()) {
        IExternalWaitPrompt* window = Service<IExternalWaitPrompt>();
        if (window)
            window->Open();
        const bool ended = WaitPumping(
            [&] {
                return m_promptCancelled.load() || m_externalUpdateArrived.load() || !remote.AwaitsExternalUpdate();
            },
            m_externalPromptLimitMs);
        if (window)
            window->Close();
        if (!ended)
            log.Log(7, "VLStatus", "No external update arrived within %u ms", m_externalPromptLimitMs);
        answered = ended && !m_promptCancelled.load();
    }
    log.Log(1, "VLStatus", "External Update prompt Exited, retval=%d", answered ? kPromptOk : kPromptCancel);
    if (!answered) {
        remote.CancelExternalRequest();
        m_nextPlay.store(0);
        if (m_templateDataName.isEmpty())
            View().DrawNow();
        ShowStatusMessage(QStringLiteral("Request for external update cancelled"));
    }
    m_promptShowing.store(false);
    return answered;
}

void CMainFrame::CancelExternalPrompt()
{
    if (m_promptShowing.load())
        m_promptCancelled.store(true);
}

// The R command: it completes a read that awaits external data. Every
// refusal leaves the awaited state and the pending number as they were, so
// that a corrected command can still complete the update.
int32_t CMainFrame::OnExternalUpdate(const QString& text, const int32_t* expectedFields)
{
    CLogger::Instance().Log(1, "VLStatus", "Processing R Cmd");
    IRemoteControl* remote = Service<IRemoteControl>();
    if (!remote || !remote->AwaitsExternalUpdate())
        return vexlan::kInvalidOperation;
    if (!expectedFields)
        return 0;
    const ExternalUpdateText read = ReadExternalUpdateText(text);
    if (!read.number || *read.number != remote->PendingUpdateNumber())
        return vexlan::kBadUserId;
    if (read.fieldCount != *expectedFields) {
        CLogger::Instance().Log(7, "VLStatus", "Incorrect field count on R Command (got %d, expected %d)\n",
                                read.fieldCount, *expectedFields);
        return vexlan::kWrongFieldCount;
    }
    remote->SetPendingUpdateNumber(-1);
    const int32_t result = UpdateTemplateFieldsW(text.mid(read.valuesStart), kFillMarked);
    // Only a read that waits for the update (update mode 0) hears of it and
    // has its wait closed as its OK does.
    if (remote->UpdateMode() == 0) {
        ShowStatusMessage(QStringLiteral("External update completed."));
        CLogger::Instance().Log(1, "VLStatus", "Clear VLWait Dialog");
        m_externalUpdateArrived.store(true);
    }
    // The read that waited for the update is complete.
    m_nextPlay.store(0);
    View().DrawNow();
    CLogger::Instance().Log(1, "VLStatus", "Processed R Command, retval=%d", result);
    return result;
}

} // namespace orvia
