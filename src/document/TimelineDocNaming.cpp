// The canvas document's naming: the object-naming counters of the current
// scene, the message's description, GUID and display option, the path name
// (with the move of an invalid path into the message folder) and the recent
// message files.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/RecentFileList.h"
#include "core/strings/StringConversions.h"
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

// The display name buffer's size, in characters and in ANSI bytes.
constexpr qsizetype kDisplayNameLength = 260;

// A path whose folder does not exist cannot be the document's path.
bool IsUsablePath(const QString& path)
{
    return path.isEmpty() || QFileInfo(path).absoluteDir().exists();
}

} // namespace

// The current scene's naming counter of an object kind (0 text windows,
// 1 crawls, 2 rolls, 3 clocks, 4 and 5 timers, 6 type-on windows, 7
// spline windows); 0 for other kinds or without a scene.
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
    m_state->m_description = text;
    UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
}

CRecentFileList& CTimelineDoc::RecentFiles()
{
    return *m_state->m_recentFiles;
}

// The display name as the text the program shows for the message; with
// `addExtension` ".orv" is added to a name whose extension is shorter
// than two characters. The ANSI (Windows-1252) form goes to `ansi` when
// the name has one; true when it has not (the name is then wide only).
bool CTimelineDoc::SetWideDisplayName(const QString& name, std::string* ansi, bool addExtension)
{
    m_state->m_displayName = name.left(kDisplayNameLength);
    if (addExtension && QFileInfo(m_state->m_displayName).suffix().size() < 2)
        m_state->m_displayName += QStringLiteral(".orv");
    // The ANSI form holds the name only when it comes back unchanged (no
    // best-fit or default character) and fits its buffer.
    const std::string narrow = WideToAnsi(m_state->m_displayName);
    m_state->m_nameIsWide = AnsiToWide(narrow) != m_state->m_displayName || narrow.size() >= static_cast<std::size_t>(kDisplayNameLength);
    if (!m_state->m_nameIsWide && ansi)
        *ansi = narrow;
    return m_state->m_nameIsWide;
}

// A non-empty path becomes the saving path and the message file, and the
// serialisation state becomes "writing"; an empty one resets the state
// and the saving path.
void CTimelineDoc::SetWidePathName(const QString& path)
{
    if (path.isEmpty()) {
        m_state->m_serialState = kSerialIdle;
        m_state->m_savingPath.clear();
        return;
    }
    m_state->m_savingPath = path;
    m_state->m_messageFile = path;
    m_state->m_serialState = kSerialWriting;
}

// The document's path name (empty: "Untitled", or the scene's own file
// name). A path whose folder does not exist moves once into the message
// folder (else the documents folder) and the operator is told; with
// `addToRecent` the path heads the recent files.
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
        QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
        if (!QFileInfo(folder).isDir())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            return false;
        const QString moved = QDir(folder).filePath(QFileInfo(name).fileName());
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("The path for \"%1\" is invalid.  Changing in memory to \"%2\"").arg(name, moved),
            orvia::MB_OK | orvia::MB_ICONWARNING));
        name = moved;
    }
    SetWideDisplayName(untitled ? QStringLiteral("Untitled") : name, nullptr, false);
    m_state->m_messageFile = untitled ? QString() : name;
    if (scene) {
        orvia::MessageEntry& entry = GetMessageEntry(scene);
        entry.fileName = untitled ? QString() : name;
        entry.name = GetFileTitle(m_state->m_displayName, false);
    }
    if (addToRecent && !untitled) {
        m_state->m_recentFiles->Add(name);
        m_state->m_recentFiles->WriteList();
    }
    return true;
}
