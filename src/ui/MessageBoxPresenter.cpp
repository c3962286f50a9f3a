#include "ui/MessageBoxPresenter.h"

#include "platform/prompt/PromptRules.h"
#include "platform/registry/RegistryStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <vector>

namespace orvia::ui {

namespace {

const char* const kPositionedPromptText = "Animation Ready";
const char* const kPositionSection = "PromptPosition";

QMessageBox::StandardButton ButtonOfAnswer(int32_t answer)
{
    switch (answer) {
    case orvia::IDOK:
        return QMessageBox::Ok;
    case orvia::IDCANCEL:
        return QMessageBox::Cancel;
    case orvia::IDABORT:
        return QMessageBox::Abort;
    case orvia::IDRETRY:
        return QMessageBox::Retry;
    case orvia::IDIGNORE:
        return QMessageBox::Ignore;
    case orvia::IDYES:
        return QMessageBox::Yes;
    case orvia::IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

int32_t AnswerOfButton(QMessageBox::StandardButton button, int32_t fallback)
{
    for (int32_t answer = orvia::IDOK; answer <= orvia::IDNO; ++answer) {
        if (ButtonOfAnswer(answer) == button)
            return answer;
    }
    return fallback;
}

QMessageBox::Icon IconOf(orvia::PromptIcon icon)
{
    switch (icon) {
    case orvia::PromptIcon::Error:
        return QMessageBox::Critical;
    case orvia::PromptIcon::Question:
        return QMessageBox::Question;
    case orvia::PromptIcon::Warning:
        return QMessageBox::Warning;
    case orvia::PromptIcon::Information:
        return QMessageBox::Information;
    case orvia::PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QRect ScreenOf(const QWidget* widget)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

CMessageBoxPresenter::CMessageBoxPresenter(QWidget* parent, ContextLender lender)
    : m_parent(parent), m_lender(std::move(lender))
{
}

bool CMessageBoxPresenter::IsPositionedPrompt(const QString& text)
{
    return text.contains(QLatin1String(kPositionedPromptText));
}

QPoint CMessageBoxPresenter::RememberedPosition(const QPoint& own, const QSize& size, const QRect& screen)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kPositionSection);
    const int x = store.GetProfileInt(section, QStringLiteral("X"), own.x());
    const int y = store.GetProfileInt(section, QStringLiteral("Y"), own.y());
    // The whole box must stay on the screen: a place left over from another
    // screen layout would hide part of it.
    const int right = x + size.width();
    const int bottom = y + size.height();
    if (x < 0 || y < 0 || right < 0 || right >= screen.width() || bottom >= screen.height())
        return own;
    return {x, y};
}

void CMessageBoxPresenter::StorePosition(const QPoint& topLeft)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kPositionSection);
    store.WriteProfileInt(section, QStringLiteral("X"), topLeft.x());
    store.WriteProfileInt(section, QStringLiteral("Y"), topLeft.y());
}

int32_t CMessageBoxPresenter::Present(const orvia::PromptRecord& prompt)
{
    const std::vector<int32_t> answers = orvia::AnswersOf(prompt.buttons);
    const int32_t cancelling = orvia::CancellingAnswer(prompt.buttons);
    const QString caption = prompt.caption.isEmpty() ? QStringLiteral("Orvia") : prompt.caption;
    QPointer<QMessageBox> box =
        new QMessageBox(IconOf(prompt.shownIcon), caption, prompt.text, QMessageBox::NoButton, m_parent.data());
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (int32_t answer : answers)
        box->addButton(ButtonOfAnswer(answer));
    if (prompt.defaultButton >= 0 && prompt.defaultButton < static_cast<int>(answers.size()))
        box->setDefaultButton(ButtonOfAnswer(answers[static_cast<size_t>(prompt.defaultButton)]));
    box->setEscapeButton(ButtonOfAnswer(cancelling));
    if (!prompt.checkBoxText.isEmpty())
        box->setCheckBox(new QCheckBox(prompt.checkBoxText, box));
    const bool positioned = IsPositionedPrompt(prompt.text);
    if (positioned) {
        box->adjustSize();
        const QPoint place = RememberedPosition(box->pos(), box->frameGeometry().size(), ScreenOf(box));
        if (place != box->pos())
            box->move(place);
    }
    m_open[prompt.id] = box;
    if (m_shownHook)
        m_shownHook(*box, prompt);
    // The canvas view's context is lent out while the box's loop runs.
    const bool released = m_lender.release && m_lender.release();
    if (box)
        box->exec();
    if (released && m_lender.restore)
        m_lender.restore();
    m_open.erase(prompt.id);
    int32_t answer = cancelling;
    if (auto dismissed = m_dismissed.find(prompt.id); dismissed != m_dismissed.end()) {
        answer = dismissed->second;
        m_dismissed.erase(dismissed);
    } else if (box && box->clickedButton()) {
        answer = AnswerOfButton(box->standardButton(box->clickedButton()), cancelling);
    }
    if (box) {
        if (positioned)
            StorePosition(box->pos());
        if (box->checkBox() && box->checkBox()->isChecked())
            answer |= orvia::kPromptCheckBoxTicked;
        delete box.data();
    }
    return answer;
}

void CMessageBoxPresenter::Dismiss(uint64_t promptId, int32_t answer)
{
    const auto open = m_open.find(promptId);
    if (open == m_open.end() || !open->second)
        return;
    m_dismissed[promptId] = answer;
    open->second->done(0);
}

} // namespace orvia::ui
