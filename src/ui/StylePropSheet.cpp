#include "ui/StylePropSheet.h"

#include "ui/PropertyPage.h"

CStylePropSheet::CStylePropSheet(QWidget* parent) : QTabWidget(parent)
{
    setWindowTitle(QStringLiteral("Properties"));
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { OnActivated(index); });
}

int CStylePropSheet::AddPage(QWidget* page, const QString& title)
{
    return addTab(page, title);
}

QWidget* CStylePropSheet::FindPage(const QString& title) const
{
    for (int index = 0; index < count(); ++index) {
        if (tabText(index) == title)
            return widget(index);
    }
    return nullptr;
}

bool CStylePropSheet::SetActivePage(int index)
{
    if (index < 0 || index >= count())
        return false;
    if (index == currentIndex())
        OnActivated(index);
    else
        setCurrentIndex(index);
    return true;
}

void CStylePropSheet::OnActivated(int index)
{
    if (auto* page = dynamic_cast<orvia::ui::IPropertyPage*>(widget(index))) {
        ++m_activations;
        page->OnSetActive();
    }
}
