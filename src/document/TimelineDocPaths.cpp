// The canvas document's message numbers and file paths: numbered file
// names ("%08d.orv" in the message folder), asset folders by kind, file
// titles, the free-number search and the advance after a save.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/message/MessageNumbers.h"
#include "document/ports/InputState.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/MessageNumberBar.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kLargestSavedMessageNumber = 99999999;

} // namespace

// folder + separator + the number as 8 digits (the last 8 of a longer
// one; unpadded in naming mode) + the extension (a dot added when missing).
QString CTimelineDoc::BuildNumberedFileName(int32_t number, const QString& folder, const QString& extension,
                                            bool namedMode)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    if (namedMode) {
        path += QString::number(number);
    } else {
        // Eight digits: the last eight of a longer number.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%08d", number);
        const std::size_t length = std::strlen(digits);
        path += QString::fromLatin1(digits + (length > 8 ? length - 8 : 0));
    }
    if (!extension.isEmpty()) {
        if (!extension.startsWith(QLatin1Char('.')))
            path += QLatin1Char('.');
        path += extension;
    }
    return path;
}

// The path without its folders; with `strip` also from the first "." on.
QString CTimelineDoc::GetFileTitle(const QString& path, bool strip)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString title = path.mid(slash + 1);
    if (strip) {
        const qsizetype dot = title.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            title.truncate(dot);
    }
    return title;
}

// kind: "MESSAGES", "EFFECTS", "PLAYLISTS" or "CLIP FILES".
QString CTimelineDoc::GetAssetFilePath(int32_t number, const char* kind, const QString& extension) const
{
    const orvia::PathService& paths = orvia::ServiceOrDefault<orvia::PathService>();
    std::string folder;
    if (std::strcmp(kind, orvia::PathService::kEffectsValue) == 0)
        folder = paths.EffectsFolder();
    else if (std::strcmp(kind, orvia::PathService::kPlaylistsValue) == 0)
        folder = paths.PlaylistsFolder();
    else if (std::strcmp(kind, orvia::PathService::kClipFilesValue) == 0)
        folder = paths.ClipFilesFolder();
    else
        folder = paths.MessagesFolder();
    return BuildNumberedFileName(number, QString::fromStdString(folder), extension, Frame().IsNamedMessageMode());
}

QString CTimelineDoc::GetMessageFilePath(int32_t number, const QString& extension) const
{
    return GetAssetFilePath(number, orvia::PathService::kMessagesValue, extension);
}

// The numbered message file of the current number.
QString CTimelineDoc::GetMessagePathName() const
{
    return GetMessageFilePath(m_state->m_messageNumber, QStringLiteral(".orv"));
}

// Searches the message folder from the current number for the next free
// numbers; false when none was found ("Next message number not found").
bool CTimelineDoc::NextMessageNumber()
{
    const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    // The bar shows every number tested; Escape, polled on every step,
    // abandons the search.
    orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>();
    orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    if (input)
        input->ResetEscape();
    const auto escaped = [input] { return input && input->EscapePressed(); };
    const auto tested = [bar, this](int32_t number) {
        if (bar && !Frame().IsNamedMessageMode())
            bar->SetText(QString::number(number));
    };
    const orvia::FreeNumbers found =
        orvia::FindFreeMessageNumbers(folder, m_state->m_messageNumber, Frame().GetMessageSearchCount(), escaped, tested);
    if (found.first < 0) {
        // The bar shows the number the search started from again.
        SetMessageNumber(m_state->m_messageNumber);
        Frame().ShowStatusText(QStringLiteral("Next message number not found"));
        ShowMessage(QStringLiteral("Next message number not found"));
        return false;
    }
    SetMessageNumber(found.first);
    Frame().ShowStatusText(QStringLiteral("%1/ - %2 thru %3 free")
                               .arg(QDir::toNativeSeparators(folder))
                               .arg(found.first)
                               .arg(found.first + found.count - 1));
    return true;
}

void CTimelineDoc::AdvanceMessageName()
{
    if (Frame().IsNamedMessageMode()) {
        // The message-number bar names the messages: the description follows
        // the file just saved, and the bar may step to the next file.
        orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>();
        if (!bar)
            return;
        SetMessageDescription(GetFileTitle(m_state->m_messageFile, true));
        if (Frame().GetAdvanceAfterSave())
            bar->NextFile(1);
        return;
    }
    int32_t number = m_state->m_messageNumber;
    if (Frame().GetAdvanceAfterSave() && number < kLargestSavedMessageNumber)
        ++number;
    SetMessageNumber(number);
}
