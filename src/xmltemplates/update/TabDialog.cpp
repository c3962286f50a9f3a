#include "xmltemplates/update/TabDialog.h"

#include <QResizeEvent>

namespace orvia::xmltemplates {

bool CTabDialog::CreatePage(QWidget* parent)
{
    if (m_created)
        return true;
    setParent(parent);
    hide();
    OnInitDialog();
    m_created = true;
    return true;
}

void CTabDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnTabSize(event->size().width(), event->size().height());
}

} // namespace orvia::xmltemplates
