#include "ui/dialogs/resolution/CanvasResolution.h"

#include "core/preferences/Preferences.h"
#include "gl/CustomCS.h"
#include "gl/MultisampleModes.h"
#include "gl/VideoStandards.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/UserResolutions.h"
#include "output/framebuffer/DisplayPixelAspect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "ui/dialogs/resolution/UserDefinedResolutionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <memory>

namespace {

// The item data of the resolution list: the standard, and whether it is a
// user-defined one (the headers carry none).
constexpr int kResolutionStandardRole = Qt::UserRole;
constexpr int kResolutionUserRole = Qt::UserRole + 1;
const QString kResolutionIndent = QStringLiteral("   ");

// The built-in rows the list offers, under "SD:" and "HD:".
constexpr int kSdRows[] = {0, 1, 2, 3};
constexpr int kHdFirstRow = 5;
constexpr int kHdLastRow = 19;

// A GPU display output takes user-defined resolutions only; the plain
// window output draws without anti-aliasing.
constexpr uint32_t kGpuOutputBit = orvia::OutputKind::kGpu;
constexpr uint32_t kPlainWindowBit = orvia::OutputKind::kPlainWindow;

struct ResolutionMode
{
    const char* text;
    int32_t value;
    int32_t samples;
};
constexpr ResolutionMode kResolutionModes[] = {{"Off", 0, 0}, {"2x", 1, 0}, {"4x", 3, 0}, {"8x", 5, 8}, {"16x", 7, 16}};

// The high-quality variants (2, 4, 6, 8) show as the mode of their count.
int32_t ShownMode(int32_t mode)
{
    return mode >= 1 && mode % 2 == 0 ? mode - 1 : mode;
}

QVariant ResolutionPointer(const CS* standard)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(standard));
}

const char* const kUnusableStandardText =
    "Width, height, frame rate and pixel aspect must be above 0: the output keeps its standard.";

} // namespace

CCanvasResolution::CCanvasResolution(orvia::CMainFrame* frame, orvia::IFrameBufferManager* manager, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_manager(manager)
{
    setWindowTitle(QStringLiteral("Canvas Resolution"));
    for (int row = 0; row <= kHdLastRow; ++row)
        m_builtIns.push_back(BuiltInStandard(row).value_or(CS()));
    if (m_frame) {
        m_graphicsImportValue = m_frame->GetGraphicsImportPixelAspect();
        m_conversionValue = m_frame->GetAutoStandardsConversion();
    }

    m_frameBuffers = new QComboBox(this);
    m_resolutions = new QComboBox(this);
    m_modes = new QComboBox(this);
    auto edit = [this] {
        auto* line = new QLineEdit(this);
        line->setReadOnly(true);
        connect(line, &QLineEdit::textEdited, this, [this] { UpdateApplyButtons(); });
        return line;
    };
    m_width = edit();
    m_height = edit();
    m_rate = edit();
    m_aspect = edit();
    m_graphicsImport = new QCheckBox(QStringLiteral("Use 1:1 Pixel Aspect for &Graphics Import"), this);
    m_conversion = new QCheckBox(QStringLiteral("&Enable Auto Standards Conversion"), this);
    m_antialias = new QCheckBox(QStringLiteral("Full Scene Antialiasing"), this);
    auto button = [this](const QString& text) {
        auto* push = new QPushButton(text, this);
        push->setAutoDefault(false);
        return push;
    };
    m_new = button(QStringLiteral("&New..."));
    m_update = button(QStringLiteral("Upd&ate"));
    m_delete = button(QStringLiteral("&Delete"));
    m_apply = button(QStringLiteral("App&ly"));
    m_applyAll = button(QStringLiteral("Appl&y All"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("&Settings For: "), this), 0, 0);
    grid->addWidget(m_frameBuffers, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Resolution:"), this), 1, 0);
    grid->addWidget(m_resolutions, 1, 1, 1, 3);
    grid->addWidget(m_new, 2, 1);
    grid->addWidget(m_update, 2, 2);
    grid->addWidget(m_delete, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("&Width"), this), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Heigh&t"), this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("&Fps"), this), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pi&xel Aspect"), this), 3, 3);
    grid->addWidget(m_width, 4, 0);
    grid->addWidget(m_height, 4, 1);
    grid->addWidget(m_rate, 4, 2);
    grid->addWidget(m_aspect, 4, 3);
    grid->addWidget(m_graphicsImport, 5, 0, 1, 4);
    grid->addWidget(m_conversion, 6, 0, 1, 4);
    grid->addWidget(m_antialias, 7, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Mode:"), this), 8, 0);
    grid->addWidget(m_modes, 8, 1, 1, 3);
    grid->addWidget(m_apply, 9, 2);
    grid->addWidget(m_applyAll, 9, 3);
    grid->addWidget(buttons, 10, 0, 1, 4);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_new, &QPushButton::clicked, this, &CCanvasResolution::OnNew);
    connect(m_update, &QPushButton::clicked, this, &CCanvasResolution::OnUpdate);
    connect(m_delete, &QPushButton::clicked, this, &CCanvasResolution::OnDelete);
    connect(m_apply, &QPushButton::clicked, this, &CCanvasResolution::OnApply);
    connect(m_applyAll, &QPushButton::clicked, this, &CCanvasResolution::OnApplyAll);
    connect(m_frameBuffers, &QComboBox::activated, this, [this] { LoadBuffer(); });
    connect(m_resolutions, &QComboBox::activated, this, [this] {
        ShowResolution();
        UpdateApplyButtons();
    });
    connect(m_graphicsImport, &QCheckBox::clicked, this, [this](bool on) {
        m_graphicsImportValue = on ? 1 : 0;
        UpdateApplyButtons();
    });
    connect(m_conversion, &QCheckBox::clicked, this, [this](bool on) {
        m_conversionValue = on ? 1 : 0;
        UpdateApplyButtons();
    });
    connect(m_antialias, &QCheckBox::clicked, this, [this] { UpdateApplyButtons(); });
    connect(m_modes, &QComboBox::activated, this, [this] {
        ShowAntialiasing();
        UpdateApplyButtons();
    });

    for (QPushButton* off : {m_new, m_delete, m_update, m_apply, m_applyAll})
        off->setEnabled(false);
    FillFrameBuffers();
    FillAntialiasingModes();
    LoadBuffer();
}

bool CCanvasResolution::AntialiasChanged(int number) const
{
    return number >= 0 && number < kAntialiasFlagCount && m_antialiasChanged[static_cast<size_t>(number)];
}

orvia::CFrameBuffer* CCanvasResolution::BufferAt(int index) const
{
    if (index < 0 || index >= m_frameBuffers->count())
        return nullptr;
    return reinterpret_cast<orvia::CFrameBuffer*>(m_frameBuffers->itemData(index).value<quintptr>());
}

orvia::CFrameBuffer* CCanvasResolution::ChosenBuffer() const
{
    return BufferAt(m_frameBuffers->currentIndex());
}

void CCanvasResolution::FillFrameBuffers()
{
    m_frameBuffers->clear();
    if (!m_manager)
        return;
    // Several outputs: 1 upwards (0 is the canvas's own); one alone: 0.
    int32_t number = m_manager->GetCount() > 1 ? 1 : 0;
    for (;; ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(m_manager->GetFrameBuffer(number));
        if (!buffer)
            break;
        m_frameBuffers->addItem(buffer->GetName(), QVariant::fromValue(reinterpret_cast<quintptr>(buffer)));
    }
    const int current = m_manager->GetCurrentNumber() - 1;
    m_frameBuffers->setCurrentIndex(current >= 1 && current < m_frameBuffers->count() ? current : 0);
}

void CCanvasResolution::LoadBuffer()
{
    const int index = m_frameBuffers->currentIndex();
    if (index == m_loadedIndex)
        return;
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    if (!buffer)
        return;
    for (QPushButton* off : {m_new, m_delete, m_update, m_apply, m_applyAll})
        off->setEnabled(false);
    m_loadedIndex = index;
    m_loading = true;
    m_antialias->setChecked(buffer->GetAntialiasOn());
    const int modeIndex = m_modes->findData(ShownMode(buffer->GetAntialiasSetting()));
    m_modes->setCurrentIndex(modeIndex >= 0 ? modeIndex : 0);
    m_graphicsImportValue = buffer->GetImportPixelAspect();
    m_conversionValue = buffer->GetImportStandardsConversion();
    m_graphicsImport->setChecked(m_graphicsImportValue == 1);
    m_conversion->setChecked(m_conversionValue == 1);
    CS current;
    buffer->GetCS(&current);
    FillResolutions(*buffer, current);
    ShowResolution();
    UpdateAntialiasCheck();
    ShowAntialiasing();
    m_loading = false;
    UpdateApplyButtons();
}

void CCanvasResolution::FillResolutions(orvia::CFrameBuffer& buffer, const CS& current)
{
    m_resolutions->clear();
    int select = -1;
    auto addBuiltIn = [&](int row) {
        m_resolutions->addItem(QString::fromLatin1(BuiltInStandardLabel(row)),
                               ResolutionPointer(&m_builtIns[static_cast<size_t>(row)]));
        // Of two equal entries the later one is chosen.
        if (m_builtIns[static_cast<size_t>(row)].IsEqual(current))
            select = m_resolutions->count() - 1;
    };
    if (!(static_cast<uint32_t>(buffer.GetOutputKind()) & kGpuOutputBit)) {
        m_resolutions->addItem(QStringLiteral("SD:"));
        for (int row : kSdRows)
            addBuiltIn(row);
        m_resolutions->addItem(QStringLiteral("HD:"));
        for (int row = kHdFirstRow; row <= kHdLastRow; ++row)
            addBuiltIn(row);
    }
    m_resolutions->addItem(QStringLiteral("Custom:"));
    // Every user-defined resolution by id: ids of deleted ones leave gaps,
    // which must not hide the ones after them.
    const orvia::CUserResolutions* set = orvia::Service<orvia::CUserResolutions>();
    const int32_t count = set ? set->Count() : 0;
    int32_t found = 0;
    for (int32_t id = 0; found < count && id <= count * 64 + 1024; ++id) {
        CustomCS* user = buffer.GetUserResolution(id);
        if (!user)
            continue;
        ++found;
        if (!user->IsEnabled())
            continue;
        m_resolutions->addItem(kResolutionIndent + QString::fromUtf8(user->GetName()), ResolutionPointer(user));
        m_resolutions->setItemData(m_resolutions->count() - 1, true, kResolutionUserRole);
        if (select < 0 && user->IsEqual(current))
            select = m_resolutions->count() - 1;
    }
    m_resolutions->setCurrentIndex(select);
}

const CS* CCanvasResolution::SelectedStandard() const
{
    const int index = m_resolutions->currentIndex();
    if (index < 0)
        return nullptr;
    return reinterpret_cast<const CS*>(m_resolutions->itemData(index, kResolutionStandardRole).value<quintptr>());
}

CustomCS* CCanvasResolution::SelectedUserResolution() const
{
    const int index = m_resolutions->currentIndex();
    if (index < 0 || !m_resolutions->itemData(index, kResolutionUserRole).toBool())
        return nullptr;
    return const_cast<CustomCS*>(static_cast<const CustomCS*>(SelectedStandard()));
}

void CCanvasResolution::SetEditsWritable(bool writable)
{
    for (QLineEdit* line : {m_width, m_height, m_rate, m_aspect})
        line->setReadOnly(!writable);
}

void CCanvasResolution::ShowResolution()
{
    int index = m_resolutions->currentIndex();
    if (index < 0)
        return;
    // A header moves the choice on to the entry after it.
    if (!SelectedStandard()) {
        if (index + 1 >= m_resolutions->count())
            return;
        m_resolutions->setCurrentIndex(++index);
    }
    const CS* standard = SelectedStandard();
    if (!standard)
        return;
    m_scan = {standard->originX, standard->originY};
    m_width->setText(QString::asprintf("%d", standard->width));
    m_height->setText(QString::asprintf("%d", standard->height));
    m_aspect->setText(QString::asprintf("%-9.3f", standard->GetPixelAspect()));
    m_rate->setText(QString::asprintf("%-5.2f", static_cast<double>(standard->frameRate)));
    m_new->setEnabled(true);
    if (CustomCS* user = SelectedUserResolution()) {
        m_graphicsImportValue = user->TestFlags(CustomCS::kAspectGraphics) ? 1 : 0;
        m_graphicsImport->setChecked(m_graphicsImportValue == 1);
        SetEditsWritable(true);
        m_delete->setEnabled(user->IsRemovable());
        m_update->setEnabled(user->IsRemovable());
    } else {
        SetEditsWritable(false);
        m_delete->setEnabled(false);
        m_update->setEnabled(false);
    }
}

void CCanvasResolution::FillAntialiasingModes()
{
    m_modes->clear();
    const int limit = GetMaxFsaaSamples();
    for (const ResolutionMode& mode : kResolutionModes) {
        if (limit >= mode.samples)
            m_modes->addItem(QString::fromLatin1(mode.text), mode.value);
    }
}

void CCanvasResolution::UpdateAntialiasCheck()
{
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    m_antialias->setEnabled(buffer && !(static_cast<uint32_t>(buffer->GetOutputKind()) & kPlainWindowBit));
}

void CCanvasResolution::ShowAntialiasing()
{
    // "Off" takes the switch away.
    if (m_modes->currentIndex() <= 0) {
        m_antialias->setChecked(false);
        m_antialias->setEnabled(false);
    } else {
        UpdateAntialiasCheck();
    }
}

int32_t CCanvasResolution::ModeValue() const
{
    return m_modes->currentIndex() >= 0 ? m_modes->currentData().toInt() : 0;
}

CS CCanvasResolution::FieldStandard() const
{
    CS standard;
    standard.SetWidth(std::atoi(m_width->text().toLatin1().constData()));
    standard.SetHeight(std::atoi(m_height->text().toLatin1().constData()));
    standard.SetPixelAspect(std::atof(m_aspect->text().toLatin1().constData()));
    standard.SetFrameRate(static_cast<float>(std::atof(m_rate->text().toLatin1().constData())));
    standard.originX = m_scan[0];
    standard.originY = m_scan[1];
    return standard;
}

bool CCanvasResolution::FieldsUsable() const
{
    const CS standard = FieldStandard();
    return standard.width > 0 && standard.height > 0 && standard.frameRate > 0.0f &&
           std::atof(m_aspect->text().toLatin1().constData()) > 0.0;
}

CCanvasResolution::Changes CCanvasResolution::GetChanges() const
{
    Changes changes;
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    if (!buffer)
        return changes;
    CS current;
    buffer->GetCS(&current);
    changes.standard = !FieldStandard().IsEqual(current);
    // An output's unset option (-1) shows, and counts, as off.
    changes.graphicsImport = (m_graphicsImportValue == 1) != (buffer->GetImportPixelAspect() == 1);
    changes.conversion = (m_conversionValue == 1) != (buffer->GetImportStandardsConversion() == 1);
    changes.antialias = ModeValue() != ShownMode(buffer->GetAntialiasSetting()) ||
                        m_antialias->isChecked() != buffer->GetAntialiasOn();
    return changes;
}

void CCanvasResolution::UpdateApplyButtons()
{
    if (m_loading)
        return;
    const bool any = GetChanges().Any() && FieldsUsable();
    m_apply->setEnabled(any);
    m_applyAll->setEnabled(any);
}

bool CCanvasResolution::RefuseUnusableFields()
{
    if (FieldsUsable())
        return false;
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(kUnusableStandardText);
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    return true;
}

void CCanvasResolution::OnNew()
{
    CUserDefinedResolutionDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AddUserResolution(dialog.Name());
}

bool CCanvasResolution::AddUserResolution(const QString& entered)
{
    const QString name = entered.trimmed();
    m_scan = {0, 0};
    for (int i = 0; i < m_resolutions->count(); ++i) {
        if (m_resolutions->itemText(i).mid(kResolutionIndent.size()).compare(name, Qt::CaseInsensitive) == 0 ||
            m_resolutions->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            orvia::PromptRequest request;
            request.text = QStringLiteral("Duplicate User Defined Name");
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
            return false;
        }
    }
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    if (!buffer || name.isEmpty())
        return false;
    const CS fields = FieldStandard();
    auto made = std::make_unique<CustomCS>(name.toUtf8().constData());
    CustomCS* user = made.get();
    user->SetWidth(fields.width);
    user->SetHeight(fields.height);
    user->SetPixelAspect(std::atof(m_aspect->text().toLatin1().constData()));
    user->SetFrameRate(fields.frameRate);
    user->SetFlags(CustomCS::kAspectGraphics, m_graphicsImportValue == 1);
    // A buffer that takes the record keeps it; one that refuses leaves it here.
    if (!buffer->AddUserResolution(user))
        return false;
    static_cast<void>(made.release());
    m_resolutions->addItem(kResolutionIndent + name, ResolutionPointer(user));
    m_resolutions->setItemData(m_resolutions->count() - 1, true, kResolutionUserRole);
    m_resolutions->setCurrentIndex(m_resolutions->count() - 1);
    ShowResolution();
    UpdateApplyButtons();
    return true;
}

void CCanvasResolution::OnUpdate()
{
    if (m_resolutions->currentIndex() < 0)
        return;
    m_scan = {0, 0};
    CustomCS* user = SelectedUserResolution();
    if (!user || !user->IsRemovable())
        return;
    const CS fields = FieldStandard();
    user->SetWidth(fields.width);
    user->SetHeight(fields.height);
    user->SetPixelAspect(std::atof(m_aspect->text().toLatin1().constData()));
    user->SetFrameRate(fields.frameRate);
    user->SetFlags(CustomCS::kAspectGraphics, m_graphicsImportValue == 1);
}

void CCanvasResolution::OnDelete()
{
    CustomCS* user = SelectedUserResolution();
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    if (!user || !buffer || !user->IsRemovable() || !buffer->RemoveUserResolution(user))
        return;
    const int index = m_resolutions->currentIndex();
    m_resolutions->removeItem(index);
    m_resolutions->setCurrentIndex(index - 1);
    ShowResolution();
    UpdateApplyButtons();
}

void CCanvasResolution::ApplyAntialiasing(orvia::CFrameBuffer& buffer)
{
    // The mode first: a change of the switch makes the contexts again for it.
    buffer.SetAntialiasSetting(ModeValue());
    buffer.SetAntialiasOn(m_antialias->isChecked());
    const int32_t number = buffer.GetNumber();
    if (number >= 0 && number < kAntialiasFlagCount)
        m_antialiasChanged[static_cast<size_t>(number)] = true;
}

void CCanvasResolution::MakeAntialiasDefault()
{
    if (m_frame)
        m_frame->Preferences().Set(orvia::PrefInt::FullSceneAntialias, m_antialias->isChecked() ? 1 : 0);
}

void CCanvasResolution::OnApply()
{
    orvia::CFrameBuffer* buffer = ChosenBuffer();
    if (!m_manager || !buffer || RefuseUnusableFields())
        return;
    buffer->SetResolution(FieldStandard());
    buffer->SetImportStandardsConversion(m_conversionValue);
    buffer->SetImportPixelAspect(m_graphicsImportValue);
    if (buffer->IsCurrent())
        orvia::UpdateDisplayPixelAspect(*buffer);
    if (buffer->GetAntialiasOn() != m_antialias->isChecked() || buffer->GetAntialiasSetting() != ModeValue()) {
        ApplyAntialiasing(*buffer);
        MakeAntialiasDefault();
    }
    m_changed = true;
    UpdateApplyButtons();
}

void CCanvasResolution::OnApplyAll()
{
    const Changes changes = GetChanges();
    if (!changes.Any() || !m_manager || RefuseUnusableFields())
        return;
    if (m_frameBuffers->count() == 0) {
        OnApply();
        return;
    }
    const CS standard = FieldStandard();
    for (int i = 0; i < m_frameBuffers->count(); ++i) {
        orvia::CFrameBuffer* buffer = BufferAt(i);
        if (!buffer)
            continue;
        if (changes.standard)
            buffer->SetResolution(standard);
        if (changes.conversion)
            buffer->SetImportStandardsConversion(m_conversionValue);
        if (changes.graphicsImport)
            buffer->SetImportPixelAspect(m_graphicsImportValue);
        if (changes.antialias)
            ApplyAntialiasing(*buffer);
        if (buffer->IsCurrent())
            orvia::UpdateDisplayPixelAspect(*buffer);
    }
    if (changes.antialias)
        MakeAntialiasDefault();
    m_changed = true;
    UpdateApplyButtons();
}

void CCanvasResolution::accept()
{
    if (ChosenBuffer() && RefuseUnusableFields())
        return;
    if (orvia::CFrameBuffer* buffer = ChosenBuffer())
        buffer->SaveUserResolutions();
    OnApply();
    m_changed = true;
    if (m_frame) {
        if (m_graphicsImportValue >= 0)
            m_frame->Preferences().Set(orvia::PrefInt::PixelAspectForGraphicsImport, m_graphicsImportValue);
        if (m_conversionValue >= 0)
            m_frame->Preferences().Set(orvia::PrefInt::AutoStandardsConversion, m_conversionValue);
    }
    QDialog::accept();
}
