#include "ui/TallMovieWarningDialog.h"

#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace orvia::ui {

CTallMovieWarningDialog::Dialog::Dialog(const QString& text, const QString& tutorialLink,
                                        std::function<void(const QUrl&)> openLink, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Warning"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(text, this);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_dontShowAgain = new QCheckBox(QStringLiteral("&Don't show again"), this);
    layout->addWidget(m_dontShowAgain);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    const QUrl link(tutorialLink, QUrl::StrictMode);
    // The manager offers https addresses only; anything else gets no button.
    if (link.isValid() && link.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0) {
        m_tutorial = buttons->addButton(QStringLiteral("Tutorials"), QDialogButtonBox::ActionRole);
        QObject::connect(m_tutorial, &QPushButton::clicked, this, [link, openLink] { openLink(link); });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

CTallMovieWarningDialog::CTallMovieWarningDialog(Runner runner, LinkOpener openLink)
    : m_runner(std::move(runner)), m_openLink(std::move(openLink))
{
    if (!m_runner) {
        m_runner = [](Dialog& dialog) {
            // Unattended (headless, automation, prompts suppressed, another
            // thread) the movie opens without the warning.
            const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
            if (prompts.IsHeadless() || prompts.IsSuppressed() || !UiThread::IsUiThread())
                return static_cast<int>(QDialog::Rejected);
            return dialog.exec();
        };
    }
    if (!m_openLink)
        m_openLink = [](const QUrl& link) { QDesktopServices::openUrl(link); };
}

bool CTallMovieWarningDialog::ShowTallMovieWarning(const QString& text, const QString& tutorialLink)
{
    Dialog dialog(text, tutorialLink, m_openLink);
    m_runner(dialog);
    return dialog.DontShowAgain()->isChecked();
}

} // namespace orvia::ui
