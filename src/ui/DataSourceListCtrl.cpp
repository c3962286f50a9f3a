#include "ui/DataSourceListCtrl.h"

#include "platform/services/ServiceSlot.h"

#include <QApplication>
#include <QHeaderView>

namespace orvia::ui {

namespace {

constexpr int kSourceNameColumn = 0;

} // namespace

CDataSourceListCtrl::CDataSourceListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Filename")});
    // A quarter of the width for the name, the rest for where it lies.
    header()->setStretchLastSection(true);
    header()->resizeSection(kSourceNameColumn, 90);
    Fill();
}

bool CDataSourceListCtrl::HasSources()
{
    return Service<IBrowserDataSources>() != nullptr;
}

void CDataSourceListCtrl::Fill()
{
    clear();
    const IBrowserDataSources* sources = Service<IBrowserDataSources>();
    if (!sources)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const BrowserDataSource& source : sources->List())
        new QTreeWidgetItem(this, {source.name, source.location});
    QApplication::restoreOverrideCursor();
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

int CDataSourceListCtrl::GetSelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.constFirst());
}

QString CDataSourceListCtrl::GetSelectedName() const
{
    const int index = GetSelectedIndex();
    return index < 0 ? QString() : topLevelItem(index)->text(kSourceNameColumn);
}

int CDataSourceListCtrl::AddSource(const BrowserDataSource& source)
{
    auto* row = new QTreeWidgetItem(this, {source.name, source.location});
    setCurrentItem(row);
    return indexOfTopLevelItem(row);
}

bool CDataSourceListCtrl::CreateSource(QWidget* dialogParent)
{
    IBrowserDataSources* sources = Service<IBrowserDataSources>();
    if (!sources)
        return false;
    const std::optional<BrowserDataSource> made = sources->CreateSource(dialogParent);
    if (made)
        AddSource(*made);
    return made.has_value();
}

bool CDataSourceListCtrl::ImportSource(QWidget* dialogParent)
{
    IBrowserDataSources* sources = Service<IBrowserDataSources>();
    if (!sources)
        return false;
    const std::optional<BrowserDataSource> imported = sources->ImportSource(dialogParent);
    if (imported)
        AddSource(*imported);
    return imported.has_value();
}

int CDataSourceListCtrl::DeleteSelectedSource(QWidget* dialogParent)
{
    IBrowserDataSources* sources = Service<IBrowserDataSources>();
    const int index = GetSelectedIndex();
    if (!sources || index < 0)
        return -1;
    if (!sources->DeleteSource(topLevelItem(index)->text(kSourceNameColumn), dialogParent))
        return -1;
    delete takeTopLevelItem(index);
    const int count = topLevelItemCount();
    if (count > 0)
        setCurrentItem(topLevelItem(index < count ? index : count - 1));
    return index;
}

void CDataSourceListCtrl::OpenAdministrator()
{
    if (IBrowserDataSources* sources = Service<IBrowserDataSources>())
        sources->OpenAdministrator();
}

} // namespace orvia::ui
