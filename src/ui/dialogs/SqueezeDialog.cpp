#include "ui/dialogs/SqueezeDialog.h"

#include "mainframe/MainFrame.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

namespace orvia::ui {

namespace {

void SendSqueezeToMainFrame(uint32_t message)
{
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        orvia::SendMessage(frame->Receiver(), message, 0, 0, nullptr, orvia::kInfinite);
}

// Tells the dialog when an arrow is let go.
class SqueezeArrowRelease : public QObject
{
public:
    SqueezeArrowRelease(CSqueezeDialog* dialog, int axis) : QObject(dialog), m_dialog(dialog), m_axis(axis) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
            m_dialog->EndScroll(m_axis);
        return QObject::eventFilter(watched, event);
    }

private:
    CSqueezeDialog* m_dialog;
    int m_axis;
};

} // namespace

CSqueezeDialog::CSqueezeDialog(QWidget* parent, std::function<void(uint32_t)> send)
    : QWidget(parent, Qt::Tool), m_send(send ? std::move(send) : std::function<void(uint32_t)>(SendSqueezeToMainFrame))
{
    setWindowTitle(QStringLiteral("Squeeze/ Expand "));
    auto* layout = new QGridLayout(this);
    const char* names[2] = {"Word", "Row"};
    for (int axis = 0; axis < 2; ++axis) {
        m_arrow[axis] = new QSpinBox;
        m_arrow[axis]->setRange(kLeastPosition, kMostPosition);
        m_arrow[axis]->setValue(0);
        m_arrow[axis]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        m_arrow[axis]->installEventFilter(new SqueezeArrowRelease(this, axis));
        layout->addWidget(new QLabel(QString::fromUtf8(names[axis])), axis, 0);
        layout->addWidget(new QLabel(QStringLiteral("Squeeze")), axis, 1);
        layout->addWidget(m_arrow[axis], axis, 2);
        layout->addWidget(new QLabel(QStringLiteral("Expand")), axis, 3);
        connect(m_arrow[axis], &QSpinBox::valueChanged, this, [this, axis](int value) { Scroll(axis, value); });
    }
}

void CSqueezeDialog::Scroll(int axis, int position)
{
    if (axis < 0 || axis > 1 || position == m_last[axis])
        return;
    const bool grew = position > m_last[axis];
    m_last[axis] = position;
    if (axis == 0)
        m_send(grew ? kExpandWord : kSqueezeWord);
    else
        m_send(grew ? kExpandRow : kSqueezeRow);
}

void CSqueezeDialog::EndScroll(int axis)
{
    if (axis < 0 || axis > 1)
        return;
    m_send(kGestureEnd);
}

} // namespace orvia::ui
