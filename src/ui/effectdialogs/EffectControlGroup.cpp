#include "ui/effectdialogs/EffectControlGroup.h"

#include "ui/controls/TimeCode.h"
#include "ui/effectdialogs/EaseControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::ui {

EffectControlGroup BuildEffectControlGroup(QWidget* owner, const DialogRunner& runner, float framesPerSecond)
{
    EffectControlGroup group;
    group.box = new QGroupBox(QStringLiteral("Effect Control"), owner);
    auto* inner = new QVBoxLayout(group.box);
    group.enable = new QCheckBox(QStringLiteral("Enable"), group.box);
    group.reverse = new QCheckBox(QStringLiteral("Reverse Play"), group.box);
    group.fade = new QCheckBox(QStringLiteral("Fade"), group.box);
    group.easeBox = new QCheckBox(QStringLiteral("Ease"), group.box);
    group.options = new QPushButton(QStringLiteral("Options"), group.box);
    group.ease = new CEaseControls(group.easeBox, group.options, runner, framesPerSecond);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Effect Length"), group.box));
    group.length = new CTimeCode(group.box);
    group.length->SetFrameRate(framesPerSecond);
    lengthRow->addWidget(group.length);
    for (QWidget* widget : {static_cast<QWidget*>(group.enable), static_cast<QWidget*>(group.reverse),
                            static_cast<QWidget*>(group.fade), static_cast<QWidget*>(group.easeBox),
                            static_cast<QWidget*>(group.options)})
        inner->addWidget(widget);
    inner->addLayout(lengthRow);
    return group;
}

} // namespace orvia::ui
