#include "ui/dialogs/ReadEffectsDlg.h"

#include "ui/BarDocking.h"

#include "core/crash/CrashHandler.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardItemModel>
#include <QToolButton>

#include <memory>

namespace {

const char* const kEffectExtension = ".efx";

} // namespace

CReadEffectsDlg::CReadEffectsDlg(CMfcglView* view, QWidget* parent)
    : QToolBar(QStringLiteral("Read FX"), parent), m_view(view)
{
    // At the top or bottom edge, unless the layout is locked.
    orvia::ui::EnableBarDocking(this, Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_effects = new QComboBox(this);
    m_effects->setObjectName(QStringLiteral("readEffectsCombo"));
    m_effects->setEditable(true);
    m_effects->setInsertPolicy(QComboBox::NoInsert);
    m_effects->setMinimumContentsLength(12);
    addWidget(m_effects);
    m_take = new QToolButton(this);
    m_take->setObjectName(QStringLiteral("readEffectsTake"));
    m_take->setText(QStringLiteral("Take"));
    m_take->setToolTip(QStringLiteral("Press to play this effect to air"));
    m_take->setStatusTip(QStringLiteral("Play effect to air"));
    addWidget(m_take);
    connect(m_take, &QToolButton::clicked, this, [this] { TakeEffect(); });
    connect(m_effects, &QComboBox::activated, this, [this](int index) { OnSelChange(index); });
    m_effects->lineEdit()->installEventFilter(this);
    auto* take = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_PageUp), this);
    take->setContext(Qt::WidgetWithChildrenShortcut);
    connect(take, &QShortcut::activated, this, [this] { TakeEffect(); });
    FillEffectList();
}

CReadEffectsDlg::~CReadEffectsDlg()
{
    CancelTake();
}

void CReadEffectsDlg::FillEffectList()
{
    const QString typed = m_effects->currentText();
    m_effects->clear();
    auto* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame)
        return;
    const QDir folder(frame->GetAssetDirectory(QStringLiteral("EFFECTS")));
    const QString pattern = QStringLiteral("*") + QLatin1String(kEffectExtension);
    QStringList names;
    for (const QFileInfo& file : folder.entryInfoList({pattern}, QDir::Files | QDir::Readable, QDir::Name))
        names.push_back(file.completeBaseName());
    names.sort(Qt::CaseInsensitive);
    m_effects->addItems(names);
    m_effects->setCurrentIndex(-1);
    m_effects->setEditText(typed);
}

bool CReadEffectsDlg::GetSelectedEffect(QString* name) const
{
    const QString text = m_effects->currentText().trimmed();
    if (text.isEmpty())
        return false;
    *name = text;
    return true;
}

void CReadEffectsDlg::OnSelChange(int index)
{
    if (index < 0)
        return;
    m_currentEffect = m_effects->itemText(index);
    if (auto* frame = orvia::Service<orvia::CMainFrame>())
        frame->SelectEffect(m_currentEffect);
}

void CReadEffectsDlg::OnKillFocus()
{
    const QString typed = m_effects->currentText();
    if (typed == m_currentEffect)
        return;
    m_currentEffect = typed;
    if (auto* frame = orvia::Service<orvia::CMainFrame>())
        frame->SelectEffect(m_currentEffect);
}

bool CReadEffectsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_effects->lineEdit() && event->type() == QEvent::FocusOut)
        OnKillFocus();
    return QToolBar::eventFilter(watched, event);
}

bool CReadEffectsDlg::TakeEffect()
{
    if (m_worker.joinable() || !orvia::Service<orvia::CMainFrame>() || !m_view)
        return false;
    std::optional<std::string> effect;
    QString name;
    if (GetSelectedEffect(&name))
        effect = name.toStdString();
    m_cancel.store(false);
    m_workerRunning.store(true);
    m_worker = std::thread([this, effect] { TakeThread(effect); });
    return true;
}

// The worker: the effect read into the canvas, the current frame buffer
// played, the play waited for; then the bar hears of the end.
void CReadEffectsDlg::TakeThread(std::optional<std::string> effect)
{
    CCrashHandler::InstallThreadHandlers();
    auto* frame = orvia::Service<orvia::CMainFrame>();
    if (effect && frame && !m_cancel.load()) {
        const orvia::ReceiverRef receiver = frame->Receiver();
        auto read = orvia::MakePayload<orvia::ReadWithEffects>(orvia::ReadWithEffects{std::nullopt, *effect});
        orvia::SendMessage(receiver, orvia::msg::UWM_READ_WITH_EFFECTS, 0, 0, std::move(read), kTakeSendTimeoutMs);
        intptr_t started = 0;
        if (!m_cancel.load()) {
            auto play = std::make_unique<orvia::CReadRequest>(std::string(), orvia::CReadRequest::kCurrentFrameBuffer);
            play->path.reset();
            orvia::SendMessage(receiver, orvia::msg::UWM_PLAY, static_cast<uintptr_t>(-1), 0, std::move(play),
                               kTakeSendTimeoutMs, &started);
        }
        if (started != 0) {
            orvia::ThreadEvent& playing = m_view->GetPlayingEvent();
            while (!m_cancel.load() && !playing.Wait(kPlayWaitSliceMs)) {
            }
        }
    }
    m_workerRunning.store(false);
    QMetaObject::invokeMethod(this, [this] { OnTakeDone(); }, Qt::QueuedConnection);
}

void CReadEffectsDlg::OnTakeDone()
{
    ReapWorker();
}

void CReadEffectsDlg::ReapWorker()
{
    if (!m_worker.joinable())
        return;
    // The worker may be in a send to this thread: serve it while waiting.
    orvia::WaitPumping([this] { return !m_workerRunning.load(); }, orvia::kInfinite);
    m_worker.join();
}

void CReadEffectsDlg::CancelTake()
{
    m_cancel.store(true);
    ReapWorker();
}
