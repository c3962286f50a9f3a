#include "ui/controls/BalloonMessages.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/controls/BalloonMsgWnd.h"

#include <QApplication>
#include <QMetaObject>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <optional>

namespace orvia::ui {

namespace {

constexpr int32_t kBalloonLogLevel = 1;
// The channel the prompt service logs its prompts on.
constexpr const char* kPromptLogChannel = "MessageBox";
constexpr uint32_t kInformationBit = 0x40;
constexpr uint32_t kIconField = 0x30;
constexpr uint32_t kWarningField = 0x30;
constexpr uint32_t kErrorBit = 0x10;

QApplication* WidgetsApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

void Show(const QString& title, const QString& text, int32_t icon, std::optional<QPoint> position)
{
    auto* balloon = new CBalloonMsgWnd(title, text, icon, position);
    balloon->Start();
}

QPoint CentreOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QPoint topLeft = window.isWindow() ? frame.topLeft() : window.mapToGlobal(QPoint(0, 0));
    const int left = topLeft.x();
    const int top = topLeft.y();
    const int right = left + frame.width();
    const int bottom = top + frame.height();
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

} // namespace

bool ShowBalloonAt(const QString& title, const QString& text, const QPoint* position, int32_t icon)
{
    QApplication* app = WidgetsApplication();
    if (!app || orvia::ServiceOrDefault<PromptService>().IsHeadless()) {
        CLogger::Instance().LogToChannel(("Balloon: " + title + QStringLiteral(": ") + text).toStdString(),
                                         kPromptLogChannel, kBalloonLogLevel);
        return true;
    }
    const std::optional<QPoint> at = position ? std::optional<QPoint>(*position) : std::nullopt;
    if (QThread::currentThread() == app->thread()) {
        Show(title, text, icon, at);
        return true;
    }
    return QMetaObject::invokeMethod(app, [title, text, icon, at] { Show(title, text, icon, at); },
                                     Qt::QueuedConnection);
}

bool ShowBalloonMessage(const QString& title, const QString& text, QWidget* window, int32_t icon)
{
    if (!window)
        return ShowBalloonAt(title, text, nullptr, icon);
    const QPoint centre = CentreOf(*window);
    return ShowBalloonAt(title, text, &centre, icon);
}

int32_t IconForMessageBoxType(uint32_t type)
{
    if (type & kInformationBit)
        return CBalloonMsgWnd::kIconInformation;
    if ((type & kIconField) == kWarningField)
        return CBalloonMsgWnd::kIconWarning;
    if (type & kErrorBit)
        return CBalloonMsgWnd::kIconError;
    return CBalloonMsgWnd::kIconNone;
}

int32_t BalloonMessageBox(uint32_t type, const QString& title, const QString& text, QWidget* window)
{
    QWidget* owner = window ? window : QApplication::activeWindow();
    if (!IsBalloonTipsEnabled() || !owner)
        return orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, type));
    ShowBalloonMessage(title, text, owner, IconForMessageBoxType(type));
    return IDOK;
}

bool IsBalloonTipsEnabled()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QString::fromLatin1(kBalloonTipsKey);
    if (!store.KeyExists(key))
        return false;
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, QString::fromLatin1(kBalloonTipsValue));
    if (!value || value->type != CRegistryStore::ValueType::Dword)
        return true;
    return value->number != 0;
}

int32_t LoadScaledIcon(const QRect& rect, QIcon* icon)
{
    if (!icon)
        return kInvalidArgument;
    if (!WidgetsApplication()) {
        *icon = QIcon();
        return 0;
    }
    const QIcon standard = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QPixmap scaled = standard.pixmap(rect.size());
    *icon = scaled.isNull() ? standard : QIcon(scaled);
    return 0;
}

void CloseAllBalloons()
{
    for (CBalloonMsgWnd* balloon : CBalloonMsgWnd::OpenBalloons())
        balloon->RequestStop();
}

} // namespace orvia::ui
