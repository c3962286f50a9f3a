#include "ui/sdboard/DialogLESqueezeBackDesigner.h"

#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "ui/sdboard/DialogLESqueezeBack.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr int32_t kDesignerWidthIndex = 0, kDesignerHeightIndex = 1, kDesignerYIndex = 2, kDesignerXIndex = 3;
constexpr int32_t kDesignerClipTopMax = 485, kDesignerClipSideMax = 719;

int32_t DesignerNumber(const QLineEdit* edit, int32_t previous)
{
    bool ok = false;
    const int32_t value = edit->text().toInt(&ok);
    return ok ? value : previous;
}

} // namespace

void CDialogLESqueezeBackDesigner::RunFor(CDialogLESqueezeBack& dialog, bool end)
{
    dialog.StoreForm();
    const int32_t limit = dialog.PictureHeight() == kSqueezeLines625 ? kSqueezeLines625 : kSqueezeLines525;
    CDialogLESqueezeBackDesigner designer(dialog, end, limit);
    SqueezeSettings& record = dialog.CurrentRecord();
    designer.m_design.Load(record, end, CDialogLESqueezeBack::kPictureWidth, dialog.PictureHeight());
    designer.m_design.singleVideo = dialog.InterpolateChecked() ? 1 : 0;
    designer.OnInitDialog();
    if (designer.exec() != QDialog::Accepted)
        return;
    const bool endNow = designer.IsEnd();
    SqueezeSettings& r = dialog.CurrentRecord();
    if (!endNow) {
        r.active = 1;
        if (!r.endInitialised) {
            designer.m_design.Store(r, true);
            r.endInitialised = 1;
        }
    } else if (!r.startInitialised) {
        designer.m_design.Store(r, false);
        if (r.aFrames == 0)
            r.aFrames = CSqueezeDesign::kFilledFrames;
        if (r.bFrames == 0)
            r.bFrames = CSqueezeDesign::kFilledFrames;
        r.startInitialised = 1;
    }
}

CDialogLESqueezeBackDesigner::CDialogLESqueezeBackDesigner(CDialogLESqueezeBack& dialog, bool end, int32_t limit)
    : QDialog(&dialog), m_dialog(dialog), m_design(limit), m_end(end)
{
    setObjectName(QStringLiteral("SqueezebackDesigner"));
    BuildForm();
}

void CDialogLESqueezeBackDesigner::BuildForm()
{
    auto* top = new QVBoxLayout(this);
    auto* halves = new QHBoxLayout;
    top->addLayout(halves);
    for (int32_t video : {CSqueezeDesign::kVideoA, CSqueezeDesign::kVideoB}) {
        auto* box = new QGroupBox(video == CSqueezeDesign::kVideoA ? QStringLiteral("Video A") : QStringLiteral("Video B"),
                                  this);
        BuildVideo(video, box);
        halves->addWidget(box);
    }
    auto* shared = new QHBoxLayout;
    top->addLayout(shared);
    m_layer = new QButtonGroup(this);
    for (const char* caption : {"Video A over Video B", "Video B over Video A"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), this);
        m_layer->addButton(radio, m_layer->buttons().size());
        shared->addWidget(radio);
    }
    connect(m_layer, &QButtonGroup::idClicked, this, [this](int layer) {
        m_design.layerOrder = layer;
        Send(CSqueezeCommands::Video(1, m_design.Of(CSqueezeDesign::kVideoA).on != 0, layer));
    });
    m_graphicPlane = new QCheckBox(QStringLiteral("Graphic Plane On"), this);
    m_graphicOnTop = new QCheckBox(QStringLiteral("Graphic On Top"), this);
    m_background = new QCheckBox(QStringLiteral("Background On"), this);
    for (QCheckBox* check : {m_graphicPlane, m_graphicOnTop, m_background})
        shared->addWidget(check);
    const auto graphic = [this] {
        ReadControls();
        Send(CSqueezeCommands::GraphicSwitches(m_design.graphicOnTop != 0, m_design.graphicPlaneOn != 0));
    };
    connect(m_graphicPlane, &QCheckBox::clicked, this, graphic);
    connect(m_graphicOnTop, &QCheckBox::clicked, this, graphic);
    connect(m_background, &QCheckBox::clicked, this, [this] {
        ReadControls();
        Send(CSqueezeCommands::Background(m_design.backgroundOn != 0));
    });
    m_mode = new QButtonGroup(this);
    for (const char* caption : {"Start", "End"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), this);
        m_mode->addButton(radio, m_mode->buttons().size());
        shared->addWidget(radio);
    }
    connect(m_mode, &QButtonGroup::idClicked, this, [this](int mode) { SwitchMode(mode == 1); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, [this] {
        StoreToParent(m_end);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    shared->addWidget(ok);
    shared->addWidget(cancel);
}

void CDialogLESqueezeBackDesigner::BuildVideo(int32_t video, QWidget* box)
{
    VideoControls& c = m_videos[static_cast<size_t>(video)];
    c.box = box;
    auto* grid = new QGridLayout(box);
    const char* const captions[4] = {"W I D T H", "H E I G H T", "Y    P O S I T I O N", "X    P O S I T I O N"};
    for (int32_t i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), box), i * 2, 0);
        auto* edit = new QLineEdit(box);
        edit->setValidator(new QIntValidator(edit));
        auto* slider = new QSlider(Qt::Horizontal, box);
        c.edits[static_cast<size_t>(i)] = edit;
        c.sliders[static_cast<size_t>(i)] = slider;
        grid->addWidget(edit, i * 2, 1);
        grid->addWidget(slider, i * 2 + 1, 0, 1, 2);
        const auto apply = [this, video, i](int32_t value) {
            if (!m_ready || m_showing)
                return;
            if (i == kDesignerWidthIndex)
                SetWidth(video, value);
            else if (i == kDesignerHeightIndex)
                SetHeight(video, value);
            else
                SetPosition(video, i == kDesignerXIndex, value);
        };
        connect(edit, &QLineEdit::textEdited, this, [apply, edit] {
            bool ok = false;
            const int32_t value = edit->text().toInt(&ok);
            if (ok)
                apply(value);
        });
        connect(slider, &QSlider::sliderMoved, this, [apply](int value) { apply(value); });
    }
    const char* const clipCaptions[4] = {"Top", "Left", "Right", "Bottom"};
    for (int32_t i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(box);
        edit->setValidator(new QIntValidator(0, i == 0 || i == 3 ? kDesignerClipTopMax : kDesignerClipSideMax, edit));
        c.clips[static_cast<size_t>(i)] = edit;
        grid->addWidget(new QLabel(QString::fromLatin1(clipCaptions[i]), box), 8 + i, 0);
        grid->addWidget(edit, 8 + i, 1);
        connect(edit, &QLineEdit::textEdited, this, [this, video] {
            if (!m_ready || m_showing)
                return;
            ReadControls();
            SendPreview(video);
        });
    }
    c.lockAspect = new QCheckBox(QStringLiteral("Lock Aspect"), box);
    grid->addWidget(c.lockAspect, 12, 0);
    connect(c.lockAspect, &QCheckBox::clicked, this, [this] { ReadControls(); });
    grid->addWidget(new QLabel(QStringLiteral("Anchor:"), box), 13, 0);
    const CSqueezeDesign::Anchor anchors[4] = {CSqueezeDesign::Anchor::UpperLeft, CSqueezeDesign::Anchor::UpperRight,
                                               CSqueezeDesign::Anchor::LowerLeft, CSqueezeDesign::Anchor::LowerRight};
    const char* const anchorCaptions[4] = {"UL", "UR", "LL", "LR"};
    auto* anchorRow = new QHBoxLayout;
    for (int32_t i = 0; i < 4; ++i) {
        auto* check = new QCheckBox(QString::fromLatin1(anchorCaptions[i]), box);
        c.anchors[static_cast<size_t>(i)] = check;
        anchorRow->addWidget(check);
        const CSqueezeDesign::Anchor anchor = anchors[i];
        connect(check, &QCheckBox::clicked, this,
                [this, video, anchor](bool checked) { SetAnchor(video, anchor, checked); });
    }
    grid->addLayout(anchorRow, 13, 1);
    auto* justify = new QHBoxLayout;
    const std::pair<const char*, CSqueezeDesign::Edge> justifications[5] = {
        {"Top", CSqueezeDesign::Edge::Top},       {"Left", CSqueezeDesign::Edge::Left},
        {"Center", CSqueezeDesign::Edge::Centre}, {"Right", CSqueezeDesign::Edge::Right},
        {"Bottom", CSqueezeDesign::Edge::Bottom}};
    for (const auto& [caption, where] : justifications) {
        auto* button = new QPushButton(QString::fromLatin1(caption), box);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, video, where = where] { Justify(video, where); });
        justify->addWidget(button);
    }
    grid->addLayout(justify, 14, 0, 1, 2);
    c.copy = new QPushButton(QStringLiteral("Copy"), box);
    c.paste = new QPushButton(QStringLiteral("Paste"), box);
    connect(c.copy, &QPushButton::clicked, this, [this, video] { Copy(video); });
    connect(c.paste, &QPushButton::clicked, this, [this, video] { Paste(video); });
    grid->addWidget(c.copy, 15, 0);
    grid->addWidget(c.paste, 15, 1);
    c.on = new QCheckBox(video == CSqueezeDesign::kVideoA ? QStringLiteral("Video A ON") : QStringLiteral("Video B ON"),
                         box);
    grid->addWidget(c.on, 16, 0);
    connect(c.on, &QCheckBox::clicked, this, [this, video](bool on) {
        m_design.Of(video).on = on ? 1 : 0;
        Send(CSqueezeCommands::Video(video + 1, on, m_design.layerOrder));
    });
}

void CDialogLESqueezeBackDesigner::OnInitDialog()
{
    m_ready = true;
    const int32_t limit = m_design.Limit();
    for (VideoControls& c : m_videos) {
        c.sliders[kDesignerWidthIndex]->setRange(1, CSqueezeDesign::kLineWidth);
        c.sliders[kDesignerHeightIndex]->setRange(1, limit);
        c.sliders[kDesignerXIndex]->setRange(-CSqueezeDesign::kLineWidth, CSqueezeDesign::kLineWidth);
        c.sliders[kDesignerYIndex]->setRange(-limit, limit);
    }
    for (int32_t video : {CSqueezeDesign::kVideoA, CSqueezeDesign::kVideoB}) {
        m_design.Of(video).anchor = CSqueezeDesign::Anchor::UpperLeft;
        m_design.Of(video).lockAspect = true;
    }
    const bool clipboard = m_dialog.DesignerClipboard().has_value();
    for (VideoControls& c : m_videos)
        c.paste->setEnabled(clipboard);
    ShowValues();
    SendPreview(CSqueezeDesign::kVideoA);
    SendPreview(CSqueezeDesign::kVideoB);
    Send(CSqueezeCommands::Background(m_design.backgroundOn != 0));
    m_design.ResetCarries();
    // Interpolating: Video B has no values of its own; its justify buttons stay.
    if (m_design.singleVideo) {
        VideoControls& b = m_videos[CSqueezeDesign::kVideoB];
        for (QWidget* w : b.sliders)
            w->setEnabled(false);
        for (QWidget* w : b.edits)
            w->setEnabled(false);
        for (QWidget* w : b.clips)
            w->setEnabled(false);
        for (QWidget* w : b.anchors)
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(b.lockAspect), static_cast<QWidget*>(b.copy),
                           static_cast<QWidget*>(b.paste), static_cast<QWidget*>(b.on),
                           static_cast<QWidget*>(m_layer->button(1))})
            w->setEnabled(false);
    }
    SetCaption();
}

void CDialogLESqueezeBackDesigner::SetCaption()
{
    setWindowTitle(m_end ? QStringLiteral("Squeezeback Designer (END)") : QStringLiteral("Squeezeback Designer (START)"));
    if (QAbstractButton* mode = m_mode->button(m_end ? 1 : 0))
        mode->setChecked(true);
}

void CDialogLESqueezeBackDesigner::ShowValues()
{
    m_showing = true;
    for (int32_t video : {CSqueezeDesign::kVideoA, CSqueezeDesign::kVideoB}) {
        const CSqueezeDesign::Video& v = m_design.Of(video);
        VideoControls& c = m_videos[static_cast<size_t>(video)];
        const int32_t values[4] = {v.width, v.height, v.y, v.x};
        for (size_t i = 0; i < 4; ++i) {
            c.edits[i]->setText(QString::number(values[i]));
            c.sliders[i]->setValue(values[i]);
        }
        const int32_t clips[4] = {v.clipTop, v.clipLeft, v.clipRight, v.clipBottom};
        for (size_t i = 0; i < 4; ++i)
            c.clips[i]->setText(QString::number(clips[i]));
        c.lockAspect->setChecked(v.lockAspect);
        c.on->setChecked(v.on != 0);
        const CSqueezeDesign::Anchor order[4] = {CSqueezeDesign::Anchor::UpperLeft, CSqueezeDesign::Anchor::UpperRight,
                                                 CSqueezeDesign::Anchor::LowerLeft, CSqueezeDesign::Anchor::LowerRight};
        for (size_t i = 0; i < 4; ++i)
            c.anchors[i]->setChecked(v.anchor == order[i]);
    }
    if (QAbstractButton* layer = m_layer->button(m_design.layerOrder))
        layer->setChecked(true);
    m_background->setChecked(m_design.backgroundOn != 0);
    m_graphicPlane->setChecked(m_design.graphicPlaneOn != 0);
    m_graphicOnTop->setChecked(m_design.graphicOnTop != 0);
    m_showing = false;
}

void CDialogLESqueezeBackDesigner::ReadControls()
{
    for (int32_t video : {CSqueezeDesign::kVideoA, CSqueezeDesign::kVideoB}) {
        CSqueezeDesign::Video& v = m_design.Of(video);
        VideoControls& c = m_videos[static_cast<size_t>(video)];
        v.width = DesignerNumber(c.edits[kDesignerWidthIndex], v.width);
        v.height = DesignerNumber(c.edits[kDesignerHeightIndex], v.height);
        v.y = DesignerNumber(c.edits[kDesignerYIndex], v.y);
        v.x = DesignerNumber(c.edits[kDesignerXIndex], v.x);
        v.clipTop = DesignerNumber(c.clips[0], v.clipTop);
        v.clipLeft = DesignerNumber(c.clips[1], v.clipLeft);
        v.clipRight = DesignerNumber(c.clips[2], v.clipRight);
        v.clipBottom = DesignerNumber(c.clips[3], v.clipBottom);
        v.lockAspect = c.lockAspect->isChecked();
        v.on = c.on->isChecked() ? 1 : 0;
    }
    m_design.layerOrder = std::max(0, m_layer->checkedId());
    m_design.backgroundOn = m_background->isChecked() ? 1 : 0;
    m_design.graphicPlaneOn = m_graphicPlane->isChecked() ? 1 : 0;
    m_design.graphicOnTop = m_graphicOnTop->isChecked() ? 1 : 0;
}

void CDialogLESqueezeBackDesigner::Send(const std::string& command)
{
    m_dialog.SendToBoard(m_dialog.CurrentTab(), command);
}

void CDialogLESqueezeBackDesigner::SendPreview(int32_t video)
{
    Send(m_design.PreviewCommand(video));
}

void CDialogLESqueezeBackDesigner::SetWidth(int32_t video, int32_t width)
{
    ReadControls();
    m_design.SetWidth(video, width);
    ShowValues();
    SendPreview(video);
}

void CDialogLESqueezeBackDesigner::SetHeight(int32_t video, int32_t height)
{
    ReadControls();
    m_design.SetHeight(video, height);
    ShowValues();
    SendPreview(video);
}

void CDialogLESqueezeBackDesigner::SetPosition(int32_t video, bool x, int32_t value)
{
    ReadControls();
    (x ? m_design.Of(video).x : m_design.Of(video).y) = value;
    ShowValues();
    SendPreview(video);
}

void CDialogLESqueezeBackDesigner::Justify(int32_t video, CSqueezeDesign::Edge where)
{
    ReadControls();
    m_design.Justify(video, where);
    ShowValues();
    SendPreview(video);
}

void CDialogLESqueezeBackDesigner::SetAnchor(int32_t video, CSqueezeDesign::Anchor anchor, bool checked)
{
    ReadControls();
    // No anchor checked means the centre.
    m_design.Of(video).anchor = checked ? anchor : CSqueezeDesign::Anchor::Centre;
    ShowValues();
}

void CDialogLESqueezeBackDesigner::Copy(int32_t video)
{
    ReadControls();
    const CSqueezeDesign::Video& v = m_design.Of(video);
    const VideoControls& c = m_videos[static_cast<size_t>(video)];
    m_dialog.DesignerClipboard() = CDialogLESqueezeBack::DesignerClip{
        v.height, v.width, v.x, v.y,
        c.sliders[kDesignerHeightIndex]->value(), c.sliders[kDesignerWidthIndex]->value(),
        c.sliders[kDesignerXIndex]->value(), c.sliders[kDesignerYIndex]->value(),
        v.lockAspect ? 1 : 0, v.on, v.clipBottom, v.clipLeft, v.clipRight, v.clipTop};
    for (VideoControls& each : m_videos)
        each.paste->setEnabled(true);
}

void CDialogLESqueezeBackDesigner::Paste(int32_t video)
{
    const auto& clip = m_dialog.DesignerClipboard();
    if (!clip)
        return;
    CSqueezeDesign::Video& v = m_design.Of(video);
    v.height = (*clip)[0], v.width = (*clip)[1], v.x = (*clip)[2], v.y = (*clip)[3];
    v.lockAspect = (*clip)[8] != 0;
    v.on = (*clip)[9];
    v.clipBottom = (*clip)[10], v.clipLeft = (*clip)[11], v.clipRight = (*clip)[12], v.clipTop = (*clip)[13];
    ShowValues();
    SendPreview(video);
}

void CDialogLESqueezeBackDesigner::StoreToParent(bool end)
{
    ReadControls();
    m_design.Store(m_dialog.CurrentRecord(), end);
}

void CDialogLESqueezeBackDesigner::SwitchMode(bool end)
{
    if (end == m_end)
        return;
    ReadControls();
    StoreToParent(m_end);
    SqueezeSettings& r = m_dialog.CurrentRecord();
    uint16_t& initialised = end ? r.endInitialised : r.startInitialised;
    if (initialised) {
        const CSqueezeDesign kept = m_design;
        m_design.Load(r, end, CDialogLESqueezeBack::kPictureWidth, m_design.Limit());
        for (int32_t video : {CSqueezeDesign::kVideoA, CSqueezeDesign::kVideoB}) {
            m_design.Of(video).lockAspect = kept.Of(video).lockAspect;
            m_design.Of(video).anchor = kept.Of(video).anchor;
        }
    } else {
        m_design.Store(r, end);
        initialised = 1;
    }
    m_end = end;
    SetCaption();
    ShowValues();
    SendPreview(CSqueezeDesign::kVideoA);
    SendPreview(CSqueezeDesign::kVideoB);
}

} // namespace orvia::ui
