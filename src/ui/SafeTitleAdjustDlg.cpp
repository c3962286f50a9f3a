#include "ui/SafeTitleAdjustDlg.h"

#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "scene/ports/MacroRecording.h"
#include "ui/controls/SpinEditBase.h"
#include "views/MfcglView.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using SafeField = orvia::SafeTitleFile::Field;

constexpr double kSafeTitleStep = 1.0;
constexpr double kSafeTitlePage = 10.0;
constexpr double kSafeTitleFullPercent = 100.0;
// The percentages turn into sizes with the float hundredth.
constexpr float kSafeTitleHundredth = 0.01f;
// Reset: a tenth of the canvas each side, 80 % of it inside.
constexpr float kSafeTitleResetMargin = 0.1f;
constexpr float kSafeTitleResetShare = 0.8f;
constexpr float kSafeTitleResetPercent = 80.0f;
// The controls show hundredths; the dialog keeps the values as set.
constexpr int kSafeTitleDecimals = 2;

constexpr const char* kSafeTitleLabels[] = {"&X", "&Y", "&Width", "&Height", "W&idth %", "H&eight %"};

const QString kSafeTitleSuffix = QStringLiteral("saf");
const QString kSafeTitleFilter = QStringLiteral("Safe Title file (*.saf)");

SafeField SafeFieldAt(std::size_t index)
{
    return static_cast<SafeField>(index);
}

} // namespace

CSafeTitleAdjust::CSafeTitleAdjust(orvia::CMainFrame* frame, CMfcglView* view, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_view(view)
{
    setWindowTitle(QStringLiteral("Safe Title Adjust"));
    if (m_frame) {
        const CS& canvas = m_frame->GetCanvasStandard();
        m_canvasWidth = canvas.width;
        m_canvasHeight = canvas.height;
        const orvia::CMainFrame::SafeTitleArea area = m_frame->GetSafeTitleArea();
        m_values = {area.left, area.top, area.width, area.height, area.widthPercent, area.heightPercent};
        m_frameOpeningValues = m_values;
    } else {
        m_values = kFirstUseValues;
    }
    // The percentages start from the sizes.
    if (m_canvasWidth > 0)
        m_values[Field::kWidthPercent] = m_values[Field::kWidth] * 100.0f / static_cast<float>(m_canvasWidth);
    if (m_canvasHeight > 0)
        m_values[Field::kHeightPercent] = m_values[Field::kHeight] * 100.0f / static_cast<float>(m_canvasHeight);
    m_openingValues = m_values;
    BuildControls();
    ShowValues(m_values);
}

void CSafeTitleAdjust::BuildControls()
{
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        auto* control = new orvia::ui::CSpinEdit(this);
        control->setObjectName(QString::number(kControlIds[i]));
        control->SetShortProperty1(kSafeTitleDecimals);
        auto* label = new QLabel(QString::fromLatin1(kSafeTitleLabels[i]), this);
        label->setBuddy(control);
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(control, row, column + 1);
        const SafeField field = SafeFieldAt(i);
        connect(control, &QDoubleSpinBox::valueChanged, this,
                [this, field](double value) { OnValueChanged(field, value); });
        m_controls[i] = control;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto addButton = [this, buttons](const QString& text, void (CSafeTitleAdjust::*handler)()) {
        QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
    };
    addButton(QStringLiteral("&Reset"), &CSafeTitleAdjust::OnReset);
    addButton(QStringLiteral("C&enter"), &CSafeTitleAdjust::OnCenter);
    addButton(QStringLiteral("&Save"), &CSafeTitleAdjust::OnSave);
    addButton(QStringLiteral("Re&call"), &CSafeTitleAdjust::OnRecall);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

double CSafeTitleAdjust::FieldMaximum(Field field) const
{
    switch (field) {
    case Field::kLeft:
    case Field::kWidth: return m_canvasWidth;
    case Field::kTop:
    case Field::kHeight: return m_canvasHeight;
    default: return kSafeTitleFullPercent;
    }
}

void CSafeTitleAdjust::ShowValues(const Values& values)
{
    m_values = values;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const QSignalBlocker quiet(m_controls[i]);
        const SafeField field = SafeFieldAt(i);
        // A canvas not known yet leaves the pixel fields open-ended.
        const double maximum = FieldMaximum(field) > 0.0 ? FieldMaximum(field) : values[i];
        m_controls[i]->SetParameters(0.0, maximum, values[i], kSafeTitleStep, kSafeTitlePage);
    }
}

void CSafeTitleAdjust::OnValueChanged(Field field, double value)
{
    m_values[field] = static_cast<float>(value);
    auto follow = [this](Field other, float otherValue) {
        m_values[other] = otherValue;
        const QSignalBlocker quiet(m_controls[other]);
        m_controls[other]->SetValue(otherValue);
    };
    switch (field) {
    case Field::kWidth:
        if (m_canvasWidth > 0)
            follow(Field::kWidthPercent, m_values[field] * 100.0f / static_cast<float>(m_canvasWidth));
        break;
    case Field::kHeight:
        if (m_canvasHeight > 0)
            follow(Field::kHeightPercent, m_values[field] * 100.0f / static_cast<float>(m_canvasHeight));
        break;
    case Field::kWidthPercent:
        follow(Field::kWidth, m_values[field] * static_cast<float>(m_canvasWidth) * kSafeTitleHundredth);
        break;
    case Field::kHeightPercent:
        follow(Field::kHeight, m_values[field] * static_cast<float>(m_canvasHeight) * kSafeTitleHundredth);
        break;
    default: break;
    }
    // A change writes its pixel value; the percentages are written by OK,
    // Reset, Center and Recall.
    if (m_frame) {
        orvia::CMainFrame::SafeTitleArea area = m_frame->GetSafeTitleArea();
        area.left = m_values[Field::kLeft];
        area.top = m_values[Field::kTop];
        area.width = m_values[Field::kWidth];
        area.height = m_values[Field::kHeight];
        m_frame->SetSafeTitleArea(area);
    }
    RedrawCanvas(false);
}

void CSafeTitleAdjust::ApplyToMainFrame()
{
    if (!m_frame)
        return;
    m_frame->SetSafeTitleArea({m_values[Field::kLeft], m_values[Field::kTop], m_values[Field::kWidth],
                               m_values[Field::kHeight], m_values[Field::kWidthPercent],
                               m_values[Field::kHeightPercent]});
}

void CSafeTitleAdjust::RedrawCanvas(bool forgetCachedArea)
{
    if (!m_view)
        return;
    if (forgetCachedArea)
        m_view->ForgetSafeTitle4x3();
    m_view->Invalidate();
}

void CSafeTitleAdjust::OnReset()
{
    const auto width = static_cast<float>(m_canvasWidth);
    const auto height = static_cast<float>(m_canvasHeight);
    ShowValues({kSafeTitleResetMargin * width, kSafeTitleResetMargin * height, kSafeTitleResetShare * width,
                kSafeTitleResetShare * height, kSafeTitleResetPercent, kSafeTitleResetPercent});
    ApplyToMainFrame();
    RedrawCanvas(true);
}

void CSafeTitleAdjust::OnCenter()
{
    Values values = m_values;
    values[Field::kLeft] = (static_cast<float>(m_canvasWidth) - values[Field::kWidth]) * 0.5f;
    values[Field::kTop] = (static_cast<float>(m_canvasHeight) - values[Field::kHeight]) * 0.5f;
    ShowValues(values);
    ApplyToMainFrame();
    RedrawCanvas(false);
}

QString CSafeTitleAdjust::MessageFolder() const
{
    return m_frame ? m_frame->GetMessageDirectory() : QString();
}

void CSafeTitleAdjust::OnSave()
{
    QFileDialog dialog(this, QStringLiteral("Save Safe Title"), MessageFolder(), kSafeTitleFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kSafeTitleSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    if (!path.isEmpty())
        SaveFile(path);
}

void CSafeTitleAdjust::OnRecall()
{
    QFileDialog dialog(this, QStringLiteral("Recall Safe Title"), MessageFolder(), kSafeTitleFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSafeTitleSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    LoadFile(path);
    orvia::RecordMacroLine(QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path));
}

bool CSafeTitleAdjust::SaveFile(const QString& path) const
{
    std::string error;
    if (orvia::SafeTitleFile::Write(path, m_values, &error))
        return true;
    CLogger::Instance().Log(3, "Main", "The safe title could not be saved to %s: %s", path.toUtf8().constData(),
                            error.c_str());
    return false;
}

bool CSafeTitleAdjust::LoadFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::string error;
    const std::optional<Values> values = orvia::SafeTitleFile::Read(path, &error);
    if (!values) {
        CLogger::Instance().Log(3, "Main", "The safe title could not be recalled from %s: %s",
                                path.toUtf8().constData(), error.c_str());
        return false;
    }
    ShowValues(*values);
    ApplyToMainFrame();
    RedrawCanvas(false);
    return true;
}

void CSafeTitleAdjust::accept()
{
    ApplyToMainFrame();
    QDialog::accept();
}

void CSafeTitleAdjust::reject()
{
    // The main frame gets back exactly what it had, an unset percentage too.
    ShowValues(m_openingValues);
    if (m_frame)
        m_frame->SetSafeTitleArea({m_frameOpeningValues[Field::kLeft], m_frameOpeningValues[Field::kTop],
                                   m_frameOpeningValues[Field::kWidth], m_frameOpeningValues[Field::kHeight],
                                   m_frameOpeningValues[Field::kWidthPercent],
                                   m_frameOpeningValues[Field::kHeightPercent]});
    RedrawCanvas(false);
    QDialog::reject();
}
