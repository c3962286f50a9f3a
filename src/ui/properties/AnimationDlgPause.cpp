// CAnimationDlg: the options group: the object's pause at its start frame
// ("Pause", "Options..." and the description) and the soft and random
// reveal of type-on text.

#include "ui/properties/AnimationDlg.h"

#include "document/CurrentTime.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

namespace {

constexpr double kAnimPageRevealNone = 0.0;
constexpr double kAnimPageRevealFull = 100.0;
constexpr int32_t kAnimPageStepKey = -1;
constexpr uint32_t kAnimPageKeyFlags = 1;

} // namespace

void CAnimationDlg::UpdatePauseText()
{
    CNode* node = CurrentNode();
    int32_t place = 0, release = 0, timeout = 0;
    const bool paused = node && node->GetPauseInfo(node->GetStartFrame(), &place, &release, &timeout) && place != 0;
    if (paused) {
        m_pauseDescription =
            orvia::ui::CPauseDlg::BuildPauseText(place, release, timeout, m_frameRate, AnimationKind(), m_templateSelected);
    } else {
        m_pauseDescription = QStringLiteral("No Pause");
        if (node)
            m_pauseDescription += QStringLiteral("\r\nFor ") + QString::fromStdString(node->GetName());
    }
    m_pauseText->setPlainText(m_pauseDescription);
    m_pause->setChecked(paused);
    m_pauseOptions->setEnabled(paused);
}

void CAnimationDlg::OnPause(bool on)
{
    CNode* node = CurrentNode();
    CWindow2D* window = TextWindow();
    if (!node || (!window && !Template()))
        return;
    const int32_t start = node->GetStartFrame();
    if (!on) {
        for (int32_t attribute : {orvia::attr::PauseEnabled, orvia::attr::PauseType, orvia::attr::PauseTimeout})
            node->RemoveAttributeKeys(attribute, nullptr);
        if (window) {
            // The text shows from nothing at its start to all at its end.
            node->RemoveAttributeKeys(orvia::attr::EffectPct, nullptr);
            node->SetKeyFrame(orvia::attr::EffectPct, start, kAnimPageRevealNone, kAnimPageStepKey,
                              kAnimPageKeyFlags, nullptr, false);
            node->SetKeyFrame(orvia::attr::EffectPct, node->GetEndFrame(), kAnimPageRevealFull, kAnimPageStepKey,
                              kAnimPageKeyFlags, nullptr, false);
        }
        node->InvalidateStateCaches();
        UpdatePauseText();
        NotifyDocument(kHintNodeChanged, node);
        NotifyDocument(kHintFramesChanged, node);
        return;
    }
    int32_t place = 0, release = 0, timeout = 0;
    node->GetPauseInfo(start, &place, &release, &timeout);
    if (place == 0) {
        const int32_t kind = AnimationKind();
        if (IsTypeOn())
            place = orvia::ui::CPauseDlg::kAtWordBegin;
        else if (window && (kind == CWindow2D::kCrawl || kind == CWindow2D::kRoll))
            place = orvia::ui::CPauseDlg::kAtCenterLast;
    }
    if (release == 0)
        release = orvia::ui::CPauseDlg::kKeystroke;
    node->SetPause(start, place, release, timeout);
    if (window)
        window->SetInternalProperty(QString::fromLatin1(CWindow2D::kPauseDataProperty), orvia::Variant::FromI4(0), 0);
    AfterPauseChange(*node);
}

void CAnimationDlg::AfterPauseChange(CNode& node)
{
    if (m_editMode == kEditSpeed || m_editMode == kEditRate) {
        DurationFromRate();
        Apply(true);
    } else {
        RateFromDuration();
    }
    // The canvas goes to where the pause takes effect.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>(); time && TextWindow())
        time->SetAnimationLength(nullptr, node.GetStartFrame(), false, nullptr);
    UpdatePauseText();
    NotifyDocument(kHintNodeChanged, &node);
    NotifyDocument(kHintFramesChanged, &node);
}

void CAnimationDlg::OnPauseOptions()
{
    CNode* node = CurrentNode();
    if (!node || (!TextWindow() && !Template()))
        return;
    const int32_t start = node->GetStartFrame();
    orvia::ui::CPauseDlg::Record record;
    record.frameRate = m_frameRate;
    record.isText = true;
    record.kind = AnimationKind();
    record.isTemplate = m_templateSelected;
    int32_t timeout = 0;
    node->GetPauseInfo(start, &record.place, &record.release, &timeout);
    if (record.release == orvia::ui::CPauseDlg::kGpi)
        record.gpi = timeout;
    else
        record.frames = timeout;
    int32_t previousKind = 0;
    node->GetKeyParams(start, orvia::attr::PauseType, &record.easeValue, &record.easeKind, &previousKind, nullptr);
    if (CWindow2D* window = TextWindow()) {
        orvia::Variant data;
        if (window->GetInternalProperty(QString::fromLatin1(CWindow2D::kPauseDataProperty), &data, 0))
            record.value = static_cast<float>(data.Real());
    }
    orvia::ui::CPauseDlg dialog(this, record);
    dialog.SetOwnerApply([this](const orvia::ui::CPauseDlg& shown) { ApplyPauseOptions(shown.GetRecord()); });
    if (dialog.exec() == QDialog::Accepted)
        ApplyPauseOptions(dialog.GetRecord());
    UpdatePauseText();
}

void CAnimationDlg::ApplyPauseOptions(const orvia::ui::CPauseDlg::Record& record)
{
    CNode* node = CurrentNode();
    if (!node)
        return;
    const int32_t start = node->GetStartFrame();
    node->SetPause(start, record.place, record.release,
                   record.release == orvia::ui::CPauseDlg::kGpi ? record.gpi : record.frames);
    if (record.easeKind >= 0)
        node->SetKeyParams(start, orvia::attr::PauseType, record.easeValue, record.easeKind, false, nullptr);
    if (CWindow2D* window = TextWindow()) {
        window->SetInternalProperty(QString::fromLatin1(CWindow2D::kPauseDataProperty),
                                    orvia::Variant::FromI4(static_cast<int32_t>(std::lround(record.value))), 0);
    }
    AfterPauseChange(*node);
}

void CAnimationDlg::OnSoft(bool on)
{
    if (CWindow2D* window = TextWindow()) {
        window->SetTypeOnOption1(on);
        if (window->GetKind() == CWindow2D::kTypeOn)
            Apply(false);
    } else if (C3DTemplate* templ = Template()) {
        templ->SetSoftTypeOn(on);
        Apply(false);
    }
}

void CAnimationDlg::OnRandom(bool on)
{
    if (CWindow2D* window = TextWindow())
        window->SetRandomTypeOn(on);
}
