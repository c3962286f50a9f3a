#include "ui/controls/HyperLink.h"

#include "platform/prompt/PromptService.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr int kHyperLinkHoverMs = 100;
constexpr int kHyperLinkStarted = 42;
constexpr int kHyperLinkNotFound = 2;
constexpr int kHyperLinkDenied = 5;
constexpr int kHyperLinkNoMemory = 8;
constexpr int kHyperLinkOutOfResources = 0;
const char* const kHyperLinkOpener = "xdg-open";

struct HyperLinkError
{
    int code;
    const char* text;
};

constexpr HyperLinkError kHyperLinkErrors[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    ApplyLook();
}

void CHyperLink::showEvent(QShowEvent* event)
{
    // The text and the link stand for each other when one is missing.
    if (m_link.isEmpty())
        m_link = text();
    if (text().isEmpty())
        setText(m_link);
    setToolTip(m_link);
    FitToText();
    ApplyLook();
    QLabel::showEvent(event);
}

void CHyperLink::SetLink(const QString& link)
{
    m_link = link;
    setToolTip(link);
    FitToText();
}

void CHyperLink::SetLinkColors(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover.isValid() ? hover : palette().color(QPalette::Highlight);
    ApplyLook();
}

void CHyperLink::SetUnderlineMode(int mode)
{
    m_underline = mode;
    ApplyLook();
}

void CHyperLink::SetFitToText(bool fit)
{
    m_fitToText = fit;
    FitToText();
}

QColor CHyperLink::TextColor() const
{
    return m_over ? m_hoverColour : m_visited ? m_visitedColour : m_linkColour;
}

void CHyperLink::ApplyLook()
{
    QFont look = font();
    look.setUnderline(m_underline == kUnderlineAlways || (m_underline == kUnderlineHover && m_over));
    setFont(look);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, TextColor());
    setPalette(colours);
    update();
}

void CHyperLink::FitToText()
{
    if (!m_fitToText)
        return;
    // Measured underlined, as it shows under the pointer.
    QFont measured = font();
    measured.setUnderline(true);
    const QSize needed = QFontMetrics(measured).size(Qt::TextSingleLine, text()) +
                         QSize(contentsMargins().left() + contentsMargins().right(),
                               contentsMargins().top() + contentsMargins().bottom());
    QRect frame = geometry();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter)
        frame.setTop(frame.center().y() - needed.height() / 2);
    frame.setHeight(needed.height());
    if (align & Qt::AlignHCenter)
        frame.setLeft(frame.center().x() - needed.width() / 2);
    else if (align & Qt::AlignRight)
        frame.setLeft(frame.right() + 1 - needed.width());
    frame.setWidth(needed.width());
    setGeometry(frame);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_over) {
        m_over = true;
        ApplyLook();
        m_hoverTimer.start(kHyperLinkHoverMs, this);
    }
    QLabel::mouseMoveEvent(event);
}

void CHyperLink::TrackPointer(const QPoint& local)
{
    if (!m_over || rect().contains(local))
        return;
    m_over = false;
    m_hoverTimer.stop();
    ApplyLook();
}

void CHyperLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_hoverTimer.timerId())
        TrackPointer(mapFromGlobal(QCursor::pos()));
    QLabel::timerEvent(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::OnClicked()
{
    m_over = false;
    const int result = OpenLink(m_link);
    if (result > kOpenedAbove) {
        m_visited = true;
        ApplyLook();
        return;
    }
    ApplyLook();
    QApplication::beep();
    orvia::PromptRequest request;
    request.text = OpenErrorText(result);
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

int CHyperLink::OpenLink(const QString& link)
{
    // A link that starts like an option would be read as one.
    if (link.isEmpty() || link.startsWith(QLatin1Char('-')))
        return kHyperLinkNotFound;
    const QByteArray argument = link.toUtf8();
    char* argv[] = {const_cast<char*>(kHyperLinkOpener), const_cast<char*>(argument.constData()), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, kHyperLinkOpener, nullptr, nullptr, argv, environ);
    if (error != 0) {
        switch (error) {
        case ENOENT:
            return kHyperLinkNotFound;
        case EACCES:
        case EPERM:
            return kHyperLinkDenied;
        case ENOMEM:
            return kHyperLinkNoMemory;
        default:
            return kHyperLinkOutOfResources;
        }
    }
    try {
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    } catch (const std::exception&) {
        // No thread for the reaper: the child stays a zombie until we exit.
    }
    return kHyperLinkStarted;
}

QString CHyperLink::OpenErrorText(int code)
{
    QString reason = QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    for (const HyperLinkError& entry : kHyperLinkErrors) {
        if (entry.code == code)
            reason = QString::fromLatin1(entry.text);
    }
    return QStringLiteral("Unable to open hyperlink:\n\n") + reason;
}
