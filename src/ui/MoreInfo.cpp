#include "ui/MoreInfo.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/controls/HyperLink.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

QString LocalText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// The engine's renderer as the root context reports it; why there is none
// when OpenGL cannot start.
QString RendererText()
{
    if (!orvia::EglContext::Root())
        return QStringLiteral("unavailable (") + QString::fromStdString(orvia::EglContext::RootError()) +
               QStringLiteral(")");
    const orvia::EglDisplay::GLInfo info = orvia::ServiceOrDefault<orvia::EglDisplay>().GetGLInfo();
    if (info.renderer.empty())
        return QStringLiteral("unknown");
    return QString::fromStdString(info.renderer + ", OpenGL " + info.version + " (" + info.vendor + ")");
}

} // namespace

CMoreInfo::CMoreInfo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvia Information"));
    CollectRows();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const auto& [label, value] : m_rows) {
        if (label.endsWith(QStringLiteral(" folder")) && !value.isEmpty()) {
            // A folder opens in the desktop's file manager when clicked.
            auto* link = new CHyperLink(this);
            link->setText(value);
            link->SetFitToText(false);
            link->SetUnderlineMode(CHyperLink::kUnderlineHover);
            link->SetLink(value);
            form->addRow(label + QStringLiteral(":"), link);
            continue;
        }
        auto* field = new QLabel(value, this);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label + QStringLiteral(":"), field);
    }
    layout->addLayout(form);
    layout->addWidget(BuildLinks());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(ToText());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CMoreInfo::CollectRows()
{
    const orvia::PathService& paths = orvia::ServiceOrDefault<orvia::PathService>();
    m_rows = {
        {QStringLiteral("Program"), QStringLiteral("Orvia " ORVIA_VERSION_STRING)},
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("Platform"), QSysInfo::prettyProductName() + QStringLiteral(" (") +
                                         QSysInfo::currentCpuArchitecture() + QStringLiteral(")")},
        {QStringLiteral("Window system"), QGuiApplication::platformName()},
        {QStringLiteral("OpenGL renderer"), RendererText()},
        {QStringLiteral("Process id"), QString::number(::getpid())},
        {QStringLiteral("Program folder"), LocalText(paths.ProgramFolder())},
        {QStringLiteral("Settings folder"), LocalText(paths.ConfigFolder())},
        {QStringLiteral("Data folder"), LocalText(paths.DataFolder())},
        {QStringLiteral("Log folder"), LocalText(paths.LogFolder())},
        {QStringLiteral("Temporary folder"), LocalText(paths.TempFolder())},
    };
}

const QString CMoreInfo::kLinksSection = QStringLiteral("Support Links");

const std::vector<QString>& CMoreInfo::LinkEntries()
{
    static const std::vector<QString> entries = {
        QStringLiteral("Contact"),        QStringLiteral("Sales"),         QStringLiteral("Dealer"),
        QStringLiteral("Products"),       QStringLiteral("News"),          QStringLiteral("Support Email Americas"),
        QStringLiteral("Support Email Europe"), QStringLiteral("Support Web"),
    };
    return entries;
}

QWidget* CMoreInfo::BuildLinks()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    auto* box = new QWidget(this);
    auto* columns = new QHBoxLayout(box);
    auto* website = new QGroupBox(QStringLiteral("Website"), box);
    auto* websiteRows = new QFormLayout(website);
    auto* support = new QGroupBox(QStringLiteral("Technical Support"), box);
    auto* supportRows = new QFormLayout(support);
    columns->addWidget(website);
    columns->addWidget(support);
    const std::vector<QString>& entries = LinkEntries();
    const QString labels[] = {QStringLiteral("Contact:"),         QStringLiteral("Sales:"),
                              QStringLiteral("Dealer:"),          QStringLiteral("Products:"),
                              QStringLiteral("News:"),            QStringLiteral("Email (Americas / Asia):"),
                              QStringLiteral("Email (Europe / Africa):"), QStringLiteral("Web:")};
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString address = store.GetProfileString(kLinksSection, entries[i]).trimmed();
        const bool mail = entries[i].contains(QStringLiteral("Email"));
        QString link;
        QWidget* shown = nullptr;
        if (address.isEmpty()) {
            shown = new QLabel(QStringLiteral("(not set)"), box);
        } else {
            auto* hyperLink = new CHyperLink(box);
            hyperLink->setText(address);
            hyperLink->SetUnderlineMode(CHyperLink::kUnderlineHover);
            link = mail ? QStringLiteral("mailto:") + address : address;
            hyperLink->SetLink(link);
            shown = hyperLink;
        }
        m_links.emplace_back(entries[i], link);
        (i < 5 ? websiteRows : supportRows)->addRow(labels[i], shown);
    }
    return box;
}

QString CMoreInfo::LinkOf(const QString& entry) const
{
    for (const auto& [name, link] : m_links) {
        if (name == entry)
            return link;
    }
    return {};
}

QString CMoreInfo::Value(const QString& label) const
{
    for (const auto& [name, value] : m_rows) {
        if (name == label)
            return value;
    }
    return {};
}

QString CMoreInfo::ToText() const
{
    QString text;
    for (const auto& [label, value] : m_rows)
        text += label + QStringLiteral(": ") + value + QLatin1Char('\n');
    return text;
}
