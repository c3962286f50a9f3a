#include "playlist/view/PlayListDoc.h"

#include "mainframe/MainFrame.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/FileStatus.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/SaveFileCommit.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/objects/PlayListDocObject.h"
#include "playlist/view/PlayListView.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSaveFile>

namespace orvia::playlist {

namespace {

constexpr const char* kStopped = "Stopped";
constexpr const char* kPlaylistsKind = "Playlists";
constexpr const char* kNewsroomPrefix = "MOS Playlist";
constexpr const char* kPlaylistExtension = ".ply";
constexpr const char* kMessageNumberFormat = "%08d.orv";
constexpr int kMaxMessageDigits = 8;
constexpr int kLowHalfBits = 16;
constexpr uint32_t kHalfMask = 0xFFFF;

QString LineText(int16_t take, int16_t air)
{
    QString text = take >= 0 ? QString::asprintf(" | Current Take Line: %d | ", take)
                             : QStringLiteral(" | Current Take Line: N/A | ");
    text += air >= 0 ? QString::asprintf("Current Air Line: %d", air) : QStringLiteral("Current Air Line: N/A");
    return text;
}

} // namespace

CPlayListDoc::CPlayListDoc() : m_object(new CPlayListDocObject(this)) {}

CPlayListDoc::~CPlayListDoc()
{
    // Clients that still hold the object find it detached.
    m_object->Detach();
    m_object->Release();
}

CDispatchObject* CPlayListDoc::AutomationObject() const
{
    return m_object;
}

void CPlayListDoc::AddReference()
{
    m_object->AddRef();
}

int32_t CPlayListDoc::References() const
{
    return static_cast<int32_t>(m_object->RefCount());
}

void CPlayListDoc::SetTitle(const QString& text)
{
    m_title = text;
    if (UiThread::IsUiThread() && m_titleSink)
        m_titleSink(text);
    if (!m_rebuildingTitle)
        m_caption = text;
}

void CPlayListDoc::RebuildTitle()
{
    m_rebuildingTitle = true;
    SetTitle(m_caption + QStringLiteral(" - ") + m_statusText + m_lineText);
    m_rebuildingTitle = false;
}

void CPlayListDoc::SetTakeAirLines(uint32_t packed)
{
    const auto take = static_cast<int16_t>(packed & kHalfMask);
    const auto air = static_cast<int16_t>((packed >> kLowHalfBits) & kHalfMask);
    if (take >= 0)
        m_takeLine = take;
    if (air >= 0)
        m_airLine = air;
    m_lineText = LineText(m_takeLine, m_airLine);
    RebuildTitle();
}

void CPlayListDoc::SetStatusText(const QString& text)
{
    m_statusText = text;
    RebuildTitle();
}

QString CPlayListDoc::BuildMessagePath(const QString& text) const
{
    return BuildMessagePathIn(m_messageFolder, text);
}

QString CPlayListDoc::BuildMessagePathIn(const QString& messageFolder, const QString& text)
{
    QString name = text.trimmed();
    if (messageFolder.isEmpty())
        return name;
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,8}$"));
    if (name.size() <= kMaxMessageDigits && kDigits.match(name).hasMatch())
        name = QString::asprintf(kMessageNumberFormat, name.toInt());
    // The folder may be a stored (Windows) path or a local one.
    const QString folder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().ToLocal(messageFolder));
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString CPlayListDoc::SafeFileName(const QString& caption)
{
    QString name;
    for (QChar c : caption)
        name += (c == QLatin1Char('/') || c.category() == QChar::Other_Control) ? QLatin1Char('_') : c;
    name.replace(QStringLiteral(".."), QStringLiteral("__"));
    name = name.trimmed();
    return name.isEmpty() || name == QStringLiteral(".") ? QStringLiteral("Playlist") : name;
}

bool CPlayListDoc::CanSave() const
{
    return !m_title.startsWith(QLatin1String(kNewsroomPrefix));
}

bool CPlayListDoc::OnNewDocument(const QString& title)
{
    SetTitle(title);
    m_path.clear();
    m_modified = false;
    SetStatusText(QString::fromLatin1(kStopped));
    if (m_view)
        m_view->SetListOption(1);
    return true;
}

void CPlayListDoc::DecideFormat(const QString& fileName, std::optional<std::time_t> modified,
                                std::span<const uint8_t> first)
{
    m_oldFormat = IsOldFormatPlaylist(fileName, modified, first);
}

void CPlayListDoc::Serialize(CArchive& ar)
{
    const bool old = ar.IsLoading() && m_oldFormat;
    if (ar.IsStoring())
        m_oldFormat = false;
    SerializeDocumentLayer(ar, old, [&] {
        if (m_view)
            m_view->Serialize(ar, old);
    });
}

bool CPlayListDoc::OnOpenDocument(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    CFileStatus status;
    std::optional<std::time_t> modified;
    if (CFile::GetStatus(path, status))
        modified = status.m_mtime;
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size()));
    DecideFormat(path, modified, data);
    CMemFile memory(data);
    try {
        CArchive ar(&memory, CArchive::load);
        ar.m_strFileName = path;
        Serialize(ar);
    } catch (const CArchiveException& e) {
        *error = e.GetErrorMessage();
        return false;
    }
    m_path = path;
    if (m_view)
        m_view->ResetUndoCount();
    m_modified = false;
    return true;
}

bool CPlayListDoc::OnSaveDocument(const QString& path, QString* error)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    }
    // Written whole or not at all: a failed save leaves the old file.
    QSaveFile file(path);
    const auto data = memory.GetData();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()))
            != static_cast<qint64>(data.size())
        || !orvia::CommitWhole(file)) {
        *error = file.errorString();
        return false;
    }
    m_path = path;
    if (m_view)
        m_view->ResetUndoCount();
    m_modified = false;
    return true;
}

void CPlayListDoc::ReleaseReference()
{
    if (m_object->RefCount() > 1)
        m_object->Release();
}

bool CPlayListDoc::CanCloseFrame(QMdiSubWindow* frame)
{
    if (References() < 2)
        return true;
    if (frame)
        frame->showMinimized();
    return false;
}

CPlayListDoc::SaveAnswer CPlayListDoc::SaveModified(const QString& playlistsFolder)
{
    if (!m_modified)
        return SaveAnswer::Discarded;
    PromptRequest request;
    request.text = QStringLiteral("Save changes to %1?").arg(m_caption);
    request.buttons = PromptButtons::YesNoCancel;
    request.icon = PromptIcon::Question;
    request.defaultAnswer = IDYES;
    const int32_t answer = orvia::ServiceOrDefault<PromptService>().Prompt(request);
    if (answer == IDCANCEL)
        return SaveAnswer::Cancelled;
    if (answer == IDNO)
        return SaveAnswer::Discarded;
    return Save(playlistsFolder) ? SaveAnswer::Saved : SaveAnswer::Failed;
}

QString CPlayListDoc::PlaylistsAssetFolder()
{
    CMainFrame* frame = Service<CMainFrame>();
    return frame ? frame->GetAssetDirectory(QString::fromLatin1(kPlaylistsKind)) : QString();
}

bool CPlayListDoc::Save(const QString& playlistsFolder)
{
    if (!CanSave()) {
        CLogger::Instance().Log(3, "Playlist", "%s cannot be saved", m_title.toUtf8().constData());
        return false;
    }
    QString path = m_path;
    if (path.isEmpty()) {
        QString folder = playlistsFolder;
        if (folder.isEmpty())
            folder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().PlaylistsFolder());
        path = folder + QLatin1Char('/') + SafeFileName(m_caption) + QLatin1String(kPlaylistExtension);
    }
    QString error;
    if (OnSaveDocument(path, &error))
        return true;
    PromptRequest failed;
    failed.text = QStringLiteral("Cannot save %1: %2").arg(path, error);
    failed.icon = PromptIcon::Error;
    orvia::ServiceOrDefault<PromptService>().Prompt(failed);
    return false;
}

} // namespace orvia::playlist
