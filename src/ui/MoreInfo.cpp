#include "ui/MoreInfo.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/paths/PathService.h"
#include "ui/controls/HyperLink.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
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
    const orvia::EglDisplay::GLInfo info = orvia::EglDisplay::Instance().GetGLInfo();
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
    const orvia::PathService& paths = orvia::PathService::Instance();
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
