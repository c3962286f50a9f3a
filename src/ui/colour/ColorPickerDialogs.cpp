#include "ui/colour/ColorPickerDialogs.h"

#include "mainframe/MainFrame.h"
#include "objects2d/background/Background.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"
#include "ui/colour/ColorDlg.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <algorithm>
#include <cmath>

namespace orvia::ui {

namespace {

constexpr int32_t kPickerDialogsUnused = 1;
// The colour the dialog is made with when an opener finds none.
constexpr uint32_t kPickerDialogsGrey = 0x7D7D7D;
constexpr int32_t kPickerDialogsOpaque = 255;

} // namespace

CColorPickerDialogs::CColorPickerDialogs() = default;

CColorPickerDialogs::~CColorPickerDialogs()
{
    delete m_picker.data();
}

bool CColorPickerDialogs::CreateColorPicker(QWidget* owner, uint32_t rgb, int32_t alpha)
{
    delete m_picker.data();
    m_owner = owner;
    // The port's colour is 0x00RRGGBB.
    const auto red = static_cast<int32_t>((rgb >> 16) & 0xFF);
    const auto green = static_cast<int32_t>((rgb >> 8) & 0xFF);
    const auto blue = static_cast<int32_t>(rgb & 0xFF);
    m_picker = new CColorDlg(owner, red, green, blue, alpha, kPickerDialogsUnused);
    m_picker->setWindowFlag(Qt::Tool);
    m_picker->hide();
    return true;
}

void CColorPickerDialogs::SetColorCodeFlag(bool on)
{
    if (m_picker)
        m_picker->SetSelectionMode(on);
}

CColorDlg* CColorPickerDialogs::Picker() const
{
    return m_picker.data();
}

bool CColorPickerDialogs::HasWindow() const
{
    return !m_picker.isNull();
}

void CColorPickerDialogs::Show()
{
    if (!m_picker)
        return;
    m_picker->show();
    m_picker->raise();
}

void CColorPickerDialogs::Create()
{
    if (!m_picker)
        CreateColorPicker(m_owner, kPickerDialogsGrey, kPickerDialogsOpaque);
    Show();
}

bool CColorPickerDialogs::IsPickingScreenColor() const
{
    return m_picker && m_picker->IsPickingUp();
}

void CColorPickerDialogs::SetPickedColor(uint32_t colorRef, uint8_t alpha)
{
    if (!m_picker)
        return;
    m_picker->SetColor(colorRef & 0xFFFFFFu, alpha);
    m_picker->ApplyToTarget(false, false);
    m_picker->SetPickingUp(false);
}

bool CColorPickerDialogs::IsSolidColor() const
{
    return !m_picker || m_picker->IsSolid();
}

uint32_t CColorPickerDialogs::GetColorRef() const
{
    return m_picker ? m_picker->Colour() : 0u;
}

int32_t CColorPickerDialogs::GetTransparencyPercent() const
{
    return m_picker ? m_picker->Transparency() : 0;
}

std::unique_ptr<CBackground> CColorPickerDialogs::MakeRampBackground() const
{
    return m_picker ? m_picker->MakeBackground(0) : nullptr;
}

CColorDlg* CColorPickerDialogs::FreshPicker()
{
    if (!m_picker)
        CreateColorPicker(m_owner, kPickerDialogsGrey, kPickerDialogsOpaque);
    m_picker->ClearModes();
    m_picker->SetFillButtonMode(false);
    return m_picker;
}

void CColorPickerDialogs::EditSelectionBackground(const CBackground* current, uint32_t colorRef)
{
    CColorDlg* picker = FreshPicker();
    picker->SetSelectionMode(true);
    if (current && current->GetType() == CBackground::kRamp) {
        picker->SetColor(current->GetColour(), kPickerDialogsOpaque, current->GetAnchors().data());
    } else if (current) {
        const auto alpha = static_cast<int32_t>(std::lround(std::clamp(current->GetAlpha(), 0.0f, 1.0f) * 255.0f));
        picker->SetColor(current->GetColour() & 0xFFFFFFu, alpha);
    } else {
        picker->SetColor(colorRef & 0xFFFFFFu, kPickerDialogsOpaque);
    }
    Show();
}

void CColorPickerDialogs::EditCanvasBackground(uint32_t colorRef, bool checkerboard)
{
    CColorDlg* picker = FreshPicker();
    picker->SetSelectionMode(false);
    picker->SetCurrentColor(colorRef & 0xFFFFFFu, true);
    picker->SetCheckerMode(true, checkerboard);
    Show();
}

void CColorPickerDialogs::OnColourPickerDone()
{
    if (!m_picker)
        return;
    m_picker->ClearModes();
    m_picker->hide();
}

void CColorPickerDialogs::TakeCanvasBackground(uint32_t bgr)
{
    CMfcglView* view = GetActiveMfcglView();
    if (!view)
        return;
    CCanvasBackgroundSettings& background = view->ViewBackground();
    background.SetColour(bgr);
    if (view->isVisible())
        view->update();
    CMainFrame* frame = Service<CMainFrame>();
    CRegistryStore& store = frame ? frame->GetSettingsStore() : orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_COLOR"), static_cast<int>(bgr));
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_CHECKER"),
                          background.IsCheckerboard() ? 1 : 0);
}

} // namespace orvia::ui
