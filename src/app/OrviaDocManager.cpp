#include "app/OrviaDocManager.h"

#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

QStringList COrviaDocManager::OpenFilters()
{
    return {QStringLiteral("Orvia Message (*.orv)"), QStringLiteral("Autodesk FBX (*.fbx)"),
            QStringLiteral("Orvia Node Object File (*.orn)"), QStringLiteral("All Files (*.*)")};
}

QString COrviaDocManager::PromptOpenFileName(const QString& title)
{
    if (m_folder.isEmpty())
        m_folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    const orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    const bool canShow = qobject_cast<QApplication*>(QCoreApplication::instance()) && !prompts.IsSuppressed()
        && !prompts.IsHeadless();
    if (!m_answer && !canShow)
        return {};
    QFileDialog dialog(m_parent, title, m_folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenFilters());
    const bool accepted = m_answer ? m_answer(dialog) : dialog.exec() == QDialog::Accepted;
    const QStringList files = accepted ? dialog.selectedFiles() : QStringList();
    if (files.isEmpty())
        return {};
    m_folder = QFileInfo(files.front()).absolutePath();
    return files.front();
}
