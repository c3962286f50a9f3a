#include "ui/properties/TextEditPageHost.h"

#include <QVBoxLayout>

CTextEditPageHost::CTextEditPageHost(QWidget* page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_page) {
        layout->addWidget(m_page);
        m_page->show();
    }
}

CTextEditPageHost::~CTextEditPageHost()
{
    // The page is the application's: it leaves before the tab deletes its
    // children.
    if (m_page) {
        m_page->hide();
        m_page->setParent(nullptr);
    }
}
