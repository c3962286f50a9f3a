// COrviaApp's open by name: every way of opening a file by its name (the
// command line, the open dialog, recent files, automation) ends in
// OpenDocumentFileW, which hands the file to the part that owns its kind.

#include "app/OrviaApp.h"

#include "app/FileKinds.h"
#include "app/PendingSubsystem.h"
#include "document/TimelineDoc.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

namespace {

// The message number a file's name carries: its leading digits.
int32_t NumberFromName(const QString& path)
{
    const QString title = CTimelineDoc::GetFileTitle(path, false);
    int64_t number = 0;
    for (const QChar c : title) {
        if (!c.isDigit() || number > 99999999)
            break;
        number = number * 10 + c.digitValue();
    }
    return static_cast<int32_t>(number);
}

} // namespace

COrviaApp::OpenResult COrviaApp::OpenDocumentFileW(const QString& path, bool quiet)
{
    return OpenFileByType(path, quiet);
}

COrviaApp::OpenResult COrviaApp::OpenFileByType(const QString& path, bool quiet)
{
    const orvia::FileKind kind = orvia::FileKindOf(path);
    CLogger::Instance().Log(3, "Main", "Opening %s as %s", path.toUtf8().constData(), orvia::FileKindName(kind));
    const OpenResult handled = IsUnattendedOpen() ? OpenResult::Handled : OpenResult::Nothing;
    switch (kind) {
    case orvia::FileKind::Message: {
        if (!m_document)
            return OpenResult::Nothing;
        const bool wasSuppressed = orvia::PromptService::Instance().IsSuppressed();
        if (quiet)
            orvia::PromptService::Instance().SetSuppressed(true);
        const bool opened = m_document->OpenMessage(path);
        if (quiet)
            orvia::PromptService::Instance().SetSuppressed(wasSuppressed);
        if (!opened)
            return OpenResult::Nothing;
        m_document->SetMessageNumber(NumberFromName(path));
        m_document->SetDisplayName(path);
        return OpenResult::Document;
    }
    case orvia::FileKind::Keyframes:
        if (!m_document || !m_document->OpenTimelineFile(path))
            return OpenResult::Nothing;
        return handled;
    case orvia::FileKind::Unknown:
        return OpenResult::Nothing;
    default:
        orvia::PendingSubsystem(orvia::FileKindName(kind), "OpenFileByType");
        return OpenResult::Nothing;
    }
}
