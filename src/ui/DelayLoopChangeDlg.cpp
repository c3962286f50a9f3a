#include "ui/DelayLoopChangeDlg.h"

#include "platform/prompt/PromptRequest.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopSpan.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Pause types as the node keeps them.
constexpr int32_t kDelayLoopKeyPause = 1;
constexpr int32_t kDelayLoopTimedDelay = 2;
constexpr int32_t kDelayLoopGpiPause = 3;
constexpr int32_t kDelayLoopSliderMax = 50;
constexpr int32_t kDelayLoopIterationsMax = 50;
constexpr int32_t kDelayLoopFallbackFps = 30;
// A loop key: no interpolation of its own, flags 1.
constexpr int32_t kDelayLoopKeyInterpolation = -1;
constexpr uint32_t kDelayLoopKeyFlags = 1;

QString PauseKindName(int32_t kind)
{
    return kind == kDelayLoopGpiPause ? QStringLiteral("pause for GPI") : QStringLiteral("pause for key press");
}

// An endless loop: +infinity, or the largest count the "Events" page
// writes for one.
bool IsEndlessIterations(double iterations)
{
    return iterations > 0 && (std::isinf(iterations) || iterations >= std::numeric_limits<double>::max());
}

bool IsTextWindowNode(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

} // namespace

CDelayLoopChangeDlg::CDelayLoopChangeDlg(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel(QStringLiteral("Welcome:"), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_inputLabel = new QLabel(QStringLiteral("Pause Delay:"), this);
    m_delay = new orvia::ui::CTimeCode(this);
    m_iterations = new orvia::ui::CSpinEditBase(this);
    for (QWidget* widget : {static_cast<QWidget*>(m_message), static_cast<QWidget*>(m_slider),
                            static_cast<QWidget*>(m_inputLabel), static_cast<QWidget*>(m_delay),
                            static_cast<QWidget*>(m_iterations)})
        layout->addWidget(widget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDelayLoopChangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CDelayLoopChangeDlg::SetCheck(uint32_t bit, bool on)
{
    m_checks = on ? (m_checks | bit) : (m_checks & ~bit);
}

QString CDelayLoopChangeDlg::MessageText() const
{
    return m_message->text();
}

QString CDelayLoopChangeDlg::InputLabel() const
{
    return m_inputLabel->text();
}

int32_t CDelayLoopChangeDlg::DoModal()
{
    if (!m_scene || !InitDialog())
        return orvia::IDOK;
    return exec() == QDialog::Accepted ? orvia::IDOK : orvia::IDCANCEL;
}

bool CDelayLoopChangeDlg::InitDialog()
{
    m_message->clear();
    m_delay->SetFrameRate(static_cast<float>(m_frameRate));
    m_delay->SetFrames(0);
    m_slider->setRange(0, kDelayLoopSliderMax);
    m_iterations->SetShortProperty2(0);
    m_iterations->SetParameters(0, kDelayLoopIterationsMax, 0, 1, 1);
    m_slider->hide();
    m_delay->hide();
    m_iterations->hide();
    Scan(m_scene->GetNextNodeInTransform(nullptr, nullptr));
    return m_node != nullptr;
}

int32_t CDelayLoopChangeDlg::WholeFramesPerSecond() const
{
    const auto fps = static_cast<int32_t>(std::ceil(m_frameRate));
    return fps > 0 ? fps : kDelayLoopFallbackFps;
}

int32_t CDelayLoopChangeDlg::FindPause(CNode& node, int32_t after, int32_t* kind) const
{
    int32_t frame = node.FindNextPause(after, kDelayLoopKeyPause, true);
    if (frame >= 0 && frame > after) {
        *kind = kDelayLoopKeyPause;
        return frame;
    }
    // GPI pauses are searched from the node's beginning whatever came before.
    frame = node.FindNextPause(-1, kDelayLoopGpiPause, true);
    if (frame >= 0) {
        *kind = kDelayLoopGpiPause;
        return frame;
    }
    return -1;
}

bool CDelayLoopChangeDlg::FindEndlessLoop(CNode& node, int32_t* first, int32_t* last) const
{
    auto* role = dynamic_cast<orvia::IEventTimelineRole*>(node.GetPrimitive());
    if (!role || node.GetPrimitive()->GetTypeId() != orvia::ptype::Events)
        return false;
    for (int32_t frame = 0; frame < node.GetEndFrame(); ++frame) {
        const std::unique_ptr<LoopSpan> loop = role->GetLoopAt(frame);
        if (loop && loop->enabled && IsEndlessIterations(loop->iterations)) {
            *first = loop->start;
            *last = loop->end;
            return true;
        }
    }
    return false;
}

void CDelayLoopChangeDlg::Scan(CNode* from)
{
    for (CNode* node = from; node; node = m_scene->GetNextNodeInTransform(node, nullptr)) {
        if (m_checks & kCheckPauses) {
            int32_t kind = 0;
            m_pauseFrame = FindPause(*node, m_pauseFrame, &kind);
            // A text window's pause on its own start frame is its start, not
            // a question: the search goes on once past it.
            if (m_pauseFrame >= 0 && m_pauseFrame == node->GetStartFrame() && IsTextWindowNode(*node))
                m_pauseFrame = FindPause(*node, m_pauseFrame, &kind);
            if (m_pauseFrame >= 0) {
                m_node = node;
                AskPause(kind);
                return;
            }
        }
        if (m_checks & kCheckLoops) {
            int32_t first = 0;
            int32_t last = 0;
            if (FindEndlessLoop(*node, &first, &last)) {
                m_loopFrame = first;
                m_node = node;
                AskLoop(first, last);
                return;
            }
        }
        m_pauseFrame = -1;
        m_loopFrame = -1;
    }
    m_mode = Mode::Nothing;
    m_node = nullptr;
}

void CDelayLoopChangeDlg::AskPause(int32_t kind)
{
    const int32_t fps = WholeFramesPerSecond();
    const QString name = PauseKindName(kind);
    m_message->setText(QString::asprintf("There is a %s at %2ld:%.2ld\nPlease specify a delay.",
                                         name.toUtf8().constData(), static_cast<long>(m_pauseFrame / fps),
                                         static_cast<long>(m_pauseFrame % fps)));
    setWindowTitle(QStringLiteral("Detected a %1").arg(name));
    m_inputLabel->setText(QStringLiteral("Pause Delay:"));
    m_slider->hide();
    m_iterations->hide();
    m_delay->show();
    m_mode = Mode::Pause;
    update();
}

void CDelayLoopChangeDlg::AskLoop(int32_t first, int32_t last)
{
    const int32_t fps = WholeFramesPerSecond();
    m_message->setText(QString::asprintf("There is an infinite loop starting at %ld:%.2ld\nand ending at frame "
                                         "%ld:%.2ld.  Please specify\nan actual number of iterations.",
                                         static_cast<long>(first / fps), static_cast<long>(first % fps),
                                         static_cast<long>(last / fps), static_cast<long>(last % fps)));
    setWindowTitle(QStringLiteral("Detected an infinite loop"));
    m_inputLabel->setText(QStringLiteral("Iterations:"));
    m_slider->hide();
    m_delay->hide();
    m_iterations->SetValue(0);
    m_iterations->show();
    m_mode = Mode::Loop;
    update();
}

void CDelayLoopChangeDlg::WritePause()
{
    const int32_t delay = m_delay->GetFrames();
    m_node->SetPause(m_pauseFrame, 1, kDelayLoopTimedDelay, delay);
    const int32_t start = m_node->GetStartFrame();
    int32_t enabled = 0;
    if (IsTextWindowNode(*m_node) && m_node->GetPauseInfo(start, &enabled, nullptr, nullptr) && enabled != 0)
        m_node->SetPause(start, enabled, kDelayLoopTimedDelay, delay);
}

void CDelayLoopChangeDlg::WriteLoop()
{
    const double iterations = m_iterations->GetValue();
    int32_t first = 0;
    int32_t last = 0;
    if (FindEndlessLoop(*m_node, &first, &last))
        m_node->SetKeyFrame(orvia::attr::LoopIterations, last, iterations, kDelayLoopKeyInterpolation,
                            kDelayLoopKeyFlags, nullptr, false);
}

void CDelayLoopChangeDlg::accept()
{
    if (m_mode == Mode::Nothing || !m_node) {
        QDialog::accept();
        return;
    }
    if (m_mode == Mode::Pause)
        WritePause();
    else
        WriteLoop();
    Scan(m_node);
    if (!m_node)
        QDialog::accept();
}
