#include "touch/dialogs/CalibrateTouchBox.h"

#include "touch/hid/HidOverlayCalibrator.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace orvia::touch {

CCalibrateTouchBox::CCalibrateTouchBox(COverlayCalibrator& calibrator, int32_t frameBuffer, QWidget* parent)
    : QDialog(parent), m_calibrator(calibrator), m_frameBuffer(frameBuffer)
{
    setObjectName(QStringLiteral("TouchCalibration"));
    setWindowTitle(QStringLiteral("Touch Calibration"));
    m_calibrator.ResetCalibration();
    for (int32_t corner = 0; corner < COverlayCalibrator::kCornerCount; ++corner) {
        float x = COverlayCalibrator::kUnset;
        float y = COverlayCalibrator::kUnset;
        m_calibrator.GetCorner(corner, &x, &y);
        m_startCorners[static_cast<size_t>(corner)] = QPointF(x, y);
    }
    m_instruction = new QLabel(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addWidget(buttons);

    // Touches come on the input thread: the notice is posted to this one
    // (and dropped with the dialog, which clears its target before it goes).
    m_target.selectedCorner = [this] { return m_corner.load(); };
    m_target.captured = [this] {
        QMetaObject::invokeMethod(this, [this] { OnTouchTaken(); }, Qt::QueuedConnection);
    };
    m_calibrator.SetCaptureTarget(&m_target);
    m_calibrator.SetCalibrating(true);
    ShowCorner();
}

CCalibrateTouchBox::~CCalibrateTouchBox()
{
    End();
}

void CCalibrateTouchBox::OnTouchTaken()
{
    if (m_ended)
        return;
    if (m_calibrator.CanAdvance(m_corner))
        m_corner.store((m_corner.load() + 1) % COverlayCalibrator::kCornerCount);
    ShowCorner();
}

void CCalibrateTouchBox::ShowCorner()
{
    const auto* hid = dynamic_cast<const CHidOverlayCalibrator*>(&m_calibrator);
    if (hid && hid->IsComplete()) {
        m_instruction->setText(QStringLiteral("Calibration Complete."));
        return;
    }
    m_instruction->setText(
        QStringLiteral("Please touch the red marker in the %1.").arg(COverlayCalibrator::CornerName(m_corner.load())));
}

void CCalibrateTouchBox::End()
{
    if (m_ended)
        return;
    m_ended = true;
    m_calibrator.SetCalibrating(false);
    m_calibrator.SetCaptureTarget(nullptr);
}

void CCalibrateTouchBox::accept()
{
    End();
    m_calibrator.SaveCalibration(m_frameBuffer);
    QDialog::accept();
}

void CCalibrateTouchBox::reject()
{
    End();
    for (int32_t corner = 0; corner < COverlayCalibrator::kCornerCount; ++corner) {
        const QPointF& start = m_startCorners[static_cast<size_t>(corner)];
        m_calibrator.SetCorner(corner, static_cast<float>(start.x()), static_cast<float>(start.y()));
    }
    QDialog::reject();
}

bool RunCalibrationDialog(COverlayCalibrator& calibrator, int32_t frameBuffer, QWidget* parent)
{
    CCalibrateTouchBox dialog(calibrator, frameBuffer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace orvia::touch
