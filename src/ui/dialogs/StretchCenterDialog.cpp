#include "ui/dialogs/StretchCenterDialog.h"

#include "ui/dialogs/CustomStatic.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kStretchCenterHoverMs = 100;
constexpr int kStretchCenterCursorOffset = 10;
const char* const kStretchToFitText = "   Stretch To Fit   .";
const char* const kCenterText = "   Center              .";

} // namespace

CStretchCenterDialog::CStretchCenterDialog(QWidget* owner, intptr_t value,
                                           orvia::views::IStretchCenterDialog::Chosen chosen)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner), m_value(value), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("StretchCenter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    m_items[kStretchToFit] = new CCustomStatic(QString::fromLatin1(kStretchToFitText), this);
    m_items[kCenter] = new CCustomStatic(QString::fromLatin1(kCenterText), this);
    for (CCustomStatic* item : m_items) {
        item->setObjectName(item == m_items[kStretchToFit] ? QStringLiteral("1653") : QStringLiteral("1654"));
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(item);
    }
    adjustSize();
    move(QCursor::pos() - QPoint(kStretchCenterCursorOffset, kStretchCenterCursorOffset));
    show();
    setFocus();
    m_hoverTimer.start(kStretchCenterHoverMs, this);
}

CStretchCenterDialog::~CStretchCenterDialog() = default;

CCustomStatic* CStretchCenterDialog::Item(int32_t choice) const
{
    return choice == kStretchToFit || choice == kCenter ? m_items[choice] : nullptr;
}

int32_t CStretchCenterDialog::ChoiceAt(const QPoint& global) const
{
    for (int32_t choice : {kStretchToFit, kCenter}) {
        const CCustomStatic* item = m_items[choice];
        if (item->rect().contains(item->mapFromGlobal(global)))
            return choice;
    }
    return -1;
}

void CStretchCenterDialog::TrackPoint(const QPoint& global)
{
    for (CCustomStatic* item : m_items)
        item->TrackPoint(global);
}

void CStretchCenterDialog::Choose(int32_t choice)
{
    if (m_done)
        return;
    m_done = true;
    hide();
    if (m_chosen && choice >= 0) {
        // Posted: the owner takes the choice after the popup is gone.
        QObject* receiver = m_owner ? static_cast<QObject*>(m_owner.data()) : QCoreApplication::instance();
        QMetaObject::invokeMethod(
            receiver, [chosen = m_chosen, choice, value = m_value] { chosen(choice, value); }, Qt::QueuedConnection);
    }
    close();
}

bool CStretchCenterDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // Losing activation closes the popup without a choice.
        if (!m_done)
            QMetaObject::invokeMethod(this, [this] { Choose(-1); }, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        m_hoverTimer.stop();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CStretchCenterDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_hoverTimer.timerId())
        TrackPoint(QCursor::pos());
    QWidget::timerEvent(event);
}

void CStretchCenterDialog::mouseMoveEvent(QMouseEvent* event)
{
    TrackPoint(event->globalPosition().toPoint());
}

void CStretchCenterDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int32_t choice = ChoiceAt(event->globalPosition().toPoint());
    if (choice >= 0)
        Choose(choice);
}

void CStretchCenterDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(ChoiceAt(QCursor::pos()));
        return;
    case Qt::Key_Escape:
        Choose(-1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

namespace {

class StretchCenterService : public orvia::views::IStretchCenterDialog
{
public:
    void Open(QWidget* owner, intptr_t value, Chosen chosen) override
    {
        // The popup deletes itself when it closes.
        new CStretchCenterDialog(owner, value, std::move(chosen));
    }
};

} // namespace

std::unique_ptr<orvia::views::IStretchCenterDialog> MakeStretchCenterService()
{
    return std::make_unique<StretchCenterService>();
}
