#include "ui/MainFrameWarningBoxes.h"

#include "ui/MsgWarningDlg.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace orvia::ui {

CMainFrameWarningBoxes::CMainFrameWarningBoxes(QWidget* mainWindow, CRegistryStore& store, CanvasFrame canvasFrame,
                                               CWarningAllDialog::SkipHook skipHook, Runner runner,
                                               UrlOpener openUrl)
    : m_mainWindow(mainWindow),
      m_store(store),
      m_canvasFrame(std::move(canvasFrame)),
      m_skipHook(std::move(skipHook)),
      m_runner(std::move(runner)),
      m_openUrl(std::move(openUrl))
{
}

CMainFrameWarningBoxes::~CMainFrameWarningBoxes()
{
    CloseMessageReadingError();
}

int32_t CMainFrameWarningBoxes::RunWarningBox(const WarningBoxRequest& request)
{
    CWarningAllDialog dialog(m_mainWindow, request.text, request.skipFlag, request.type, m_store, m_skipHook);
    return m_runner ? m_runner(dialog) : dialog.exec();
}

void CMainFrameWarningBoxes::ShowMessageReadingError(const QString& text)
{
    CloseMessageReadingError();
    auto* dialog = new CMsgWarningDlg(m_mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    dialog->SetText(text);
    QWidget* over = m_canvasFrame ? m_canvasFrame() : nullptr;
    if (!over || over->isMinimized())
        over = m_mainWindow;
    dialog->adjustSize();
    if (over) {
        const QPoint centre = over->mapToGlobal(over->rect().center());
        dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    m_messageError = dialog;
}

void CMainFrameWarningBoxes::CloseMessageReadingError()
{
    if (m_messageError) {
        m_messageError->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_messageError.data();
    }
}

CMsgWarningDlg* CMainFrameWarningBoxes::MessageReadingError() const
{
    return m_messageError.data();
}

bool CMainFrameWarningBoxes::ShowHelp(const QString& helpFile, uint32_t topic)
{
    if (!QFileInfo::exists(helpFile))
        return false;
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    // A topic is the page's anchor of that number.
    if (topic != 0)
        url.setFragment(QStringLiteral("topic%1").arg(topic));
    return m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
}

} // namespace orvia::ui
