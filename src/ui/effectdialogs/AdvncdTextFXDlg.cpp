#include "ui/effectdialogs/AdvncdTextFXDlg.h"

#include "effects/textfx/AdvncdTextFX.h"
#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"
#include "ui/controls/TimeCode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

using Params = TextFXParams;

// The scaling buttons: none, to, from.
constexpr int kTextFXScaleNone = 0;
constexpr int kTextFXScaleTo = 1;
constexpr int kTextFXScaleFrom = 2;
constexpr int kTextFXMaxFrames = 100000;
constexpr int kTextFXNameLength = 50;

std::mutex& TextFXFolderLock()
{
    static std::mutex lock;
    return lock;
}

QString& TextFXFolder()
{
    static QString folder;
    return folder;
}

QSpinBox* TextFXSpin(QWidget* parent, int minimum, int maximum, int step)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

QButtonGroup* TextFXRadios(QWidget* parent, QLayout* layout, const std::vector<QString>& labels)
{
    auto* group = new QButtonGroup(parent);
    for (size_t i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], parent);
        group->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

void CheckTextFXButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
    }
}

} // namespace

CAdvncdTextFXDlg::CAdvncdTextFXDlg(CPrimitive* primitive, int32_t canvasWidth, QWidget* parent)
    : QDialog(parent), m_primitive(primitive), m_window(dynamic_cast<CWindow2D*>(primitive)),
      m_template(dynamic_cast<C3DTemplate*>(primitive)),
      m_defaultOffset(Params::DefaultOffset(canvasWidth))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    m_in.Reset();
    m_out.Reset();
    CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    if (node) {
        m_openingLength = node->GetLength();
        const QString active = node->GetTransformationName();
        m_in.SetTransformation(active);
        m_out.SetTransformation(active);
    }
    Build();
    SetDefaults();
    FillEffectList();
}

CAdvncdTextFXDlg::~CAdvncdTextFXDlg() = default;

void CAdvncdTextFXDlg::SetEffectsFolder(const QString& folder)
{
    const std::lock_guard<std::mutex> locked(TextFXFolderLock());
    TextFXFolder() = folder;
}

QString CAdvncdTextFXDlg::EffectsFolder()
{
    const std::lock_guard<std::mutex> locked(TextFXFolderLock());
    return TextFXFolder();
}

void CAdvncdTextFXDlg::SetFrameRate(float framesPerSecond)
{
    m_duration->SetFrameRate(framesPerSecond);
    m_charDelay->SetFrameRate(framesPerSecond);
    m_rowDelay->SetFrameRate(framesPerSecond);
}

float CAdvncdTextFXDlg::GetFrameRate() const
{
    return m_duration->GetFrameRate();
}

QSpinBox* CAdvncdTextFXDlg::DurationField() const
{
    return m_duration;
}

QSpinBox* CAdvncdTextFXDlg::CharDelayField() const
{
    return m_charDelay;
}

QSpinBox* CAdvncdTextFXDlg::RowDelayField() const
{
    return m_rowDelay;
}

void CAdvncdTextFXDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_effect = new QComboBox(this);
    m_effect->setEditable(true);
    m_effect->lineEdit()->setMaxLength(kTextFXNameLength);
    top->addRow(tr("&Effect"), m_effect);
    auto* sides = new QHBoxLayout;
    m_inSide = new QRadioButton(tr("Effect &In"), this);
    m_outSide = new QRadioButton(tr("Effect O&ut"), this);
    m_inSide->setChecked(true);
    sides->addWidget(m_inSide);
    sides->addWidget(m_outSide);
    top->addRow(sides);
    auto* scopes = new QHBoxLayout;
    m_scope = TextFXRadios(this, scopes, {tr("Curre&nt Row"), tr("Current Te&mplate"), tr("&All Elements")});
    // The up-downs beside "Curre&nt Row" and "Current Te&mplate".
    for (int side = 0; side < 2; ++side) {
        const bool rows = side == 0;
        auto* upDown = new QVBoxLayout;
        upDown->setSpacing(0);
        for (int next = 0; next < 2; ++next) {
            auto* button = new QToolButton(this);
            button->setArrowType(next ? Qt::DownArrow : Qt::UpArrow);
            button->setAutoRaise(true);
            upDown->addWidget(button);
            (rows ? m_rowSteps : m_templateSteps)[next] = button;
            const int32_t step = next ? 1 : -1;
            connect(button, &QToolButton::clicked, this, [this, rows, step] {
                if (rows) {
                    StepRow(step);
                } else {
                    StepTemplate(step);
                }
            });
        }
        scopes->insertLayout(rows ? 1 : 3, upDown);
    }
    top->addRow(scopes);
    // The duration is shown as a time code; the delays in frames.
    m_duration = new orvia::ui::CTimeCode(this);
    m_duration->setRange(0, kTextFXMaxFrames);
    // The delays are time codes at the dialog's frame rate, as the duration.
    m_charDelay = new orvia::ui::CTimeCode(this);
    m_charDelay->setRange(0, kTextFXMaxFrames);
    m_rowDelay = new orvia::ui::CTimeCode(this);
    m_rowDelay->setRange(0, kTextFXMaxFrames);
    top->addRow(tr("&Duration of"), m_duration);
    top->addRow(tr("Character Dela&y"), m_charDelay);
    top->addRow(tr("Ro&w Delay"), m_rowDelay);
    m_staggerEnd = new QLabel(this);
    top->addRow(tr("Last character ends"), m_staggerEnd);
    m_eachRow = new QCheckBox(tr("Each Row"), this);
    m_random = new QCheckBox(tr("Random"), this);
    top->addRow(m_eachRow);
    top->addRow(m_random);
    layout->addLayout(top);

    auto* direction = new QGroupBox(tr("Effect Direction"), this);
    auto* directionLayout = new QGridLayout(direction);
    m_direction = new QButtonGroup(direction);
    const QString directions[] = {tr("Stati&c"),        tr("&Left -> Right"), tr("Ri&ght -> Left"), tr("&Top -> Bottom"),
                                  tr("&Bottom -> Top"), tr("Far -> Near"),    tr("Near -> Far")};
    for (int i = 0; i < 7; ++i) {
        auto* button = new QRadioButton(directions[i], direction);
        m_direction->addButton(button, i);
        directionLayout->addWidget(button, i / 2, i % 2);
    }
    m_offset = TextFXSpin(direction, 0, 100, 1);
    directionLayout->addWidget(m_offset, 4, 0);
    auto* zoom = new QHBoxLayout;
    m_zoom = TextFXRadios(direction, zoom, {tr("L"), tr("R"), tr("C")});
    directionLayout->addLayout(zoom, 4, 1);
    layout->addWidget(direction);

    auto* scaling = new QGroupBox(tr("Scaling"), this);
    auto* scalingLayout = new QHBoxLayout(scaling);
    m_scaling = TextFXRadios(scaling, scalingLayout, {tr("None"), tr("To"), tr("From")});
    m_vertical = new QCheckBox(tr("Vert."), scaling);
    m_horizontal = new QCheckBox(tr("Horz."), scaling);
    scalingLayout->addWidget(m_vertical);
    scalingLayout->addWidget(m_horizontal);
    m_scale = new QDoubleSpinBox(scaling);
    m_scale->setRange(0.0, 100.0);
    m_scale->setSingleStep(0.5);
    m_scale->setDecimals(2);
    scalingLayout->addWidget(m_scale);
    layout->addWidget(scaling);

    auto* more = new QFormLayout;
    auto* blur = new QHBoxLayout;
    m_blurH = TextFXSpin(this, 0, 50, 1);
    m_blurV = TextFXSpin(this, 0, 50, 1);
    blur->addWidget(m_blurH);
    blur->addWidget(m_blurV);
    more->addRow(tr("Blur: H Si&ze, &V Size"), blur);
    auto* rotation = new QHBoxLayout;
    m_rotation = TextFXSpin(this, -3600, 3600, 1);
    rotation->addWidget(m_rotation);
    m_axis = TextFXRadios(this, rotation, {tr("X"), tr("Y"), tr("Z")});
    more->addRow(tr("C&haracter Rotate"), rotation);
    m_fade = TextFXSpin(this, 0, 100, 1);
    more->addRow(tr("Fade Rate"), m_fade);
    m_kern = TextFXSpin(this, 0, 50, 1);
    more->addRow(tr("&Kern Rate"), m_kern);
    auto* anchor = new QHBoxLayout;
    m_anchor = TextFXRadios(this, anchor, {tr("Left"), tr("Right"), tr("Center")});
    more->addRow(tr("Anchor &Point"), anchor);
    layout->addLayout(more);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    auto* save = new QPushButton(tr("&Save"), this);
    auto* recall = new QPushButton(tr("&Recall"), this);
    auto* clear = new QPushButton(tr("Clear"), this);
    auto* close = new QPushButton(tr("Close"), this);
    m_executeButton = new QPushButton(tr("E&xecute"), this);
    m_stopButton = new QPushButton(tr("Stop"), this);
    for (QPushButton* button : {ok, m_executeButton, m_stopButton, save, recall, clear, close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // The blur sizes belong to a text window's blurred copies; "Random" to
    // a 3D text.
    m_blurH->setEnabled(m_window != nullptr);
    m_blurV->setEnabled(m_window != nullptr);
    // Only a template's characters come on in random order.
    m_random->setEnabled(m_template != nullptr);
    m_scope->button(Params::kCurrentTemplate)->setEnabled(false);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_executeButton, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(m_stopButton, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(recall, &QPushButton::clicked, this, [this] { OnRecall(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(close, &QPushButton::clicked, this, [this] {
        if (CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr; node && m_openingLength > 0) {
            node->ResizeTransformation(static_cast<float>(node->GetStartFrame() + m_openingLength), 0, 0);
        }
        reject();
    });
    connect(m_effect, &QComboBox::activated, this, [this](int index) { OnSelectEffect(index); });
    connect(m_outSide, &QRadioButton::toggled, this, [this](bool out) { SelectSide(out); });
    connect(m_scaling, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != kTextFXScaleNone && !m_vertical->isChecked() && !m_horizontal->isChecked()) {
            m_vertical->setChecked(true);
        }
    });
}

bool CAdvncdTextFXDlg::OnExecute()
{
    Apply();
    orvia::ICanvasView* view = orvia::Service<orvia::ICanvasView>();
    return view && view->StartPlay();
}

void CAdvncdTextFXDlg::OnStop()
{
    if (orvia::ICanvasView* view = orvia::Service<orvia::ICanvasView>()) {
        view->PostStopCommand();
    }
}

QAbstractButton* CAdvncdTextFXDlg::ScopeButton(int32_t scope) const
{
    return m_scope->button(scope);
}

bool CAdvncdTextFXDlg::StepRow(int32_t step)
{
    if (!m_window) {
        return false;
    }
    Apply();
    const bool moved = m_window->LegacyWindow().DLObject().CursorUpDown(step);
    ReadTargetEffects();
    RefreshCanvas();
    return moved;
}

bool CAdvncdTextFXDlg::StepTemplate(int32_t step)
{
    CSceneGraph* scene = m_primitive ? m_primitive->GetSceneGraph() : nullptr;
    if (!scene) {
        return false;
    }
    CNodeList nodes;
    scene->CollectNodes(nodes, CSceneGraph::kTemplates, false, nullptr);
    std::vector<C3DTemplate*> templates;
    for (CNode* node : nodes.Nodes()) {
        if (auto* found = node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr) {
            templates.push_back(found);
        }
    }
    if (templates.empty()) {
        return false;
    }
    const auto at = std::find(templates.begin(), templates.end(), m_template);
    const auto last = static_cast<int32_t>(templates.size()) - 1;
    int32_t index = step > 0 ? 0 : last;
    if (at != templates.end()) {
        index = std::clamp(static_cast<int32_t>(at - templates.begin()) + step, 0, last);
    }
    Apply();
    Retarget(templates[static_cast<size_t>(index)]);
    return true;
}

void CAdvncdTextFXDlg::Retarget(C3DTemplate* target)
{
    m_primitive = target;
    m_window = nullptr;
    m_template = target;
    m_blurH->setEnabled(false);
    m_blurV->setEnabled(false);
    m_random->setEnabled(true);
    m_scope->button(Params::kCurrentTemplate)->setEnabled(true);
    ReadTargetEffects();
    RefreshCanvas();
}

void CAdvncdTextFXDlg::RefreshCanvas()
{
    if (orvia::ICanvasView* view = orvia::Service<orvia::ICanvasView>()) {
        view->DrawNow();
    }
}

// ESC while the canvas plays stops the play and keeps the dialog open.
void CAdvncdTextFXDlg::keyPressEvent(QKeyEvent* event)
{
    orvia::ICanvasView* view = orvia::Service<orvia::ICanvasView>();
    if (event->key() == Qt::Key_Escape && view && view->IsFrameBufferPlaying()) {
        view->PostStopCommand();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QAbstractButton* CAdvncdTextFXDlg::DirectionButton(int32_t direction) const
{
    return m_direction->button(direction);
}

void CAdvncdTextFXDlg::CheckDirection(int32_t direction)
{
    // A direction the dialog does not offer leaves the shown one.
    if (QAbstractButton* button = DirectionButton(direction)) {
        button->setChecked(true);
    }
}

void CAdvncdTextFXDlg::SetDefaults()
{
    m_loading = true;
    m_charDelay->setValue(0);
    m_rowDelay->setValue(0);
    CheckTextFXButton(m_scope, Params::kApplyToAllElements);
    m_rotation->setValue(0);
    CheckTextFXButton(m_axis, Params::kAxisZ);
    CheckDirection(Params::kStatic);
    m_blurH->setValue(0);
    m_blurV->setValue(0);
    m_fade->setValue(0);
    m_kern->setValue(0);
    CheckTextFXButton(m_anchor, Params::kAnchorLeft);
    m_scale->setValue(1.0);
    m_offset->setValue(m_defaultOffset);
    CheckTextFXButton(m_scaling, kTextFXScaleNone);
    m_vertical->setChecked(false);
    m_horizontal->setChecked(false);
    CheckTextFXButton(m_zoom, Params::kAnchorCentre);
    if (CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr) {
        m_duration->setValue(node->GetLength());
    }
    m_loading = false;
}

void CAdvncdTextFXDlg::FillEffectList()
{
    m_entries.clear();
    m_effect->clear();
    for (int32_t preset = 0; preset < Params::kPresetCount; ++preset) {
        Entry entry;
        entry.record.FillPreset(preset, m_defaultOffset);
        entry.name = QString::fromLatin1(Params::PresetName(preset));
        entry.record.SetName(entry.name);
        m_entries.push_back(entry);
        m_effect->addItem(entry.name);
    }
    const QString folder = EffectsFolder();
    if (!folder.isEmpty()) {
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*") + QString::fromLatin1(kExtension)}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            Params in;
            Params out;
            in.Reset();
            out.Reset();
            // Only whole files enter the list; a damaged one is told and passed over.
            if (!CAdvncdTextFX::SerializeFile(QDir(folder).filePath(name), true, &in, &out)) {
                continue;
            }
            if (in.IsValid()) {
                in.nInOut = Params::kSideIn;
                AddEffectEntry(in);
            }
            if (out.IsValid()) {
                out.nInOut = Params::kSideOut;
                AddEffectEntry(out);
            }
        }
    }
    ReadTargetEffects();
}

void CAdvncdTextFXDlg::ReadTargetEffects()
{
    Params in;
    Params out;
    if (!ReadWindowRecords(&in, &out)) {
        // Nothing applied yet: the records take the defaults shown.
        m_effect->setCurrentIndex(0);
        ExchangeRecord(false);
        return;
    }
    if (in.IsValid()) {
        m_in = in;
        AddEffectEntry(in);
    }
    if (out.IsValid()) {
        m_out = out;
        AddEffectEntry(out);
    }
    const int32_t shown = AddEffectEntry(Edited());
    if (shown >= 0) {
        m_effect->setCurrentIndex(shown);
    }
    ExchangeRecord(true);
}

bool CAdvncdTextFXDlg::ReadWindowRecords(Params* in, Params* out) const
{
    if (m_template) {
        return ReadTemplateRecords(in, out);
    }
    if (!m_window || m_window->GetTextFXCount() == 0) {
        return false;
    }
    CWindow2D::TextFXBlock first{};
    CWindow2D::TextFXBlock second{};
    bool onlyWindowWide = false;
    if (!m_window->GetTextFXFor(&first, &second, nullptr, &onlyWindowWide)) {
        return false;
    }
    std::memcpy(in, first.data(), sizeof *in);
    std::memcpy(out, second.data(), sizeof *out);
    return true;
}

bool CAdvncdTextFXDlg::DiffersFromPreset(const Params& record, int32_t preset) const
{
    Params p = Params::Defaults();
    if (record.nInOut == Params::kSideOut || m_editingOut) {
        p.FillOutPreset(preset, m_defaultOffset);
    } else {
        p.FillPreset(preset, m_defaultOffset);
    }
    // Names, delays, duration and scope aside, what moves the characters.
    return !record.IsSameEffect(p);
}

int32_t CAdvncdTextFXDlg::AddEffectEntry(const Params& record)
{
    const QString name = record.Name();
    if (name.isEmpty()) {
        return -1;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name != name) {
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        if (index >= Params::kPresetCount) {
            m_entries[i].record = record;
            m_effect->setCurrentIndex(index);
            return index;
        }
        if (!DiffersFromPreset(record, index)) {
            m_effect->setCurrentIndex(index);
            return index;
        }
        Entry custom{QString::fromLatin1(kCustomName).replace(QStringLiteral("%d"), QString::number(m_customCounter++)),
                     record};
        custom.record.SetName(custom.name);
        m_entries.push_back(custom);
        m_effect->addItem(custom.name);
        m_effect->setCurrentIndex(static_cast<int>(m_entries.size()) - 1);
        return static_cast<int32_t>(m_entries.size()) - 1;
    }
    m_entries.push_back({name, record});
    m_effect->addItem(name);
    m_effect->setCurrentIndex(static_cast<int>(m_entries.size()) - 1);
    return static_cast<int32_t>(m_entries.size()) - 1;
}

void CAdvncdTextFXDlg::OnSelectEffect(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) {
        return;
    }
    Params chosen = m_entries[static_cast<size_t>(index)].record;
    if (index < Params::kPresetCount && m_editingOut) {
        chosen.FillOutPreset(index, m_defaultOffset);
        chosen.SetName(QString::fromLatin1(Params::PresetName(index)));
    }
    const QString transformation = Edited().Transformation();
    Edited() = chosen;
    if (Edited().Transformation().isEmpty()) {
        Edited().SetTransformation(transformation);
    }
    ExchangeRecord(true);
}

void CAdvncdTextFXDlg::SelectSide(bool out)
{
    if (out == m_editingOut || m_loading) {
        return;
    }
    ExchangeRecord(false);
    m_editingOut = out;
    // The out side of a template keeps the order its effect in set.
    m_random->setEnabled(m_template != nullptr && (!out || !m_in.IsValid()));
    if (!Edited().IsValid()) {
        m_effect->setCurrentIndex(0);
        OnSelectEffect(0);
        return;
    }
    const int32_t shown = AddEffectEntry(Edited());
    if (shown >= 0) {
        m_effect->setCurrentIndex(shown);
    }
    ExchangeRecord(true);
}

void CAdvncdTextFXDlg::ExchangeRecord(bool load)
{
    Params& r = Edited();
    if (!load) {
        r.SetName(m_effect->currentText());
        r.nApplyTo = m_scope->checkedId();
        r.nDuration = m_duration->value();
        r.nCharDelay = m_charDelay->value();
        r.nRowDelay = m_rowDelay->value();
        r.nPerRow = m_eachRow->isChecked() ? 1 : 0;
        r.bRandom = m_random->isChecked() ? 1 : 0;
        r.nDirection = m_direction->checkedId();
        r.nOffset = m_offset->value();
        r.nZoomFrom = m_zoom->checkedId();
        const int mode = m_scaling->checkedId();
        r.nScaling = Params::kNoScaling;
        if (mode != kTextFXScaleNone) {
            const int from = mode == kTextFXScaleFrom ? 1 : 0;
            if (m_vertical->isChecked() && m_horizontal->isChecked()) {
                r.nScaling = Params::kToBoth + from;
            } else if (m_horizontal->isChecked()) {
                r.nScaling = Params::kToHorizontal + from;
            } else {
                r.nScaling = Params::kToVertical + from;
            }
        }
        r.dScale = m_scale->value();
        r.nBlurH = m_blurH->value();
        r.nBlurV = m_blurV->value();
        r.nRotate = m_rotation->value();
        r.nRotateAxis = m_axis->checkedId();
        r.nFadeRate = m_fade->value();
        r.nKernRate = m_kern->value();
        r.nKernAnchor = m_anchor->checkedId();
        return;
    }
    m_loading = true;
    m_effect->setEditText(r.Name());
    // Fields holding -1 keep what the dialog shows.
    if (r.nApplyTo != Params::kNotGiven) {
        CheckTextFXButton(m_scope, r.nApplyTo);
    }
    if (r.nDuration != Params::kNotGiven) {
        m_duration->setValue(r.nDuration);
    }
    if (r.nCharDelay != Params::kNotGiven) {
        m_charDelay->setValue(r.nCharDelay);
    }
    if (r.nRowDelay != Params::kNotGiven) {
        m_rowDelay->setValue(r.nRowDelay);
    }
    if (r.nPerRow != Params::kNotGiven) {
        m_eachRow->setChecked(r.nPerRow == 1);
    }
    if (r.bRandom != Params::kNotGiven) {
        m_random->setChecked(r.bRandom == 1);
    }
    CheckDirection(r.nDirection);
    m_offset->setValue(r.nOffset);
    CheckTextFXButton(m_zoom, r.nZoomFrom);
    const bool scaled = r.nScaling >= Params::kToVertical && r.nScaling <= Params::kFromBoth;
    CheckTextFXButton(m_scaling, !scaled ? kTextFXScaleNone : ((r.nScaling % 2) == 1 ? kTextFXScaleTo : kTextFXScaleFrom));
    m_vertical->setChecked(scaled && r.nScaling != Params::kToHorizontal && r.nScaling != Params::kFromHorizontal);
    m_horizontal->setChecked(r.nScaling >= Params::kToHorizontal && r.nScaling <= Params::kFromBoth);
    m_scale->setValue(r.dScale);
    m_blurH->setValue(r.nBlurH);
    m_blurV->setValue(r.nBlurV);
    m_rotation->setValue(r.nRotate);
    CheckTextFXButton(m_axis, r.nRotateAxis);
    m_fade->setValue(r.nFadeRate);
    m_kern->setValue(r.nKernRate);
    CheckTextFXButton(m_anchor, r.nKernAnchor);
    m_loading = false;
    // What the controls show is what the record holds from now on.
    ExchangeRecord(false);
}

void CAdvncdTextFXDlg::CountRows(int32_t* maxChars, int32_t* rows) const
{
    *maxChars = 0;
    *rows = 0;
    if (m_template) {
        CountTemplateRows(maxChars, rows);
        return;
    }
    if (!m_window) {
        return;
    }
    std::map<int32_t, int32_t> perRow;
    for (const auto& element : m_window->LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element && !element->IsDeleted()) {
            ++perRow[element->Line()];
        }
    }
    *rows = static_cast<int32_t>(perRow.size());
    for (const auto& [row, count] : perRow) {
        *maxChars = std::max(*maxChars, count);
    }
}

void CAdvncdTextFXDlg::FitTransformation(int32_t inFrames, int32_t outFrames)
{
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    if (!node) {
        return;
    }
    const int32_t total = inFrames + outFrames;
    const int32_t length = node->GetLength();
    if (total > length || total > m_openingLength) {
        node->ResizeTransformation(static_cast<float>(node->GetStartFrame() + total), 0, 0);
    } else if (length < m_openingLength) {
        node->ResizeTransformation(static_cast<float>(node->GetStartFrame() + m_openingLength), 0, 0);
    }
}

void CAdvncdTextFXDlg::ShowStaggerEnd(int32_t maxChars, int32_t rows)
{
    const Params& record = m_in.IsValid() ? m_in : m_out;
    if (!record.IsValid()) {
        m_staggerEnd->clear();
        return;
    }
    // Each row's characters one character delay apart, each row one row
    // delay after the one before (together from the start for a per-row
    // effect); the latest end over the rows.
    CAdvncdTextFX::StaggerState state;
    state.running = true;
    state.fromStart = record.nPerRow == 1;
    state.delay = record.nRowDelay;
    state.step = record.nCharDelay;
    int32_t end = 0;
    for (int32_t row = 0; row < rows; ++row) {
        end = CAdvncdTextFX::StaggeredEndFrame(&state, 0, row, maxChars);
    }
    m_staggerEnd->setText(tr("at frame %1").arg(end));
}

bool CAdvncdTextFXDlg::Apply()
{
    if (!m_window && !m_template) {
        return false;
    }
    Params currentIn;
    Params currentOut;
    // Two records that hold no effect are the same, whatever else they hold.
    auto same = [](const Params& a, const Params& b) { return a == b || (!a.IsValid() && !b.IsValid()); };
    if (ReadWindowRecords(&currentIn, &currentOut) && same(currentIn, m_in) && same(currentOut, m_out)) {
        return false;
    }
    int32_t maxChars = 0;
    int32_t rows = 0;
    CountRows(&maxChars, &rows);
    const int32_t inFrames = Params::GetRequiredFrames(&m_in, maxChars, std::max(rows, 1));
    const int32_t outFrames = Params::GetRequiredFrames(&m_out, maxChars, std::max(rows, 1));
    FitTransformation(inFrames, outFrames);
    ShowStaggerEnd(maxChars, std::max(rows, 1));
    // The duration shown follows what the effect needs.
    m_duration->setValue(Edited().nDuration);
    CWindow2D::TextFXBlock first{};
    CWindow2D::TextFXBlock second{};
    std::memcpy(first.data(), &m_in, sizeof m_in);
    std::memcpy(second.data(), &m_out, sizeof m_out);
    if (m_template) {
        ApplyToTemplate();
    } else {
        m_window->ApplyTextFX(&first, &second, 0);
    }
    ++m_applied;
    return true;
}

void CAdvncdTextFXDlg::OnOK()
{
    ExchangeRecord(false);
    Edited().bDefined = 1;
    Edited().nInOut = Params::kNotGiven;
    const int32_t index = AddEffectEntry(Edited());
    if (index >= 0) {
        // A changed preset goes on under its custom name.
        Edited().SetName(m_entries[static_cast<size_t>(index)].name);
    }
    Apply();
}

QString CAdvncdTextFXDlg::ChooseFile(bool save)
{
    const QString folder = EffectsFolder();
    if (m_chooser) {
        return m_chooser(save, folder);
    }
    const QString filter = QString::fromLatin1(kFileFilter);
    QString path = save ? QFileDialog::getSaveFileName(this, tr(kSaveTitle), folder, filter)
                        : QFileDialog::getOpenFileName(this, tr(kRecallTitle), folder, filter);
    if (save && !path.isEmpty() && !path.endsWith(QString::fromLatin1(kExtension), Qt::CaseInsensitive)) {
        path += QString::fromLatin1(kExtension);
    }
    return path;
}

void CAdvncdTextFXDlg::OnSave()
{
    ExchangeRecord(false);
    const QString path = ChooseFile(true);
    if (path.isEmpty()) {
        return;
    }
    if (CAdvncdTextFX::SerializeFile(path, false, &m_in, &m_out)) {
        SetEffectsFolder(QFileInfo(path).absolutePath());
    }
}

void CAdvncdTextFXDlg::OnRecall()
{
    const QString path = ChooseFile(false);
    if (path.isEmpty()) {
        return;
    }
    // Read into copies: a file that fails changes neither list nor records.
    Params in = m_in;
    Params out = m_out;
    if (!CAdvncdTextFX::SerializeFile(path, true, &in, &out)) {
        return;
    }
    SetEffectsFolder(QFileInfo(path).absolutePath());
    m_in = in;
    m_out = out;
    if (m_in.IsValid()) {
        AddEffectEntry(m_in);
    }
    if (m_out.IsValid()) {
        AddEffectEntry(m_out);
    }
    const int32_t shown = AddEffectEntry(Edited());
    if (shown >= 0) {
        m_effect->setCurrentIndex(shown);
    }
    ExchangeRecord(true);
}

void CAdvncdTextFXDlg::OnClear()
{
    orvia::PromptRequest request =
        orvia::PromptRequest::FromType(QString::fromLatin1(kClearQuestion), orvia::MB_OKCANCEL | orvia::MB_ICONQUESTION);
    request.defaultAnswer = orvia::IDCANCEL;
    if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDOK) {
        return;
    }
    if (m_template) {
        m_template->ClearTextEffects();
    }
    if (m_window) {
        m_window->ClearTextFX();
    }
    for (Params* record : {&m_in, &m_out}) {
        std::memset(record, 0, sizeof *record);
        record->nCharDelay = record->nRowDelay = record->nDuration = Params::kNotGiven;
        record->nApplyTo = record->nInOut = record->nPerRow = record->bRandom = Params::kNotGiven;
        record->bDefined = 1;
    }
    if (!m_editingOut) {
        m_out.bDefined = 0;
    }
    SetDefaults();
}
