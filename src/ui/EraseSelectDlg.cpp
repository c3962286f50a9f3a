#include "ui/EraseSelectDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using orvia::CEraseSelection;

// The radio choices in the order of the dialog (index = erase mode).
constexpr const char* kModeTexts[] = {"&This Window", "&All Windows", "&Scene", "Scene + &Background",
                                      "&Frame Buffers"};

} // namespace

CEraseSelectDlg::CEraseSelectDlg(const orvia::EraseDialogSetup& setup, QPoint position, QWidget* parent)
    : QDialog(parent), m_selection(setup.selection)
{
    setWindowTitle(QStringLiteral("Erase"));
    auto* layout = new QVBoxLayout(this);
    BuildModes(setup);
    for (QRadioButton* button : m_modes)
        layout->addWidget(button);
    layout->addWidget(BuildTextGroup());
    layout->addWidget(BuildSceneGroup());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Alt+B is trapped: the dialog takes it and does nothing.
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
    m_selection.Open(setup.textWindowSelected);
    ShowSelection();
    MoveTo(position);
}

void CEraseSelectDlg::BuildModes(const orvia::EraseDialogSetup& setup)
{
    for (size_t mode = 0; mode < kModes; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(kModeTexts[mode]), this);
        m_modes[mode] = button;
        connect(button, &QRadioButton::clicked, this, [this, mode] { OnModeClicked(static_cast<int32_t>(mode)); });
    }
    m_modes[CEraseSelection::kSceneAndBackground]->hide();
    m_modes[CEraseSelection::kFrameBuffers]->setEnabled(setup.frameBuffersEnabled);
}

QGroupBox* CEraseSelectDlg::BuildTextGroup()
{
    m_textGroup = new QGroupBox(QStringLiteral("2D Text"), this);
    auto* layout = new QVBoxLayout(m_textGroup);
    m_templates = new QCheckBox(QStringLiteral("Te&mplates"), m_textGroup);
    m_text = new QCheckBox(QStringLiteral("Te&xt"), m_textGroup);
    m_textBackground = new QCheckBox(QStringLiteral("Backgroun&d"), m_textGroup);
    for (QCheckBox* box : {m_templates, m_text, m_textBackground})
        layout->addWidget(box);
    connect(m_templates, &QCheckBox::clicked, this, [this](bool on) { OnBoxClicked([on](auto& s) { s.SetTemplates(on); }); });
    connect(m_text, &QCheckBox::clicked, this, [this](bool on) { OnBoxClicked([on](auto& s) { s.SetText(on); }); });
    connect(m_textBackground, &QCheckBox::clicked, this,
            [this](bool on) { OnBoxClicked([on](auto& s) { s.SetTextBackground(on); }); });
    return m_textGroup;
}

QGroupBox* CEraseSelectDlg::BuildSceneGroup()
{
    m_sceneGroup = new QGroupBox(QStringLiteral("Scene"), this);
    auto* layout = new QVBoxLayout(m_sceneGroup);
    m_objects = new QCheckBox(QStringLiteral("&Objects"), m_sceneGroup);
    m_timers = new QCheckBox(QStringLiteral("&Persistent Timers"), m_sceneGroup);
    m_sceneBackground = new QCheckBox(QStringLiteral("Bac&kground"), m_sceneGroup);
    for (QCheckBox* box : {m_objects, m_timers, m_sceneBackground})
        layout->addWidget(box);
    // Persistent timers always go with the scene: the box only shows it.
    m_timers->hide();
    connect(m_objects, &QCheckBox::clicked, this, [this](bool on) { OnBoxClicked([on](auto& s) { s.SetObjects(on); }); });
    connect(m_sceneBackground, &QCheckBox::clicked, this,
            [this](bool on) { OnBoxClicked([on](auto& s) { s.SetSceneBackground(on); }); });
    return m_sceneGroup;
}

std::optional<QPoint> CEraseSelectDlg::PlaceOnScreen(QPoint wanted, QSize size, const QRect& screen)
{
    const int left = wanted.x() - screen.left();
    const int top = wanted.y() - screen.top();
    if (left < 1 || left >= screen.width() || top < 1 || top >= screen.height())
        return std::nullopt;
    QPoint placed = wanted;
    if (placed.x() + size.width() > screen.right() + 1)
        placed.setX(screen.right() + 1 - size.width());
    if (placed.y() + size.height() > screen.bottom() + 1)
        placed.setY(screen.bottom() + 1 - size.height());
    return placed;
}

void CEraseSelectDlg::MoveTo(QPoint position)
{
    if (position.isNull())
        return;
    const QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    adjustSize();
    if (const std::optional<QPoint> placed = PlaceOnScreen(position, frameGeometry().size(), screen->geometry()))
        move(*placed);
}

QRadioButton* CEraseSelectDlg::ModeButton(int32_t mode) const
{
    return mode >= 0 && static_cast<size_t>(mode) < kModes ? m_modes[static_cast<size_t>(mode)] : nullptr;
}

void CEraseSelectDlg::OnModeClicked(int32_t mode)
{
    m_selection.ChooseMode(mode);
    ShowSelection();
}

template <class Change>
void CEraseSelectDlg::OnBoxClicked(Change change)
{
    change(m_selection);
    ShowSelection();
}

void CEraseSelectDlg::ShowSelection()
{
    const int32_t mode = m_selection.GetMode();
    for (size_t index = 0; index < kModes; ++index) {
        const QSignalBlocker blocker(m_modes[index]);
        m_modes[index]->setChecked(static_cast<int32_t>(index) == mode);
    }
    const CEraseSelection::TextGroup& text = m_selection.GetTextGroup();
    const CEraseSelection::SceneGroup& scene = m_selection.GetSceneGroup();
    const std::pair<QCheckBox*, bool> boxes[] = {{m_text, text.text},           {m_templates, text.templates},
                                                 {m_textBackground, text.background}, {m_objects, scene.objects},
                                                 {m_timers, scene.timers},      {m_sceneBackground, scene.background}};
    for (const auto& [box, checked] : boxes) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    const bool textOn = m_selection.IsTextGroupActive();
    const bool sceneOn = m_selection.IsSceneGroupActive();
    m_textGroup->setEnabled(textOn);
    for (QCheckBox* box : {m_text, m_templates, m_textBackground})
        box->setEnabled(textOn);
    m_sceneGroup->setEnabled(sceneOn);
    m_objects->setEnabled(sceneOn);
    m_sceneBackground->setEnabled(sceneOn);
    m_timers->setEnabled(false);
}
