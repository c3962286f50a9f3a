// The squeezeback dialog's form: its controls, and the exchange of their
// values with the current record (StoreForm, ShowSettings).

#include "ui/sdboard/DialogLESqueezeBack.h"

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "ui/sdboard/BlixPanel.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"
#include "ui/sdboard/DialogLESqueezeBackPrivate.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace orvia::ui {

namespace {

constexpr int32_t kSqueezeBackNameLength = kSqueezeSlotNameSize - 1;

const char* const kSqueezeBackFieldNames[13] = {"Starting X", "Starting Y", "Starting Width", "Starting Height",
                                                "Ending X",   "Ending Y",   "Ending Width",   "Ending Height",
                                                "Clip Left",  "Clip Top",   "Clip Bottom",    "Clip Right",
                                                "Frames:"};

using SqueezeMember = int32_t SqueezeSettings::*;
constexpr SqueezeMember kSqueezeBackAFields[13] = {
    &SqueezeSettings::aStartX,    &SqueezeSettings::aStartY,     &SqueezeSettings::aStartWidth,
    &SqueezeSettings::aStartHeight, &SqueezeSettings::aEndX,     &SqueezeSettings::aEndY,
    &SqueezeSettings::aEndWidth,  &SqueezeSettings::aEndHeight,  &SqueezeSettings::aClipLeft,
    &SqueezeSettings::aClipTop,   &SqueezeSettings::aClipBottom, &SqueezeSettings::aClipRight,
    &SqueezeSettings::aFrames};
constexpr SqueezeMember kSqueezeBackBFields[13] = {
    &SqueezeSettings::bStartX,    &SqueezeSettings::bStartY,     &SqueezeSettings::bStartWidth,
    &SqueezeSettings::bStartHeight, &SqueezeSettings::bEndX,     &SqueezeSettings::bEndY,
    &SqueezeSettings::bEndWidth,  &SqueezeSettings::bEndHeight,  &SqueezeSettings::bClipLeft,
    &SqueezeSettings::bClipTop,   &SqueezeSettings::bClipBottom, &SqueezeSettings::bClipRight,
    &SqueezeSettings::bFrames};

int32_t SqueezeBackNumber(const QLineEdit* edit, int32_t previous)
{
    bool ok = false;
    const int32_t value = edit->text().toInt(&ok);
    // The form insists on an integer: a field that holds none keeps its value.
    return ok ? value : previous;
}

QLabel* MakeSqueezeBackLight(QWidget* parent)
{
    auto* light = new QLabel(parent);
    light->setFixedSize(12, 12);
    light->setAutoFillBackground(true);
    light->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return light;
}

} // namespace

void CDialogLESqueezeBack::BuildForm()
{
    SqueezeBackForm& f = *m_form;
    f.building = true;
    auto* top = new QVBoxLayout(this);
    f.tabs = new QTabBar(this);
    connect(f.tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_form->building && tab >= 0)
            SelectTab(tab);
    });
    top->addWidget(f.tabs);
    auto* videos = new QHBoxLayout;
    top->addLayout(videos);
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (bool isA : {true, false}) {
        SqueezeBackVideo& v = isA ? f.a : f.b;
        auto* box = new QGroupBox(isA ? QStringLiteral("Video A") : QStringLiteral("Video B"), this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 13; ++i) {
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("%1 %2").arg(isA ? "A" : "B", kSqueezeBackFieldNames[i]));
            // Video B's starting values and both lengths also take other characters.
            const bool free = i == 12 || (!isA && i < 4);
            if (!free)
                edit->setValidator(digits);
            v.fields[static_cast<size_t>(i)] = {edit, isA ? kSqueezeBackAFields[i] : kSqueezeBackBFields[i]};
            grid->addWidget(new QLabel(QString::fromLatin1(kSqueezeBackFieldNames[i]), box), i, 0);
            grid->addWidget(edit, i, 1);
        }
        connect(v.fields[12].edit, &QLineEdit::textEdited, this, [this] { SetSliderRanges(); });
        v.ease = new QCheckBox(QStringLiteral("Ease"), box);
        v.on = new QCheckBox(QStringLiteral("ON"), box);
        grid->addWidget(v.ease, 13, 0);
        grid->addWidget(v.on, 13, 1);
        v.fade = new QButtonGroup(box);
        int column = 0;
        for (const char* caption : {"No Fade", "Fade In", "Fade Out"}) {
            auto* radio = new QRadioButton(QString::fromLatin1(caption), box);
            v.fade->addButton(radio, column);
            v.fadeRadios[static_cast<size_t>(column)] = radio;
            grid->addWidget(radio, 14 + column, 0);
            ++column;
        }
        v.slider = new QSlider(Qt::Horizontal, box);
        v.position = new QLabel(QStringLiteral("0"), box);
        v.out = new QPushButton(QStringLiteral("OUT"), box);
        v.in = new QPushButton(QStringLiteral("IN"), box);
        grid->addWidget(v.slider, 17, 0, 1, 2);
        grid->addWidget(v.out, 18, 0);
        grid->addWidget(v.position, 18, 1);
        grid->addWidget(v.in, 18, 2);
        const int32_t video = isA ? 1 : 2;
        connect(v.slider, &QSlider::sliderMoved, this, [this, video](int frame) {
            MoveSlider(video, frame, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        });
        // Video A's IN steps forward, Video B's IN steps back.
        connect(v.in, &QPushButton::clicked, this, [this, video, &v] {
            const int step = video == 1 ? 1 : -1;
            const int frame = v.slider->value() + step;
            if (frame >= v.slider->minimum() && frame <= v.slider->maximum())
                MoveSlider(video, frame, false);
        });
        connect(v.out, &QPushButton::clicked, this, [this, video, &v] {
            const int step = video == 1 ? -1 : 1;
            const int frame = v.slider->value() + step;
            if (frame >= v.slider->minimum() && frame <= v.slider->maximum())
                MoveSlider(video, frame, false);
        });
        if (isA) {
            f.interpolate = new QCheckBox(QStringLiteral("Interpolate"), box);
            grid->addWidget(f.interpolate, 19, 0);
            connect(f.interpolate, &QCheckBox::clicked, this, [this] {
                StoreForm();
                ShowSettings();
            });
        }
        grid->addWidget(new QLabel(QStringLiteral("Hold Ctrl for both Video"), box), 20, 0, 1, 2);
        videos->addWidget(box);
    }
    connect(f.a.on, &QCheckBox::clicked, this, [this] {
        SendToBoard(m_currentTab, CSqueezeCommands::Video(1, m_form->a.on->isChecked(), m_form->layer->checkedId()));
    });
    connect(f.b.on, &QCheckBox::clicked, this, [this] {
        SendToBoard(m_currentTab, CSqueezeCommands::Video(2, m_form->b.on->isChecked(), m_form->layer->checkedId()));
    });

    auto* switches = new QHBoxLayout;
    top->addLayout(switches);
    f.layer = new QButtonGroup(this);
    for (const char* caption : {"A over B", "B over A"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), this);
        f.layer->addButton(radio, f.layer->buttons().size());
        switches->addWidget(radio);
    }
    connect(f.layer, &QButtonGroup::idClicked, this, [this](int layer) {
        SendToBoard(m_currentTab, CSqueezeCommands::Video(1, m_form->a.on->isChecked(), layer));
    });
    f.background = new QCheckBox(QStringLiteral("Background On"), this);
    f.graphicPlane = new QCheckBox(QStringLiteral("Graphic Plane On"), this);
    f.graphicOnTop = new QCheckBox(QStringLiteral("Graphic On Top"), this);
    f.dissolve = new QCheckBox(QStringLiteral("Dissolve Effect"), this);
    for (QCheckBox* check : {f.background, f.graphicPlane, f.graphicOnTop, f.dissolve})
        switches->addWidget(check);
    connect(f.background, &QCheckBox::clicked, this,
            [this](bool on) { SendToBoard(m_currentTab, CSqueezeCommands::Background(on)); });
    const auto sendGraphic = [this] {
        SendToBoard(m_currentTab, CSqueezeCommands::GraphicSwitches(m_form->graphicOnTop->isChecked(),
                                                                    m_form->graphicPlane->isChecked()));
    };
    connect(f.graphicPlane, &QCheckBox::clicked, this, sendGraphic);
    connect(f.graphicOnTop, &QCheckBox::clicked, this, sendGraphic);

    auto* effect = new QGroupBox(QStringLiteral("Effect"), this);
    auto* rows = new QGridLayout(effect);
    top->addWidget(effect);
    rows->addWidget(new QLabel(QStringLiteral("Active Board\n1   2   3   4"), effect), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("GPI: IN"), effect), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("GPI: OUT"), effect), 0, 3);
    rows->addWidget(new QLabel(QStringLiteral("Name:"), effect), 0, 4);
    f.slots = new QButtonGroup(this);
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        const int row = slot + 1;
        const QString caption = QString::number(slot + 1);
        auto* radio = new QRadioButton(caption, effect);
        f.slots->addButton(radio, slot);
        rows->addWidget(radio, row, 0);
        auto* checks = new QHBoxLayout;
        for (int32_t tab = 0; tab < kSqueezeBoards; ++tab) {
            auto* check = new QCheckBox(effect);
            f.active[static_cast<size_t>(slot)][static_cast<size_t>(tab)] = check;
            checks->addWidget(check);
            // The first column's check stores the slot at once.
            if (tab == 0)
                connect(check, &QCheckBox::clicked, this, [this, slot] { SaveSlot(m_currentTab, slot); });
        }
        rows->addLayout(checks, row, 1);
        for (auto* edits : {&f.gpiIn, &f.gpiOut}) {
            auto* edit = new QLineEdit(effect);
            edit->setValidator(digits);
            (*edits)[static_cast<size_t>(slot)] = edit;
            rows->addWidget(edit, row, edits == &f.gpiIn ? 2 : 3);
            connect(edit, &QLineEdit::textEdited, this, [this] { RegisterGpis(); });
        }
        auto* name = new QLineEdit(effect);
        name->setMaxLength(kSqueezeBackNameLength);
        f.names[static_cast<size_t>(slot)] = name;
        rows->addWidget(name, row, 4);
        connect(name, &QLineEdit::editingFinished, this, [this, slot] { SaveSlot(m_currentTab, slot); });
        auto* message = new QLabel(effect);
        f.messages[static_cast<size_t>(slot)] = message;
        rows->addWidget(new QLabel(QStringLiteral("MSG:"), effect), row, 5);
        rows->addWidget(message, row, 6);
        auto* in = new QPushButton(caption, effect);
        in->setObjectName(QStringLiteral("In%1").arg(slot + 1));
        auto* out = new QPushButton(caption, effect);
        out->setObjectName(QStringLiteral("Out%1").arg(slot + 1));
        connect(in, &QPushButton::clicked, this, [this, slot] { PlayRow(false, slot); });
        connect(out, &QPushButton::clicked, this, [this, slot] { PlayRow(true, slot); });
        rows->addWidget(in, row, 7);
        rows->addWidget(out, row, 8);
        f.slotLights[static_cast<size_t>(slot)] = MakeSqueezeBackLight(effect);
        rows->addWidget(f.slotLights[static_cast<size_t>(slot)], row, 9);
    }
    connect(f.slots, &QButtonGroup::idClicked, this, [this](int slot) { SelectSlot(slot); });
    f.inLight = MakeSqueezeBackLight(effect);
    f.outLight = MakeSqueezeBackLight(effect);
    rows->addWidget(new QLabel(QStringLiteral("IN"), effect), kSqueezeSlots + 1, 7);
    rows->addWidget(f.inLight, kSqueezeSlots + 2, 7);
    rows->addWidget(new QLabel(QStringLiteral("OUT"), effect), kSqueezeSlots + 1, 8);
    rows->addWidget(f.outLight, kSqueezeSlots + 2, 8);

    auto* buttons = new QGridLayout;
    top->addLayout(buttons);
    const auto button = [this, buttons](const char* caption, int row, int column, auto action) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(caption));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b, row, column);
        return b;
    };
    button("Set Primary Video", 0, 0, [this] { SetPrimaryVideo(); });
    f.primaryLight = MakeSqueezeBackLight(this);
    buttons->addWidget(f.primaryLight, 0, 1);
    button("STARTING SQUEEZE VALUES", 1, 0, [this] { OpenDesigner(false); });
    button("<--->", 1, 1, [this] { SwapStartEnd(); });
    button("ENDING SQUEEZE VALUES", 1, 2, [this] { OpenDesigner(true); });
    button("COPY A/B", 2, 0, [this] { CopyAb(); });
    f.pasteAb = button("PASTE A/B", 2, 1, [this] { PasteAb(); });
    button("COPY START", 3, 0, [this] { CopyPicture(false); });
    f.pasteStart = button("PASTE START", 3, 1, [this] { PastePicture(false); });
    button("COPY END", 4, 0, [this] { CopyPicture(true); });
    f.pasteEnd = button("PASTE END", 4, 1, [this] { PastePicture(true); });
    f.copyStatus = new QLabel(this);
    buttons->addWidget(f.copyStatus, 3, 2);
    button("Clear Effect", 5, 0, [this] { ClearEffect(); });
    buttons->addWidget(new QLabel(QStringLiteral("Msg"), this), 6, 0);
    f.message = new QLineEdit(this);
    f.message->setObjectName(QStringLiteral("Msg"));
    connect(f.message, &QLineEdit::textEdited, this, [this](const QString& text) { SetMessageText(text); });
    buttons->addWidget(f.message, 6, 1);
    button("Store MSG", 7, 0, [this] { StoreMessage(); });
    button("Clear MSG", 7, 1, [this] { ClearMessage(); });
    button("READ", 8, 0, [this] { ReadMessage(); });
    button("SAVE SQZ MSG", 8, 1, [this] { SaveMessageFromForm(); });
    f.quickTool = new QCheckBox(QStringLiteral("Enable Squeezeback Kwik Tool"), this);
    connect(f.quickTool, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_panel)
            return;
        const bool made = !m_panel->QuickTool();
        m_panel->ShowQuickTool(on);
        if (made && m_panel->QuickTool())
            m_panel->QuickTool()->setVisible(on);
    });
    buttons->addWidget(f.quickTool, 9, 0, 1, 2);
    buttons->addWidget(new QLabel(QStringLiteral("Sqz Version\nSDRAM-MIXER"), this), 10, 0);
    f.version = new QLabel(this);
    buttons->addWidget(f.version, 10, 1);
    button("OK", 11, 0, [this] { Accept(); });
    button("Cancel", 11, 1, [this] { reject(); });
    f.building = false;
}

bool CDialogLESqueezeBack::InterpolateChecked() const
{
    return m_form->interpolate->isChecked();
}

void CDialogLESqueezeBack::SetSliderRanges()
{
    SqueezeBackForm& f = *m_form;
    for (SqueezeBackVideo* v : {&f.a, &f.b}) {
        const int32_t frames = SqueezeBackNumber(v->fields[12].edit, 0);
        v->slider->setRange(0, std::max(0, frames - 1));
    }
}

void CDialogLESqueezeBack::StoreForm()
{
    if (m_currentTab >= kSqueezeBoards || m_currentSlot >= kSqueezeSlots)
        return;
    SqueezeBackForm& f = *m_form;
    SqueezeSettings& r = CurrentRecord();
    for (SqueezeBackVideo* v : {&f.a, &f.b})
        for (SqueezeBackField& field : v->fields)
            r.*field.member = SqueezeBackNumber(field.edit, r.*field.member);
    r.aEase = f.a.ease->isChecked() ? 1 : 0;
    r.bEase = f.b.ease->isChecked() ? 1 : 0;
    r.aFade = std::max(0, f.a.fade->checkedId());
    r.bFade = std::max(0, f.b.fade->checkedId());
    r.aOn = f.a.on->isChecked() ? 1 : 0;
    r.bOn = f.b.on->isChecked() ? 1 : 0;
    r.singleVideo = f.interpolate->isChecked() ? 1 : 0;
    r.layerOrder = std::max(0, f.layer->checkedId());
    r.backgroundOn = f.background->isChecked() ? 1 : 0;
    r.graphicPlaneOn = f.graphicPlane->isChecked() ? 1 : 0;
    r.graphicOnTop = f.graphicOnTop->isChecked() ? 1 : 0;
    r.dissolve = f.dissolve->isChecked() ? 1 : 0;
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        SqueezeSettings& gpis = Record(0, slot);
        gpis.gpiIn = SqueezeBackNumber(f.gpiIn[static_cast<size_t>(slot)], 0);
        gpis.gpiOut = SqueezeBackNumber(f.gpiOut[static_cast<size_t>(slot)], 0);
        for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
            Record(tab, slot).active = f.active[static_cast<size_t>(slot)][static_cast<size_t>(tab)]->isChecked() ? 1 : 0;
        char* name = Record(0, 0).slotNames[slot];
        const QByteArray text = f.names[static_cast<size_t>(slot)]->text().toLatin1().left(kSqueezeBackNameLength);
        std::memset(name, 0, kSqueezeSlotNameSize);
        std::memcpy(name, text.constData(), static_cast<size_t>(text.size()));
    }
}

void CDialogLESqueezeBack::ShowSettings()
{
    SqueezeBackForm& f = *m_form;
    const bool wasBuilding = f.building;
    f.building = true;
    const SqueezeSettings& r = CurrentRecord();
    for (SqueezeBackVideo* v : {&f.a, &f.b})
        for (SqueezeBackField& field : v->fields)
            field.edit->setText(QString::number(r.*field.member));
    f.a.ease->setChecked(r.aEase != 0);
    f.b.ease->setChecked(r.bEase != 0);
    if (QAbstractButton* fade = f.a.fade->button(r.aFade))
        fade->setChecked(true);
    if (QAbstractButton* fade = f.b.fade->button(r.bFade))
        fade->setChecked(true);
    f.a.on->setChecked(r.aOn != 0);
    f.b.on->setChecked(r.bOn != 0);
    f.interpolate->setChecked(r.singleVideo != 0);
    if (QAbstractButton* layer = f.layer->button(r.layerOrder))
        layer->setChecked(true);
    f.background->setChecked(r.backgroundOn != 0);
    f.graphicPlane->setChecked(r.graphicPlaneOn != 0);
    f.graphicOnTop->setChecked(r.graphicOnTop != 0);
    f.dissolve->setChecked(r.dissolve != 0);
    if (QAbstractButton* slot = f.slots->button(m_currentSlot))
        slot->setChecked(true);
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        const SqueezeSettings& gpis = Record(0, slot);
        f.gpiIn[static_cast<size_t>(slot)]->setText(QString::number(gpis.gpiIn));
        f.gpiOut[static_cast<size_t>(slot)]->setText(QString::number(gpis.gpiOut));
        for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
            f.active[static_cast<size_t>(slot)][static_cast<size_t>(tab)]->setChecked(Record(tab, slot).active != 0);
        const char* name = Record(0, 0).slotNames[slot];
        f.names[static_cast<size_t>(slot)]->setText(
            QString::fromLatin1(name, static_cast<int>(strnlen(name, kSqueezeSlotNameSize))));
        QString label;
        if (m_panel) {
            const SqueezeGraphic& graphic = m_panel->Graphic(slot);
            if (graphic.stored && graphic.board == static_cast<uint32_t>(m_currentTab))
                label = graphic.messageNumber == -1
                            ? QString::fromLatin1(graphic.messageName,
                                                  static_cast<int>(strnlen(graphic.messageName, kSqueezeMessageNameSize)))
                            : QString::number(graphic.messageNumber);
        }
        f.messages[static_cast<size_t>(slot)]->setText(label);
    }
    SetSliderRanges();
    // Interpolate: Video B has no settings of its own; its slider stays.
    const bool bEnabled = r.singleVideo == 0;
    for (SqueezeBackField& field : f.b.fields)
        field.edit->setEnabled(bEnabled);
    for (QWidget* w : {static_cast<QWidget*>(f.b.ease), static_cast<QWidget*>(f.b.on), static_cast<QWidget*>(f.b.in),
                       static_cast<QWidget*>(f.b.out), static_cast<QWidget*>(f.b.position)})
        w->setEnabled(bEnabled);
    for (QRadioButton* radio : f.b.fadeRadios)
        radio->setEnabled(bEnabled);
    f.building = wasBuilding;
}

} // namespace orvia::ui
