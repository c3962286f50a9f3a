#include "ui/eventdialogs/ZarnLESettingPage.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputOptions.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/SdBoardSettings.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/prompt/PromptService.h"
#include "ui/eventdialogs/OutputStandardLists.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

using orvia::CFrameBufferMgr;

// Frame-buffer options the page sends (the SD board's numbering).
constexpr int32_t kOptionKeyInputOn = 0;
constexpr int32_t kOptionKeyInputOff = 1;
constexpr int32_t kOptionVideoInLayerOff = 2;
constexpr int32_t kOptionVideoInLayerOn = 3;
constexpr int32_t kOptionPassThroughOn = 6;
constexpr int32_t kOptionPassThroughOff = 7;
constexpr int32_t kOptionKeyerOff = 8;
constexpr int32_t kOptionKeyerOn = 9;
constexpr int32_t kOptionBackgroundLine = 16;
constexpr int32_t kOptionShapeOn = 19;
constexpr int32_t kOptionShapeOff = 20;
constexpr int32_t kOptionInvertOn = 23;
constexpr int32_t kOptionInvertOff = 24;
constexpr int32_t kOptionResetLine = 25;
constexpr int32_t kOptionAutoGenlock = 26;
constexpr int32_t kOptionCaptionBlankingOff = 42;
constexpr int32_t kOptionCaptionBlankingOn = 43;
constexpr int32_t kOptionProgramInLayerOff = 44;
constexpr int32_t kOptionProgramInLayerOn = 45;
constexpr int32_t kOptionSourceVideoIn = 48;
constexpr int32_t kOptionSourceProgramIn = 49;

// Control-mask bits (CFrameBufferMgr::GetControlMask).
constexpr uint32_t kRowShape = 0x2;
constexpr uint32_t kRowKeyInput = 0x4;
constexpr uint32_t kRowPassThrough = 0x8;
constexpr uint32_t kRowResetLine = 0x10;
constexpr uint32_t kRowVertical = 0x20;
constexpr uint32_t kRowHorizontal = 0x40;
constexpr uint32_t kRowColourPhase = 0x80;
constexpr uint32_t kRowBackground = 0x100;
constexpr uint32_t kRowVideoInLayer = 0x200;
constexpr uint32_t kRowAuto = 0x400;
constexpr uint32_t kRowAdvanced = 0x800;
constexpr uint32_t kRowProgramIn = 0x1000;
constexpr uint32_t kRowCaptionBlanking = 0x2000;
constexpr uint32_t kRowAncillarySource = 0x4000;

constexpr uint32_t kAutoGenlockFlag = 0x1;
constexpr int32_t kPassThroughProductCode = 2384;
constexpr int32_t kHdBoardProductCode = 3072;
constexpr int32_t kAdjustLimit = 4096;

bool IsHdFamily(const orvia::CFrameBuffer* buffer, int32_t productCode)
{
    return buffer ? (buffer->GetOutputKind() & CFrameBufferMgr::kKindHd) != 0 : productCode == kHdBoardProductCode;
}

bool IsExternalDevice(const orvia::CFrameBuffer* buffer)
{
    return buffer && (buffer->GetOutputKind() & CFrameBufferMgr::kKindExternal) != 0;
}

// The board's horizontal or vertical adjust range, where its back-end tells one.
bool SettingPageAdjustRange(const orvia::CFrameBuffer* buffer, bool horizontal, orvia::OutputAdjustRange* range)
{
    const auto* board = dynamic_cast<const orvia::CFrameBufferKor*>(buffer);
    return board && board->GetAdjustRange(&range->minimum, &range->defaultValue, &range->maximum, horizontal);
}

class SettingPageWaitCursor
{
public:
    SettingPageWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SettingPageWaitCursor() { QApplication::restoreOverrideCursor(); }
    SettingPageWaitCursor(const SettingPageWaitCursor&) = delete;
    SettingPageWaitCursor& operator=(const SettingPageWaitCursor&) = delete;
};

void ShowRow(const CZarnLESettingPage::RadioRow& row, bool first)
{
    row.first->setChecked(first);
    row.second->setChecked(!first);
}

} // namespace

CZarnLESettingPage::CZarnLESettingPage(orvia::CFrameBufferMgr* manager, orvia::BoardRoleTable& roles,
                                       orvia::HardwareSettingsBlock& records, BadgeSource badges, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_roles(roles), m_records(records), m_badgeSource(std::move(badges))
{
    setObjectName(QStringLiteral("Setup Output Configuration"));
    for (int32_t i = 0; i < kOutputs; ++i) {
        orvia::HardwareSettingsRecord& record = m_records[static_cast<size_t>(i)];
        orvia::CFrameBuffer* buffer = m_manager ? m_manager->FindFrameBufferById(i) : nullptr;
        orvia::OutputAdjustRange horizontal;
        orvia::OutputAdjustRange vertical;
        const bool hasHorizontal = SettingPageAdjustRange(buffer, true, &horizontal);
        const bool hasVertical = SettingPageAdjustRange(buffer, false, &vertical);
        int32_t mask = 0;
        uint32_t code = 0;
        if (buffer)
            mask = buffer->GenlockAvailable();
        else if (m_manager && m_manager->GetProductCode(i, &code))
            mask = CFrameBufferMgr::GetReferenceMask(static_cast<int32_t>(code));
        orvia::ValidateOutputSettings(record, mask, hasHorizontal ? &horizontal : nullptr,
                                      hasVertical ? &vertical : nullptr);
    }

    auto* layout = new QHBoxLayout(this);
    auto* column = new QGridLayout;
    column->addWidget(new QLabel(QStringLiteral("FB"), this), 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Type"), this), 0, 2);
    column->addWidget(new QLabel(QStringLiteral("Version"), this), 0, 3);
    auto* outputs = new QButtonGroup(this);
    for (int32_t i = 0; i < kOutputs; ++i) {
        const auto at = static_cast<size_t>(i);
        m_outputRadios[at] = new QRadioButton(QString::number(i + 1), this);
        outputs->addButton(m_outputRadios[at], i);
        m_badges[at] = new QLabel(this);
        m_types[at] = new QLabel(this);
        m_versions[at] = new QLabel(QStringLiteral("n/a"), this);
        column->addWidget(m_outputRadios[at], i + 1, 0);
        column->addWidget(m_badges[at], i + 1, 1);
        column->addWidget(m_types[at], i + 1, 2);
        column->addWidget(m_versions[at], i + 1, 3);
        connect(m_outputRadios[at], &QRadioButton::clicked, this, [this, i] { SelectOutput(i); });
    }
    column->setRowStretch(kOutputs + 1, 1);
    layout->addLayout(column);

    auto* settings = new QGridLayout;
    int row = 0;
    settings->addWidget(new QLabel(QStringLiteral("Video Output Standard: "), this), row, 0);
    m_standard = new QComboBox(this);
    settings->addWidget(m_standard, row++, 1);
    settings->addWidget(new QLabel(QStringLiteral("Genlock: "), this), row, 0);
    m_genlock = new QComboBox(this);
    settings->addWidget(m_genlock, row, 1);
    m_auto = new QCheckBox(QStringLiteral("Auto"), this);
    settings->addWidget(m_auto, row++, 2);
    connect(m_standard, &QComboBox::activated, this, [this] { OnStandardChanged(); });
    connect(m_genlock, &QComboBox::activated, this, [this] { OnGenlockChanged(); });
    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) {
        SendOption(kOptionAutoGenlock, on ? static_cast<int32_t>(kAutoGenlockFlag) : 0);
    });

    auto addRow = [&](RadioRow& target, const QString& label, const QString& first, const QString& second,
                      int32_t firstOption, int32_t secondOption) {
        target = MakeRadioRow(label, first, second, firstOption, secondOption);
        settings->addWidget(target.row, row++, 0, 1, 3);
    };
    addRow(m_keyer, QStringLiteral("Internal Keyer: "), QStringLiteral("On (Insert)"), QStringLiteral("Off (Only)"),
           kOptionKeyerOn, kOptionKeyerOff);
    m_keyer.row->setVisible(false);
    addRow(m_videoInLayer, QStringLiteral("Video In Layer: "), QStringLiteral("On"), QStringLiteral("Off"),
           kOptionVideoInLayerOn, kOptionVideoInLayerOff);
    addRow(m_shapeVideoIn, QStringLiteral("Shape Video In: "), QStringLiteral("On"), QStringLiteral("Off"),
           kOptionShapeOn, kOptionShapeOff);
    addRow(m_keyInput, QStringLiteral("Key Input: "), QStringLiteral("On"), QStringLiteral("Off"), kOptionKeyInputOn,
           kOptionKeyInputOff);
    addRow(m_passThrough, QStringLiteral("Ancillary Data Pass Thru: "), QStringLiteral("On"), QStringLiteral("Off"),
           kOptionPassThroughOn, kOptionPassThroughOff);

    auto addValue = [&](size_t slot, const QString& label, QSpinBox** edit, int32_t low, int32_t high,
                        QPushButton** defaultButton) {
        auto* line = new QWidget(this);
        auto* box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new QLabel(label, line));
        *edit = new QSpinBox(line);
        (*edit)->setRange(low, high);
        box->addWidget(*edit);
        if (defaultButton) {
            *defaultButton = new QPushButton(QStringLiteral("Default"), line);
            box->addWidget(*defaultButton);
        }
        m_valueRows[slot] = line;
        settings->addWidget(line, row++, 0, 1, 3);
    };
    addValue(0, QStringLiteral("Ancillary Reset Line: "), &m_resetLineEdit, 6, 12, nullptr);
    addValue(1, QStringLiteral("Vertical Video Adjust: "), &m_verticalEdit, -kAdjustLimit, kAdjustLimit,
             &m_verticalDefault);
    addValue(2, QStringLiteral("Horizontal Video Adjust: "), &m_horizontalEdit, -kAdjustLimit, kAdjustLimit,
             &m_horizontalDefault);
    addValue(3, QStringLiteral("Background Line: "), &m_backgroundEdit, 0, 63, nullptr);
    m_valueRows[3]->setVisible(false); // with its "Wizard", never shown
    connect(m_resetLineEdit, &QSpinBox::valueChanged, this,
            [this] { OnValueEdited(m_resetLineEdit, &m_resetLine, kOptionResetLine); });
    connect(m_verticalEdit, &QSpinBox::valueChanged, this,
            [this] { OnValueEdited(m_verticalEdit, &m_vertical, orvia::OutputOption::kVerticalOffset); });
    connect(m_horizontalEdit, &QSpinBox::valueChanged, this,
            [this] { OnValueEdited(m_horizontalEdit, &m_horizontal, orvia::OutputOption::kHorizontalOffset); });
    connect(m_backgroundEdit, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_showing || !m_backgroundEdit->isVisible())
            return;
        m_backgroundLine = value;
        SendOption(kOptionBackgroundLine, value);
    });
    connect(m_verticalDefault, &QPushButton::clicked, this, [this] { OnDefaultAdjust(false); });
    connect(m_horizontalDefault, &QPushButton::clicked, this, [this] { OnDefaultAdjust(true); });

    m_colourRow = new QWidget(this);
    auto* colour = new QHBoxLayout(m_colourRow);
    colour->setContentsMargins(0, 0, 0, 0);
    colour->addWidget(new QLabel(QStringLiteral("Color Phase: "), m_colourRow));
    m_colourPhaseEdit = new QSpinBox(m_colourRow);
    m_colourPhaseEdit->setRange(0, 255);
    colour->addWidget(m_colourPhaseEdit);
    m_invert = new QCheckBox(QStringLiteral("Invert (PAL)"), m_colourRow);
    colour->addWidget(m_invert);
    settings->addWidget(m_colourRow, row++, 0, 1, 3);
    connect(m_invert, &QCheckBox::clicked, this, [this] { OnColourPhase(); });
    connect(m_colourPhaseEdit, &QSpinBox::valueChanged, this, [this] {
        m_colourPhaseFocused = m_colourPhaseFocused || m_colourPhaseEdit->hasFocus();
        if (m_colourPhaseFocused)
            OnColourPhase();
    });

    addRow(m_programInLayer, QStringLiteral("PGM In Layer: "), QStringLiteral("On"), QStringLiteral("Off"),
           kOptionProgramInLayerOn, kOptionProgramInLayerOff);
    addRow(m_captionBlanking, QStringLiteral("Closed Caption Blanking "), QStringLiteral("On"), QStringLiteral("Off"),
           kOptionCaptionBlankingOn, kOptionCaptionBlankingOff);
    addRow(m_ancillarySource, QStringLiteral("Ancillary Data Source: "), QStringLiteral("PGM In"),
           QStringLiteral("Video In"), kOptionSourceProgramIn, kOptionSourceVideoIn);

    m_printRegisters = new QPushButton(QStringLiteral("Print Reg"), this);
    m_advanced = new QPushButton(QStringLiteral("Advanced >>"), this);
    m_advanced->setObjectName(QStringLiteral("Advanced"));
    settings->addWidget(m_printRegisters, row, 0);
    settings->addWidget(m_advanced, row++, 2);
    settings->setRowStretch(row, 1);
    connect(m_advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(m_printRegisters, &QPushButton::clicked, this, [this] {
        orvia::CFrameBuffer* buffer = SelectedBuffer();
        if (buffer && (buffer->GetOutputKind() & CFrameBufferMgr::kKindHd) != 0)
            buffer->DumpRegisters();
    });
    layout->addLayout(settings);
}

CZarnLESettingPage::RadioRow CZarnLESettingPage::MakeRadioRow(const QString& label, const QString& first,
                                                              const QString& second, int32_t firstOption,
                                                              int32_t secondOption)
{
    RadioRow made;
    made.row = new QWidget(this);
    auto* box = new QHBoxLayout(made.row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(label, made.row));
    made.first = new QRadioButton(first, made.row);
    made.second = new QRadioButton(second, made.row);
    box->addWidget(made.first);
    box->addWidget(made.second);
    auto* group = new QButtonGroup(made.row);
    group->addButton(made.first);
    group->addButton(made.second);
    made.firstOption = firstOption;
    made.secondOption = secondOption;
    connect(made.first, &QRadioButton::clicked, this, [this, firstOption] { SendOption(firstOption, 0); });
    connect(made.second, &QRadioButton::clicked, this, [this, secondOption] { SendOption(secondOption, 0); });
    return made;
}

orvia::CFrameBuffer* CZarnLESettingPage::SelectedBuffer() const
{
    return m_manager ? m_manager->FindFrameBufferById(m_selected) : nullptr;
}

int32_t CZarnLESettingPage::BoardKind() const
{
    int32_t kind = 0;
    if (m_manager)
        m_manager->GetBoardKindAndIndex(m_selected, &kind, nullptr);
    return kind;
}

void CZarnLESettingPage::OnSetActive()
{
    orvia::CFrameBuffer* current = m_manager ? m_manager->GetCurrentFrameBuffer() : nullptr;
    m_selected = current && current->GetOutputIndex() >= 0 ? current->GetOutputIndex() : 0;
    ShowSelectedOutput();
}

void CZarnLESettingPage::OnKillActive()
{
    SaveControlsToRecord();
}

void CZarnLESettingPage::SelectOutput(int32_t output)
{
    if (output < 0 || output >= kOutputs)
        return;
    SaveControlsToRecord();
    m_selected = output;
    ShowSelectedOutput();
}

void CZarnLESettingPage::SendOption(int32_t option, int32_t value)
{
    if (m_showing)
        return;
    if (orvia::CFrameBuffer* buffer = SelectedBuffer())
        buffer->SetOption(option, value);
}

void CZarnLESettingPage::OnValueEdited(QSpinBox* edit, int32_t* field, int32_t option)
{
    if (m_showing || !edit->isVisible())
        return;
    orvia::CFrameBuffer* buffer = SelectedBuffer();
    if (!buffer)
        return;
    if (buffer->SetOption(option, edit->value())) {
        *field = edit->value();
        return;
    }
    m_showing = true;
    edit->setValue(*field);
    m_showing = false;
}

void CZarnLESettingPage::OnColourPhase()
{
    if (m_showing)
        return;
    SendOption(m_invert->isChecked() ? kOptionInvertOn : kOptionInvertOff, m_colourPhaseEdit->value());
}

void CZarnLESettingPage::OnDefaultAdjust(bool horizontal)
{
    orvia::OutputAdjustRange range;
    if (!SettingPageAdjustRange(SelectedBuffer(), horizontal, &range))
        return;
    QSpinBox* edit = horizontal ? m_horizontalEdit : m_verticalEdit;
    edit->setValue(range.defaultValue);
    OnValueEdited(edit, horizontal ? &m_horizontal : &m_vertical,
                  horizontal ? orvia::OutputOption::kHorizontalOffset : orvia::OutputOption::kVerticalOffset);
}

void CZarnLESettingPage::SelectByData(QComboBox* list, uint32_t data)
{
    const int found = list->findData(QVariant::fromValue(data));
    list->setCurrentIndex(found >= 0 ? found : (list->count() > 0 ? 0 : -1));
}

void CZarnLESettingPage::ShowSelectedOutput()
{
    m_showing = true;
    orvia::CFrameBuffer* buffer = SelectedBuffer();
    UpdateControlStates(buffer);
    const bool rightEye = orvia::StripRoleFlags(m_roles[static_cast<size_t>(m_selected)].role) == orvia::kRole3DRight;
    m_standard->setEnabled(!rightEye);
    SetAdjustRanges(buffer);
    uint32_t code = 0;
    if (m_manager)
        m_manager->GetProductCode(m_selected, &code);
    const orvia::HardwareSettingsRecord& record = m_records[static_cast<size_t>(m_selected)];
    uint32_t standard = static_cast<uint32_t>(record.videoStandard);
    if (BoardKind() == CFrameBufferMgr::kKindGpu && buffer)
        buffer->GetStandard(&standard);
    int32_t genlock = record.genlock;
    if (buffer)
        buffer->GetGenlock(&genlock);
    SelectByData(m_standard, standard);
    SelectByData(m_genlock, static_cast<uint32_t>(genlock));
    ShowRow(m_keyer, true);
    ShowRow(m_videoInLayer, record.videoInLayer == 0);
    ShowRow(m_passThrough, code == kPassThroughProductCode || record.ancillaryPassThrough);
    ShowRow(m_keyInput, record.keyInput);
    ShowRow(m_shapeVideoIn, record.shapeVideoIn);
    m_backgroundLine = record.backgroundLine;
    m_horizontal = record.horizontalAdjust;
    m_vertical = record.verticalAdjust;
    m_resetLine = record.ancillaryResetLine;
    m_backgroundEdit->setValue(m_backgroundLine);
    m_horizontalEdit->setValue(m_horizontal);
    m_verticalEdit->setValue(m_vertical);
    m_resetLineEdit->setValue(m_resetLine);
    m_colourPhaseEdit->setValue(record.colourPhase);
    m_invert->setChecked(record.invertPal);
    m_auto->setChecked((record.genlockFlags & kAutoGenlockFlag) != 0);
    ShowRow(m_programInLayer, record.programInLayer);
    ShowRow(m_captionBlanking, record.captionBlanking);
    ShowRow(m_ancillarySource, record.ancillaryFromProgramIn);
    ShowOutputColumn();
    m_showing = false;
}

void CZarnLESettingPage::ShowOutputColumn()
{
    const int32_t count = m_manager ? std::min(m_manager->GetOutputCount(), kOutputs) : 0;
    for (int32_t i = 0; i < kOutputs; ++i) {
        const auto at = static_cast<size_t>(i);
        const bool listed = i < count;
        m_outputRadios[at]->setVisible(listed);
        m_types[at]->setVisible(listed);
        m_outputRadios[at]->setChecked(i == m_selected);
        orvia::CFrameBuffer* buffer = listed ? m_manager->FindFrameBufferById(i) : nullptr;
        m_outputRadios[at]->setEnabled(buffer != nullptr);
        m_badges[at]->setVisible(buffer != nullptr);
        m_versions[at]->setVisible(buffer != nullptr);
        if (!buffer) {
            m_versions[at]->clear();
            QString name;
            if (listed)
                m_manager->GetBoardDescription(i, &name);
            m_types[at]->setText(name);
            continue;
        }
        const QPixmap badge = m_badgeSource ? m_badgeSource(buffer->GetNumber()) : QPixmap();
        m_badges[at]->setPixmap(badge);
        QString version = QStringLiteral("n/a");
        buffer->GetVersion(&version);
        m_versions[at]->setText(version);
        m_types[at]->setText(buffer->GetBoardType());
    }
}

void CZarnLESettingPage::UpdateControlStates(orvia::CFrameBuffer* buffer)
{
    const uint32_t mask = m_manager ? m_manager->GetControlMask(m_selected) : 0;
    auto enable = [mask](QWidget* widget, uint32_t bit) { widget->setEnabled((mask & bit) != 0); };
    enable(m_shapeVideoIn.row, kRowShape);
    enable(m_keyInput.row, kRowKeyInput);
    enable(m_passThrough.row, kRowPassThrough);
    enable(m_valueRows[0], kRowResetLine);
    enable(m_valueRows[1], kRowVertical);
    enable(m_valueRows[2], kRowHorizontal);
    enable(m_colourRow, kRowColourPhase);
    enable(m_valueRows[3], kRowBackground);
    enable(m_videoInLayer.row, kRowVideoInLayer);
    enable(m_auto, kRowAuto);
    enable(m_advanced, kRowAdvanced);
    enable(m_programInLayer.row, kRowProgramIn);
    enable(m_captionBlanking.row, kRowCaptionBlanking);
    enable(m_ancillarySource.row, kRowAncillarySource);
    m_printRegisters->setEnabled(buffer && (buffer->GetOutputKind() & CFrameBufferMgr::kKindHd) != 0);
    FillStandardList(buffer);
    FillGenlockList(buffer);
}

void CZarnLESettingPage::FillStandardList(orvia::CFrameBuffer* buffer)
{
    const int32_t kind = BoardKind();
    uint32_t code = 0;
    if (m_manager)
        m_manager->GetProductCode(m_selected, &code);
    const bool external = IsExternalDevice(buffer);
    const bool hd = IsHdFamily(buffer, static_cast<int32_t>(code));
    const orvia::ui::StandardSupport supports = [buffer](uint32_t word) {
        return buffer && buffer->IsStandardSupported(static_cast<int32_t>(word));
    };
    orvia::ui::OutputChoices list;
    if (CFrameBufferMgr::OffersSDStandards(kind))
        orvia::ui::AddSdStandards(list, external, hd, supports);
    if (CFrameBufferMgr::OffersHDStandards(kind))
        orvia::ui::AddHdStandards(list, external, hd, supports);
    if (CFrameBufferMgr::OffersCanvasStandard(kind))
        orvia::ui::AddCanvasStandards(list, {});
    m_standard->clear();
    for (const orvia::ui::OutputListChoice& choice : list)
        m_standard->addItem(choice.text, QVariant::fromValue(choice.data));
}

void CZarnLESettingPage::FillGenlockList(orvia::CFrameBuffer* buffer)
{
    uint32_t code = 0;
    if (m_manager)
        m_manager->GetProductCode(m_selected, &code);
    const int32_t mask = buffer ? buffer->GenlockAvailable()
                                : CFrameBufferMgr::GetReferenceMask(static_cast<int32_t>(code));
    m_genlock->clear();
    for (const orvia::ui::OutputListChoice& choice :
         orvia::ui::GenlockChoices(mask, IsHdFamily(buffer, static_cast<int32_t>(code))))
        m_genlock->addItem(choice.text, QVariant::fromValue(choice.data));
}

void CZarnLESettingPage::SetAdjustRanges(orvia::CFrameBuffer* buffer)
{
    orvia::OutputAdjustRange range;
    if (SettingPageAdjustRange(buffer, true, &range))
        m_horizontalEdit->setRange(range.minimum, range.maximum);
    if (SettingPageAdjustRange(buffer, false, &range))
        m_verticalEdit->setRange(range.minimum, range.maximum);
}

void CZarnLESettingPage::SaveControlsToRecord()
{
    if (m_selected < 0 || m_selected >= kOutputs)
        return;
    orvia::HardwareSettingsRecord& record = m_records[static_cast<size_t>(m_selected)];
    record.backgroundLine = m_backgroundEdit->value();
    record.horizontalAdjust = m_horizontalEdit->value();
    record.verticalAdjust = static_cast<int16_t>(m_verticalEdit->value());
    record.ancillaryResetLine = m_resetLineEdit->value();
    if (m_genlock->currentIndex() >= 0)
        record.genlock = static_cast<int32_t>(m_genlock->currentData().toUInt());
    record.colourPhase = m_colourPhaseEdit->value();
    record.invertPal = m_invert->isChecked();
    record.genlockFlags = (record.genlockFlags & ~kAutoGenlockFlag) | (m_auto->isChecked() ? kAutoGenlockFlag : 0);
    record.videoInLayer = m_videoInLayer.first->isChecked() ? 0 : 1;
    record.videoStandard = m_standard->currentIndex() >= 0 ? static_cast<int32_t>(m_standard->currentData().toUInt())
                                                            : -1;
    record.internalKeyer = m_keyer.first->isChecked();
    record.keyInput = m_keyInput.first->isChecked();
    record.shapeVideoIn = m_shapeVideoIn.first->isChecked();
    record.ancillaryPassThrough = m_passThrough.first->isChecked();
    record.programInLayer = m_programInLayer.first->isChecked();
    record.captionBlanking = m_captionBlanking.first->isChecked();
    record.ancillaryFromProgramIn = m_ancillarySource.first->isChecked();
}

bool CZarnLESettingPage::SetStandardOfSelected(uint32_t word)
{
    orvia::CFrameBuffer* buffer = SelectedBuffer();
    if (!buffer)
        return false;
    // A left eye's standard is its right eye's too.
    if (orvia::StripRoleFlags(m_roles[static_cast<size_t>(m_selected)].role) == orvia::kRole3DLeft) {
        orvia::CFrameBuffer* right = m_manager->GetStereoPartner(*buffer);
        if (right && right->GetOutputIndex() >= 0 && right->GetOutputIndex() < kOutputs)
            m_records[static_cast<size_t>(right->GetOutputIndex())].videoStandard = static_cast<int32_t>(word);
    }
    return buffer->SetStandard(word);
}

void CZarnLESettingPage::OnStandardChanged()
{
    SettingPageWaitCursor wait;
    const uint32_t previous = static_cast<uint32_t>(m_records[static_cast<size_t>(m_selected)].videoStandard);
    const uint32_t word = m_standard->currentIndex() >= 0 ? m_standard->currentData().toUInt() : previous;
    if (SetStandardOfSelected(word)) {
        orvia::CFrameBuffer* buffer = SelectedBuffer();
        SetAdjustRanges(buffer);
        SaveControlsToRecord();
        return;
    }
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(QStringLiteral("Cannot set selected video standard"), orvia::MB_OK));
    m_showing = true;
    SelectByData(m_standard, previous);
    m_showing = false;
}

void CZarnLESettingPage::OnGenlockChanged()
{
    orvia::CFrameBuffer* buffer = SelectedBuffer();
    if (!buffer || m_genlock->currentIndex() < 0)
        return;
    const auto source = static_cast<int32_t>(m_genlock->currentData().toUInt());
    if ((buffer->GetOutputKind() & CFrameBufferMgr::kKindHd) == 0) {
        buffer->SetGenlock(source);
        return;
    }
    if (buffer->SetGenlockEx(source, 1))
        SaveControlsToRecord();
}

void CZarnLESettingPage::OnAdvanced()
{
    orvia::CFrameBuffer* buffer = SelectedBuffer();
    // The back-ends of this system keep their outputs through their
    // advanced settings: nothing is rebuilt afterwards.
    if (buffer)
        buffer->AdvancedSettings(this);
}
