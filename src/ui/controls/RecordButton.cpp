#include "ui/controls/RecordButton.h"

#include <QAbstractButton>
#include <QMouseEvent>

CRecordButton::CRecordButton(QWidget* parent) : CImageButton(parent)
{
    setCheckable(true);
}

void CRecordButton::SetPartner(QAbstractButton* partner)
{
    m_partner = partner;
}

void CRecordButton::mousePressEvent(QMouseEvent* event)
{
    CImageButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        ShowPartnerDown(true);
}

void CRecordButton::mouseReleaseEvent(QMouseEvent* event)
{
    CImageButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        ShowPartnerDown(false);
}

void CRecordButton::ShowPartnerDown(bool down)
{
    if (m_partner)
        m_partner->setDown(down);
}
