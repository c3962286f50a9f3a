// CRGBFTPSaveDialog: the batch export of a run of canvas messages.

#include "ui/legacy/RGBFTPSaveDialog.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "views/MfcglView.h"
#include "views/legacy/VnxBatchExport.h"
#include "views/legacy/VnxSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QRegularExpression>

namespace orvia::ui {

namespace {

void BatchWarning(const QString& text)
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

bool CRGBFTPSaveDialog::ParseBatchRange(const QString& text, int32_t* first, int32_t* last)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,4})\\s*(?:-\\s*(\\d{1,4})\\s*)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *first = match.captured(1).toInt();
    *last = match.captured(2).isEmpty() ? *first : match.captured(2).toInt();
    return *first <= *last;
}

bool CRGBFTPSaveDialog::OnBatchExport()
{
    CMainFrame* frame = Service<CMainFrame>();
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    if (!frame || !document) {
        CLogger::Instance().Log(7, "Main", "Varanox! batch export: no canvas to export from");
        return false;
    }
    ReadControls();
    int32_t first = 0;
    int32_t last = 0;
    if (!ParseBatchRange(m_messageNumber, &first, &last)) {
        BatchWarning(QStringLiteral("Message number range is 0-9999"));
        return false;
    }
    if (m_localSave && (m_localFolder.isEmpty() || !LocalFolderUsable())) {
        if (m_localFolder.isEmpty())
            BatchWarning(QStringLiteral("Invalid Local Directory Path"));
        return false;
    }
    if (m_ftpEnabled && m_ftpFolder.isEmpty()) {
        BatchWarning(QStringLiteral("Invalid FTP Directory Path"));
        return false;
    }
    if (!m_localSave && !m_ftpEnabled) {
        BatchWarning(QStringLiteral("No Directory Path specified"));
        return false;
    }
    SaveOptions();
    const QString keptFolder = m_localFolder;
    legacy::VnxBatchRequest request;
    request.first = first;
    request.last = last;
    request.folder = m_localFolder;
    request.textMessages = m_textMessage;
    // Each number is read from its message file; a number without one is
    // passed over without the read's error.
    auto read = [frame, document](int32_t number) {
        const QString path = document->GetMessageFilePath(number, QStringLiteral(".orv"));
        return QFileInfo::exists(path) && frame->OnReadMessagePath(number, path) != 0;
    };
    frame->SetQuietMode(true);
    const legacy::VnxBatchResult result =
        legacy::VnxBatchExport(request, read, m_canvasView->GetMessageReceiver(), m_batchReceiver.Ref());
    frame->SetQuietMode(false);
    m_skipWarnings = legacy::IgnoreVnxFontErrors();
    m_localFolder = keptFolder;
    m_skipWarningsBox->setChecked(m_skipWarnings);
    m_localFolderBox->setCurrentText(m_localFolder);
    ShowStatus(QStringLiteral("Varanox! batch export: %1 of %2 messages exported\n")
                   .arg(result.exported)
                   .arg(last - first + 1));
    return result.exported > 0;
}

} // namespace orvia::ui
