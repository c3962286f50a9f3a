#include "plugins/itv/ITVTransADlg.h"

#include "plugins/itv/ITVEventSettings.h"
#include "scene/control/ITVEvent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace orvia::plugins {

namespace {

// "View As": the event's value of each radio.
constexpr int32_t kViewAsWeb = 0;
constexpr int32_t kViewAsTv = 1;

QLineEdit* LinkPageLine(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

} // namespace

CITVTransADlg::CITVTransADlg(QWidget* parent)
    : QWidget(parent), m_linkUrl(LinkPageLine(itv::kLinkURL, this)), m_linkType(new QComboBox(this)),
      m_displayName(LinkPageLine(itv::kDisplayName, this)), m_scriptTrigger(LinkPageLine(itv::kScriptTrigger, this)),
      m_viewAsWeb(new QRadioButton(QStringLiteral("Web"), this)),
      m_viewAsTv(new QRadioButton(QStringLiteral("TV"), this)), m_expires(new QCheckBox(this)),
      m_expirationDate(LinkPageLine(itv::kExpirationDate, this)),
      m_sendSoap(new QCheckBox(QStringLiteral("Send Soap"), this))
{
    setObjectName(QStringLiteral("TransportA"));
    m_viewAsWeb->setObjectName(QStringLiteral("Web"));
    m_viewAsTv->setObjectName(QStringLiteral("TV"));
    m_linkType->setObjectName(itv::kLinkType);
    m_linkType->setEditable(true);
    m_expires->setObjectName(itv::kExpires);
    m_expires->hide();
    m_sendSoap->setObjectName(itv::kSendSoap);
    // The SOAP form exists only where the program's folder switches it on.
    m_sendSoap->setVisible(CITVEvent::DocumentOptions::FromProgram().soapSwitchFile);
    auto* viewAs = new QButtonGroup(this);
    viewAs->addButton(m_viewAsWeb, kViewAsWeb);
    viewAs->addButton(m_viewAsTv, kViewAsTv);
    auto* viewAsRow = new QHBoxLayout;
    viewAsRow->addWidget(m_viewAsWeb);
    viewAsRow->addWidget(m_viewAsTv);
    auto* expiresRow = new QHBoxLayout;
    expiresRow->addWidget(m_expires);
    expiresRow->addWidget(m_expirationDate);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Link URL:"), m_linkUrl);
    form->addRow(QStringLiteral("Link Type:"), m_linkType);
    form->addRow(QStringLiteral("Display Name:"), m_displayName);
    form->addRow(QStringLiteral("Script Trigger:"), m_scriptTrigger);
    form->addRow(QStringLiteral("View As:"), viewAsRow);
    form->addRow(QStringLiteral("Expires:"), expiresRow);
    form->addRow(m_sendSoap);
    ReadSettings();
}

CITVTransADlg::~CITVTransADlg()
{
    WriteSettings();
}

void CITVTransADlg::ShowEvent(const CITVEvent& event)
{
    m_linkUrl->setText(itv::FromEventText(event.linkUrl));
    m_displayName->setText(itv::FromEventText(event.displayName));
    m_scriptTrigger->setText(itv::FromEventText(event.scriptTrigger));
    m_linkType->setEditText(itv::FromEventText(event.linkType));
    (event.viewAs == kViewAsWeb ? m_viewAsWeb : m_viewAsTv)->setChecked(true);
    m_expires->setChecked(event.expiresEnabled != 0);
    m_sendSoap->setChecked(event.sendSoap != 0);
    m_expirationDate->setText(itv::FromEventText(event.expires));
}

void CITVTransADlg::StoreEvent(CITVEvent& event) const
{
    event.linkUrl = itv::ToEventText(m_linkUrl->text());
    event.linkType = itv::ToEventText(m_linkType->currentText());
    event.displayName = itv::ToEventText(m_displayName->text());
    event.scriptTrigger = itv::ToEventText(m_scriptTrigger->text());
    event.expires = itv::ToEventText(m_expirationDate->text());
    event.viewAs = m_viewAsWeb->isChecked() ? kViewAsWeb : kViewAsTv;
    event.expiresEnabled = m_expires->isChecked() ? 1 : 0;
    event.sendSoap = m_sendSoap->isChecked() ? 1 : 0;
}

void CITVTransADlg::ReadSettings()
{
    m_linkUrl->setText(itv::ReadText(itv::kLinkURL));
    m_linkType->setEditText(itv::ReadText(itv::kLinkType));
    m_displayName->setText(itv::ReadText(itv::kDisplayName));
    m_scriptTrigger->setText(itv::ReadText(itv::kScriptTrigger));
    // The stored value is the checked radio's index.
    (itv::ReadInt(itv::kViewAsWeb) == kViewAsWeb ? m_viewAsWeb : m_viewAsTv)->setChecked(true);
    m_expires->setChecked(itv::ReadInt(itv::kExpires) != 0);
    m_expirationDate->setText(itv::ReadText(itv::kExpirationDate));
    m_sendSoap->setChecked(itv::ReadInt(itv::kSendSoap) != 0);
}

void CITVTransADlg::WriteSettings() const
{
    itv::WriteText(itv::kLinkURL, m_linkUrl->text());
    itv::WriteText(itv::kLinkType, m_linkType->currentText());
    itv::WriteText(itv::kDisplayName, m_displayName->text());
    itv::WriteText(itv::kScriptTrigger, m_scriptTrigger->text());
    itv::WriteInt(itv::kViewAsWeb, m_viewAsWeb->isChecked() ? kViewAsWeb : kViewAsTv);
    itv::WriteInt(itv::kExpires, m_expires->isChecked() ? 1 : 0);
    itv::WriteText(itv::kExpirationDate, m_expirationDate->text());
    itv::WriteInt(itv::kSendSoap, m_sendSoap->isChecked() ? 1 : 0);
}

} // namespace orvia::plugins
