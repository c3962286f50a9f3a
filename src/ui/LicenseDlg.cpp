#include "ui/LicenseDlg.h"

#include "ui/AboutDlg.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

// The largest notice shown; a longer file is cut there.
constexpr qint64 kLicenseMaxBytes = 4 * 1024 * 1024;

} // namespace

CLicenseDlg::CLicenseDlg(const QString& path, QWidget* parent) : QDialog(parent)
{
    const QFileInfo info(path);
    setWindowTitle(info.completeBaseName() + QStringLiteral(" License"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setOpenLinks(false);
    layout->addWidget(m_text);
    connect(m_text, &QTextBrowser::anchorClicked, this, [](const QUrl& link) {
        if (IsOpenableNoticeLink(link))
            QDesktopServices::openUrl(link);
    });
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    const QString text = QString::fromUtf8(file.read(kLicenseMaxBytes));
    const QString suffix = info.suffix().toLower();
    m_rich = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
    // Nothing a notice names is fetched: no image or style sheet loads.
    m_text->setSearchPaths({});
    if (m_rich)
        m_text->setHtml(text);
    else
        m_text->setHtml(LinkedPlainText(text));
    m_read = true;
}

QString CLicenseDlg::LinkedPlainText(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral(R"((https?://[^\s<>"]+|mailto:[^\s<>"]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"));
    QString html = QStringLiteral("<pre style=\"white-space: pre-wrap\">");
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        html += text.mid(at, match.capturedStart() - at).toHtmlEscaped();
        QString target = match.captured();
        while (target.endsWith(QLatin1Char('.')) || target.endsWith(QLatin1Char(',')) || target.endsWith(QLatin1Char(')')))
            target.chop(1);
        const QString shown = target;
        if (!target.contains(QLatin1String("://")) && !target.startsWith(QLatin1String("mailto:")))
            target.prepend(QLatin1String("mailto:"));
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
        at = match.capturedStart() + shown.size();
    }
    html += text.mid(at).toHtmlEscaped();
    return html + QStringLiteral("</pre>");
}

} // namespace orvia::ui
