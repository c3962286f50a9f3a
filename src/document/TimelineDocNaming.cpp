// The canvas document's naming: the object-naming counters of the current
// scene, the message's description, GUID and display option, the path name
// (with the move of an invalid path into the message folder) and the recent
// message files.

#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "document/RecentFileList.h"
#include "document/message/MessageEntry.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int32_t kTimerKind = 4;
constexpr int32_t kSpareTimerKind = 5;
constexpr int32_t kLastKind = 7;

// The counter slot of an object kind; -1 for kinds without one.
int32_t CounterOf(int32_t kind)
{
    if (kind < 0 || kind > kLastKind)
        return -1;
    return kind == kSpareTimerKind ? kTimerKind : kind;
}

// A path whose folder does not exist cannot be the document's path.
bool IsUsablePath(const QString& path)
{
    return path.isEmpty() || QFileInfo(path).absoluteDir().exists();
}

} // namespace

uint16_t CTimelineDoc::NextObjectNumber(int32_t kind)
{
    const int32_t slot = CounterOf(kind);
    if (slot < 0 || !GetCurrentScene())
        return 0;
    uint16_t& counter = GetMessageEntry().counters[static_cast<std::size_t>(slot)];
    return ++counter;
}

uint16_t CTimelineDoc::GetObjectNumber(int32_t kind)
{
    const int32_t slot = CounterOf(kind);
    if (slot < 0 || !GetCurrentScene())
        return 0;
    return GetMessageEntry().counters[static_cast<std::size_t>(slot)];
}

void CTimelineDoc::SetObjectNumber(int32_t kind, uint16_t number)
{
    const int32_t slot = CounterOf(kind);
    if (slot >= 0 && GetCurrentScene())
        GetMessageEntry().counters[static_cast<std::size_t>(slot)] = number;
}

uint16_t CTimelineDoc::NextTemplateNumber()
{
    if (!GetCurrentScene())
        return 0;
    return ++GetMessageEntry().templateCounter;
}

void CTimelineDoc::SetMessageDescription(const QString& text)
{
    m_description = text;
    UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
}

CRecentFileList& CTimelineDoc::RecentFiles()
{
    return *m_recentFiles;
}

bool CTimelineDoc::SetPathNameW(const QString& path, bool addToRecent, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    QString name = path;
    if (name.isEmpty())
        name = scene && !GetMessageEntry(scene).fileName.isEmpty() ? GetMessageEntry(scene).fileName
                                                                    : QStringLiteral("Untitled");
    const bool untitled = name.compare(QStringLiteral("Untitled"), Qt::CaseInsensitive) == 0;
    if (!untitled && !IsUsablePath(name)) {
        CLogger::Instance().Log(7, "Main", "CFileException occurred setting path name");
        // Once: the file moves into the message folder (else the documents
        // folder) in memory, and the operator is told.
        QString folder = QString::fromStdString(orvia::PathService::Instance().MessagesFolder());
        if (!QFileInfo(folder).isDir())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            return false;
        const QString moved = QDir(folder).filePath(QFileInfo(name).fileName());
        orvia::PromptService::Instance().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("The path for \"%1\" is invalid.  Changing in memory to \"%2\"").arg(name, moved),
            orvia::MB_OK | orvia::MB_ICONWARNING));
        name = moved;
    }
    m_displayName = untitled ? QStringLiteral("Untitled") : name;
    m_messageFile = untitled ? QString() : name;
    if (scene) {
        orvia::MessageEntry& entry = GetMessageEntry(scene);
        entry.fileName = untitled ? QString() : name;
        entry.name = GetFileTitle(m_displayName, false);
    }
    if (addToRecent && !untitled) {
        m_recentFiles->Add(name);
        m_recentFiles->WriteList();
    }
    return true;
}
