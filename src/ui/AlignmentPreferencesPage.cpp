#include "ui/AlignmentPreferencesPage.h"

#include "core/preferences/Preferences.h"
#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace orvia {

namespace {

constexpr int kLeastSpacing = 2;
constexpr int kMostSpacing = 100;
constexpr PrefInt kSpacingSlots[2] = {PrefInt::AlignmentGridXSpacing, PrefInt::AlignmentGridYSpacing};
constexpr PrefInt kSnapSlots[2] = {PrefInt::AlignmentGridSnapToX, PrefInt::AlignmentGridSnapToY};
constexpr PrefInt kShowSlots[2] = {PrefInt::AlignmentGridModeX, PrefInt::AlignmentGridModeY};

} // namespace

CAlignmentPreferencesPage::CAlignmentPreferencesPage(CPreferences& preferences, QWidget* parent)
    : QWidget(parent), m_preferences(preferences)
{
    setObjectName(QStringLiteral("Alignment"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("X")), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Y")), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Grid Spacing :")), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Snap To Grid :")), 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Show Grid :")), 3, 0);
    for (int axis = 0; axis < 2; ++axis) {
        m_spacing[axis] = new QSpinBox;
        m_spacing[axis]->setRange(kLeastSpacing, kMostSpacing);
        m_spacing[axis]->setValue(preferences.Get(kSpacingSlots[axis]));
        m_snap[axis] = new QCheckBox;
        m_snap[axis]->setChecked(preferences.IsOn(kSnapSlots[axis]));
        m_show[axis] = new QCheckBox;
        m_show[axis]->setChecked(preferences.IsOn(kShowSlots[axis]));
        layout->addWidget(m_spacing[axis], 1, axis + 1);
        layout->addWidget(m_snap[axis], 2, axis + 1);
        layout->addWidget(m_show[axis], 3, axis + 1);
    }
    m_apply = new QPushButton(QStringLiteral("&Apply"));
    layout->addWidget(m_apply, 4, 2);
    connect(m_apply, &QPushButton::clicked, this, [this] { Save(m_preferences); });
}

void CAlignmentPreferencesPage::Save(CPreferences& preferences) const
{
    for (int axis = 0; axis < 2; ++axis) {
        preferences.Set(kSpacingSlots[axis], m_spacing[axis]->value());
        preferences.Set(kSnapSlots[axis], m_snap[axis]->isChecked() ? 1 : 0);
        preferences.Set(kShowSlots[axis], m_show[axis]->isChecked() ? 1 : 0);
    }
    // The grid redraws at once.
    if (ICanvasView* view = Service<ICanvasView>())
        view->DrawNow();
}

} // namespace orvia
