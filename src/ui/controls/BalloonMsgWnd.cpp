#include "ui/controls/BalloonMsgWnd.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int kIconSide = 16;

// The balloons open now; user-interface thread only.
std::vector<CBalloonMsgWnd*>& OpenList()
{
    static std::vector<CBalloonMsgWnd*> open;
    return open;
}

QStyle::StandardPixmap PixmapOf(int32_t icon)
{
    switch (icon) {
    case CBalloonMsgWnd::kIconWarning: return QStyle::SP_MessageBoxWarning;
    case CBalloonMsgWnd::kIconError: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

CBalloonMsgWnd::CBalloonMsgWnd(const QString& title, const QString& text, int32_t icon, std::optional<QPoint> position)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_title(title), m_text(text), m_icon(icon),
      m_position(position)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TLHBalloonParent"));
    Build();
    OpenList().push_back(this);
}

CBalloonMsgWnd::~CBalloonMsgWnd()
{
    std::vector<CBalloonMsgWnd*>& open = OpenList();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void CBalloonMsgWnd::Build()
{
    auto* column = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    if (m_icon != kIconNone) {
        auto* picture = new QLabel(this);
        picture->setPixmap(style()->standardIcon(PixmapOf(m_icon)).pixmap(kIconSide, kIconSide));
        heading->addWidget(picture);
    }
    auto* title = new QLabel(m_title, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* text = new QLabel(m_text, this);
    text->setWordWrap(true);
    text->setMaximumWidth(kMaxTipWidth);
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text);
}

void CBalloonMsgWnd::Start()
{
    adjustSize();
    const QPoint at = m_position ? *m_position
                                 : QCursor::pos() - QPoint(kOwnerHalfSize, kOwnerHalfSize);
    move(at);
    show();
    m_timerId = startTimer(kTickMs);
    // A change of focus or of the active window closes the balloon.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this] { Finish(); });
}

void CBalloonMsgWnd::OnTimerTick()
{
    if (m_finished || !isVisible())
        return;
    ++m_ticks;
    if (m_ticks * kTickMs >= kTimeoutMs)
        Finish();
}

void CBalloonMsgWnd::RequestStop()
{
    Finish();
}

void CBalloonMsgWnd::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    std::vector<CBalloonMsgWnd*>& open = OpenList();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    close();
}

std::vector<CBalloonMsgWnd*> CBalloonMsgWnd::OpenBalloons()
{
    return OpenList();
}

void CBalloonMsgWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        OnTimerTick();
}

void CBalloonMsgWnd::mousePressEvent(QMouseEvent*)
{
    Finish();
}

} // namespace orvia::ui
