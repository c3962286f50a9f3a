#include "macros/shotbox/MacroShortCuts.h"

#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroShotBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace orvia::macros {

namespace {

constexpr int kShortCutsWidth = 218;
constexpr int kShortCutsHeight = 108;

} // namespace

QString ShortCutIconText(int32_t index)
{
    if (index == 0)
        return QStringLiteral("<none>");
    const QString name = MacroIconName(index).toLower();
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

CMacroShortCuts::CMacroShortCuts(CMacroShotBox* shotBox, QWidget* parent) : QDialog(parent), m_shotBox(shotBox)
{
    setWindowTitle(QStringLiteral("Macro Short Cuts"));
    setObjectName(QStringLiteral("CMacroShortCuts"));
    resize(kShortCutsWidth, kShortCutsHeight);
    m_hotKey = new CMacroHotKeyCtrl(this);
    m_icons = new QListWidget(this);
    m_icons->setObjectName(QStringLiteral("Icons"));
    m_icons->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("Apply"));
    apply->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* form = new QFormLayout(this);
    auto* keyLabel = new QLabel(QStringLiteral("Hot &Key"), this);
    keyLabel->setBuddy(m_hotKey);
    auto* iconLabel = new QLabel(QStringLiteral("&Icon"), this);
    iconLabel->setBuddy(m_icons);
    form->addRow(keyLabel, m_hotKey);
    form->addRow(iconLabel, m_icons);
    form->addRow(buttons);
    FillIcons();
    SetShotBox(shotBox);
    connect(m_icons, &QListWidget::itemSelectionChanged, this, [this] { OnIconChosen(); });
    m_filling = false;
}

void CMacroShortCuts::SetShotBox(CMacroShotBox* shotBox)
{
    m_shotBox = shotBox;
    m_hotKey->SetShotBox(shotBox);
}

void CMacroShortCuts::FillIcons()
{
    m_icons->clear();
    for (int32_t index = 0; index < kMacroIconCount; ++index) {
        auto* item = new QListWidgetItem(MacroIconImage(index), ShortCutIconText(index), m_icons);
        item->setData(Qt::UserRole, index);
    }
}

void CMacroShortCuts::SetHotKey(uint16_t virtualKey, uint16_t modifiers)
{
    if (m_shotBox)
        m_hotKey->SetHotKey(virtualKey, modifiers);
}

void CMacroShortCuts::GetHotKey(uint16_t* virtualKey, uint16_t* modifiers) const
{
    m_hotKey->GetHotKey(virtualKey, modifiers);
}

bool CMacroShortCuts::SelectIcon(int32_t index, bool select)
{
    if (m_icons->count() == 0)
        return true;
    const bool filling = m_filling;
    m_filling = true;
    QListWidgetItem* item = m_icons->item(index >= 0 && index < m_icons->count() ? index : 0);
    if (select) {
        m_icons->setCurrentItem(item);
        item->setSelected(true);
        m_icons->scrollToItem(item);
    } else {
        m_icons->clearSelection();
    }
    m_filling = filling;
    return true;
}

int32_t CMacroShortCuts::SelectedIcon() const
{
    const QList<QListWidgetItem*> selected = m_icons->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void CMacroShortCuts::OnIconChosen()
{
    if (m_filling || !m_shotBox)
        return;
    const int32_t icon = SelectedIcon();
    if (icon >= 0)
        m_shotBox->SetChosenIcon(icon);
}

} // namespace orvia::macros
