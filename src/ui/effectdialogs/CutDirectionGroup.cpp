#include "ui/effectdialogs/CutDirectionGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace orvia::ui {

namespace {

constexpr const char* kDirectionKindNames[] = {"None", "Static", "Dissolve", "Push", "Wipe", "Hinge", "Page Turn"};
constexpr int kDirectionListHeightFactor = 10;

} // namespace

CutDirectionGroup MakeCutDirectionGroup(QWidget* parent, int direction)
{
    const char* groups[2] = {"Effect &In", "Effect &Out"};
    const char* configures[2] = {"&Configure", "Confi&gure"};
    const char* renderLasts[2] = {"&Render Last", "Render &Last"};
    const int side = direction == 0 ? 0 : 1;
    CutDirectionGroup made;
    made.group = new QGroupBox(QString::fromLatin1(groups[side]), parent);
    auto* layout = new QVBoxLayout(made.group);
    made.kinds = new QComboBox(made.group);
    for (const char* name : kDirectionKindNames)
        made.kinds->addItem(QString::fromLatin1(name));
    made.kinds->setMaxVisibleItems(static_cast<int>(std::size(kDirectionKindNames)) * kDirectionListHeightFactor);
    made.configure = new QPushButton(QString::fromLatin1(configures[side]), made.group);
    made.renderLast = new QCheckBox(QString::fromLatin1(renderLasts[side]), made.group);
    layout->addWidget(made.kinds);
    layout->addWidget(made.configure);
    layout->addWidget(made.renderLast);
    return made;
}

} // namespace orvia::ui
