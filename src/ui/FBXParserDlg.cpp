#include "ui/FBXParserDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QString Rate(const char* format, double rate)
{
    return QString::asprintf(format, rate);
}

} // namespace

CFBXParserDlg::CFBXParserDlg(const QStringList& takes, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("FBX Import Options"));
    auto* layout = new QVBoxLayout(this);
    m_rateGroup = new QGroupBox(QStringLiteral("Frame Rate"), this);
    auto* rates = new QVBoxLayout(m_rateGroup);
    m_fbxRate = new QLabel(m_rateGroup);
    m_canvasRate = new QLabel(m_rateGroup);
    m_scale = new QCheckBox(m_rateGroup);
    rates->addWidget(m_fbxRate);
    rates->addWidget(m_canvasRate);
    rates->addWidget(m_scale);
    layout->addWidget(m_rateGroup);
    layout->addWidget(new QLabel(QStringLiteral("Activate on play:"), this));
    m_takes = new QListWidget(this);
    m_takes->addItems(takes);
    if (m_takes->count() > 0) {
        m_takes->setCurrentRow(m_takes->count() >= 2 ? 1 : 0);
    }
    layout->addWidget(m_takes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    SetRates(0.0, 0.0);
}

void CFBXParserDlg::SetRates(double fbxRate, double canvasRate)
{
    const bool hidden = fbxRate == 0.0 && canvasRate == 0.0;
    m_rateGroup->setVisible(!hidden);
    m_fbxRate->setText(Rate("FBX File: %-3.2f", fbxRate));
    m_canvasRate->setText(Rate("Orvia: %-3.2f", canvasRate));
    m_scale->setText(Rate("Scale to %-3.2f fps", canvasRate));
    m_scale->setChecked(false);
    m_scale->setEnabled(fbxRate != canvasRate);
}

void CFBXParserDlg::accept()
{
    m_scaleToCanvasRate = m_scale->isChecked();
    const QListWidgetItem* item = m_takes->currentItem();
    m_activateOnPlayTake = item ? item->text() : QStringLiteral("Default");
    QDialog::accept();
}
