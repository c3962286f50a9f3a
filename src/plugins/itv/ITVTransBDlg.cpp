#include "plugins/itv/ITVTransBDlg.h"

#include "document/ports/DocumentChoices.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/itv/ITVEventSettings.h"
#include "scene/control/ITVEvent.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvia::plugins {

namespace {

QLineEdit* PackagePageLine(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

} // namespace

CITVTransBDlg::CITVTransBDlg(QWidget* parent)
    : QWidget(parent), m_basePage(PackagePageLine(itv::kEventBasePage, this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)),
      m_htmlFileBase(PackagePageLine(itv::kTargetFileBaseHTML, this)),
      m_imageFileBase(PackagePageLine(itv::kTargetFileBaseImage, this)),
      m_scriptTrigger(PackagePageLine(itv::kScriptTrigger, this)),
      m_package(new QRadioButton(QStringLiteral("Package"), this)),
      m_trigger(new QRadioButton(QStringLiteral("Trigger"), this))
{
    setObjectName(QStringLiteral("TransportB"));
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_package->setObjectName(QStringLiteral("Package"));
    m_trigger->setObjectName(QStringLiteral("Trigger"));
    auto* eventType = new QButtonGroup(this);
    eventType->addButton(m_package, CITVEvent::kPackageFiles);
    eventType->addButton(m_trigger, CITVEvent::kPackageTrigger);
    auto* basePageRow = new QHBoxLayout;
    basePageRow->addWidget(m_basePage);
    basePageRow->addWidget(m_browse);
    auto* eventTypeRow = new QHBoxLayout;
    eventTypeRow->addWidget(m_package);
    eventTypeRow->addWidget(m_trigger);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("HTML File Base:"), m_htmlFileBase);
    form->addRow(QStringLiteral("Image File Base:"), m_imageFileBase);
    form->addRow(QStringLiteral("Base Page:"), basePageRow);
    form->addRow(QStringLiteral("Script Trigger:"), m_scriptTrigger);
    form->addRow(QStringLiteral("Event Type:"), eventTypeRow);
    QObject::connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    ReadSettings();
}

CITVTransBDlg::~CITVTransBDlg()
{
    WriteSettings();
}

void CITVTransBDlg::ShowEvent(const CITVEvent& event)
{
    (event.packageMode == CITVEvent::kPackageFiles ? m_package : m_trigger)->setChecked(true);
    m_basePage->setText(itv::FromEventText(event.basePage));
    m_htmlFileBase->setText(itv::FromEventText(event.htmlFileBase));
    m_imageFileBase->setText(itv::FromEventText(event.imageFileBase));
    m_scriptTrigger->setText(itv::FromEventText(event.packageScriptTrigger));
}

void CITVTransBDlg::StoreEvent(CITVEvent& event) const
{
    event.basePage = itv::ToEventText(m_basePage->text());
    event.packageScriptTrigger = itv::ToEventText(m_scriptTrigger->text());
    event.htmlFileBase = itv::ToEventText(m_htmlFileBase->text());
    event.imageFileBase = itv::ToEventText(m_imageFileBase->text());
    event.packageMode = m_package->isChecked() ? CITVEvent::kPackageFiles : CITVEvent::kPackageTrigger;
}

void CITVTransBDlg::OnBrowse()
{
    IDocumentDialogs* dialogs = Service<IDocumentDialogs>();
    if (!dialogs)
        return;
    FileChoiceRequest request;
    request.title = QStringLiteral("Base Page");
    request.filter = QStringLiteral("HTML files (*.htm *.html)");
    request.defaultExtension = QStringLiteral("htm");
    if (!m_basePage->text().isEmpty())
        request.folder = QFileInfo(m_basePage->text()).absolutePath();
    const QString chosen = dialogs->ChooseFile(request);
    if (!chosen.isEmpty())
        m_basePage->setText(chosen);
}

void CITVTransBDlg::ReadSettings()
{
    m_htmlFileBase->setText(itv::ReadText(itv::kTargetFileBaseHTML));
    m_imageFileBase->setText(itv::ReadText(itv::kTargetFileBaseImage));
    m_basePage->setText(itv::ReadText(itv::kEventBasePage));
    m_scriptTrigger->setText(itv::ReadText(itv::kScriptTrigger));
    (itv::ReadInt(itv::kEventType) == CITVEvent::kPackageFiles ? m_package : m_trigger)->setChecked(true);
}

void CITVTransBDlg::WriteSettings() const
{
    itv::WriteText(itv::kTargetFileBaseHTML, m_htmlFileBase->text());
    itv::WriteText(itv::kTargetFileBaseImage, m_imageFileBase->text());
    itv::WriteText(itv::kEventBasePage, m_basePage->text());
    itv::WriteText(itv::kScriptTrigger, m_scriptTrigger->text());
    itv::WriteInt(itv::kEventType, m_package->isChecked() ? CITVEvent::kPackageFiles : CITVEvent::kPackageTrigger);
}

} // namespace orvia::plugins
