#include "ui/eventdialogs/ZarnLEBoardsPage.h"

#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/GlobalGpis.h"
#include "ui/sdboard/BlixPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using orvia::ui::CBoardsPageModel;

constexpr int32_t kFirstBadgeNumber = 1;

// Holds the wait cursor while the page works.
class BoardsPageWaitCursor
{
public:
    BoardsPageWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BoardsPageWaitCursor() { QApplication::restoreOverrideCursor(); }
    BoardsPageWaitCursor(const BoardsPageWaitCursor&) = delete;
    BoardsPageWaitCursor& operator=(const BoardsPageWaitCursor&) = delete;
};

bool IsOutputOrPreviewPosition(int32_t position)
{
    return position < CBoardsPageModel::kFirstInput;
}

} // namespace

CZarnLEBoardsPage::CZarnLEBoardsPage(orvia::CFrameBufferMgr* manager, orvia::BoardRoleTable& roles,
                                     orvia::HardwareSettingsBlock& records, BadgeSource badges, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_roles(roles), m_records(records), m_badgeSource(std::move(badges)),
      m_model(roles)
{
    setObjectName(QStringLiteral("Configure Outputs"));
    auto* layout = new QGridLayout(this);
    const std::array<QString, kLists> titles{
        QStringLiteral("Output 1"),      QStringLiteral("Output 2"),      QStringLiteral("Preview 1 for"),
        QStringLiteral("Preview 2 for"), QStringLiteral("Video Input 1"), QStringLiteral("Video Input 2"),
        QStringLiteral("Video Input 3"), QStringLiteral("Video Input 4")};
    for (int32_t position = 0; position < static_cast<int32_t>(kLists); ++position) {
        const bool outputOrPreview = IsOutputOrPreviewPosition(position);
        QGroupBox* group = MakeGroup(position, titles[static_cast<size_t>(position)], outputOrPreview,
                                     position < CBoardsPageModel::kFirstPreview);
        layout->addWidget(group, position % 4, position / 4);
    }
    layout->setRowStretch(4, 1);
}

QGroupBox* CZarnLEBoardsPage::MakeGroup(int32_t position, const QString& title, bool badge, bool coupled)
{
    const auto at = static_cast<size_t>(position);
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    m_lists[at] = new QComboBox(group);
    m_lists[at]->setObjectName(title);
    grid->addWidget(m_lists[at], 0, 0, 1, 3);
    m_badges[at] = new QLabel(group);
    m_badges[at]->setVisible(badge);
    grid->addWidget(m_badges[at], 0, 3);
    m_typeLabels[at] = new QLabel(QStringLiteral("Type:"), group);
    m_types[at] = new QLabel(group);
    m_serialLabels[at] = new QLabel(QStringLiteral("S/N:"), group);
    m_serials[at] = new QLabel(group);
    grid->addWidget(m_typeLabels[at], 1, 0);
    grid->addWidget(m_types[at], 1, 1);
    grid->addWidget(m_serialLabels[at], 1, 2);
    grid->addWidget(m_serials[at], 1, 3);
    if (coupled) {
        auto* label = new QLabel(QStringLiteral("Coupled to: Board 999"), group);
        label->setVisible(false);
        grid->addWidget(label, 2, 0, 1, 4);
    }
    connect(m_lists[at], &QComboBox::currentIndexChanged, this, [this, position] {
        if (!m_filling)
            OnListChanged(position);
    });
    m_groups[at] = group;
    return group;
}

void CZarnLEBoardsPage::InitDialog()
{
    BoardsPageWaitCursor wait;
    for (int32_t position = 0; position < static_cast<int32_t>(kLists); ++position) {
        const bool shown = IsOutputOrPreviewPosition(position);
        m_groups[static_cast<size_t>(position)]->setVisible(shown);
        m_groups[static_cast<size_t>(position)]->setEnabled(shown);
    }
    m_model.AssignSlotsFromRoles();
    ShowBoardInfo();
    FillLists();
}

void CZarnLEBoardsPage::ShowBoardInfo()
{
    for (int32_t position = 0; position < static_cast<int32_t>(kLists); ++position) {
        const auto at = static_cast<size_t>(position);
        const int32_t board = m_model.Slot(position);
        orvia::CFrameBuffer* buffer = m_manager && board >= 0 ? m_manager->FindFrameBufferById(board) : nullptr;
        m_typeLabels[at]->setEnabled(buffer != nullptr);
        m_serialLabels[at]->setEnabled(buffer != nullptr);
        m_types[at]->setEnabled(buffer != nullptr);
        m_serials[at]->setEnabled(buffer != nullptr);
        if (!buffer) {
            m_types[at]->clear();
            m_serials[at]->clear();
            m_badges[at]->setVisible(false);
            continue;
        }
        m_types[at]->setText(buffer->GetBoardType());
        QString serial;
        buffer->GetSerialNumber(&serial);
        m_serials[at]->setText(serial);
        bool number = false;
        serial.toLongLong(&number);
        m_serialLabels[at]->setVisible(!serial.isEmpty() && number);
    }
    // Output 1 and Preview 1 carry FB 1's badge, Output 2 and Preview 2 FB 2's.
    for (int32_t position = 0; position < CBoardsPageModel::kFirstInput; ++position) {
        const int32_t number = kFirstBadgeNumber + position % CBoardsPageModel::kOutputSlots;
        const QPixmap badge = m_badgeSource ? m_badgeSource(number) : QPixmap();
        if (badge.isNull())
            continue;
        m_badges[static_cast<size_t>(position)]->setPixmap(badge);
        m_badges[static_cast<size_t>(position)]->setVisible(true);
    }
}

void CZarnLEBoardsPage::FillLists()
{
    std::array<CBoardsPageModel::Board, CBoardsPageModel::kBoards> boards{};
    bool stereo = false;
    int32_t current = 0;
    if (m_manager) {
        for (int32_t i = 0; i < CBoardsPageModel::kBoards; ++i) {
            CBoardsPageModel::Board& facts = boards[static_cast<size_t>(i)];
            m_manager->GetBoardDescription(i, &facts.name);
            facts.capabilities = m_manager->GetBoardCapabilities(i);
            facts.hasFrameBuffer = m_manager->FindFrameBufferById(i) != nullptr;
        }
        stereo = m_manager->IsStereoAvailable();
        current = m_manager->GetCurrentNumber();
    }
    m_model.FillLists(boards, current, stereo);
    m_filling = true;
    for (int32_t position = 0; position < static_cast<int32_t>(kLists); ++position) {
        const CBoardsPageModel::List& list = m_model.GetList(position);
        QComboBox* box = m_lists[static_cast<size_t>(position)];
        box->clear();
        for (const CBoardsPageModel::Choice& choice : list.choices)
            box->addItem(choice.text, QVariant::fromValue(choice.data));
        box->setCurrentIndex(list.selected);
        box->setEnabled(list.enabled);
    }
    m_filling = false;
}

void CZarnLEBoardsPage::OnListChanged(int32_t position)
{
    QComboBox* box = m_lists[static_cast<size_t>(position)];
    const uint32_t data = box->currentIndex() < 0 ? CBoardsPageModel::kDisabledData : box->currentData().toUInt();
    const int32_t role = orvia::StripRoleFlags(CBoardsPageModel::RoleOf(data));
    if (position < CBoardsPageModel::kFirstPreview) {
        if (role == orvia::kRole3DLeft || role == orvia::kRole3DRight) {
            CoupleStereoPair(position, CBoardsPageModel::BoardOf(data), role == orvia::kRole3DLeft);
            ApplyConfiguration();
            return;
        }
        m_model.ChooseOutput(position, data);
    } else if (position < CBoardsPageModel::kFirstInput) {
        m_model.ChoosePreview(position - CBoardsPageModel::kFirstPreview, data);
    }
    FillLists();
    m_modified = true;
}

void CZarnLEBoardsPage::CoupleStereoPair(int32_t slot, int32_t board, bool left)
{
    if (!m_manager || slot < 0 || slot >= CBoardsPageModel::kOutputSlots)
        return;
    const int32_t other = m_model.Slot(CBoardsPageModel::kFirstOutput + 1 - slot);
    if (other < 0)
        return;
    orvia::CFrameBuffer* chosen = m_manager->FindFrameBufferById(board);
    orvia::CFrameBuffer* partner = m_manager->FindFrameBufferById(other);
    uint32_t chosenCode = 0;
    uint32_t partnerCode = 0;
    if (!chosen || !partner || !m_manager->GetProductCode(board, &chosenCode) ||
        !m_manager->GetProductCode(other, &partnerCode) || chosenCode != partnerCode ||
        (m_manager->GetBoardCapabilities(other) & orvia::kBoardStereoEye) == 0)
        return;
    if (!m_model.CoupleRoles(slot, board, left))
        return;
    // The eyes are linked by the manager as it applies the roles; the right
    // eye takes the left eye's standard now.
    orvia::CFrameBuffer* leftEye = left ? chosen : partner;
    orvia::CFrameBuffer* rightEye = left ? partner : chosen;
    uint32_t leftStandard = 0;
    uint32_t rightStandard = 0;
    if (leftEye->GetStandard(&leftStandard) && (!rightEye->GetStandard(&rightStandard) || rightStandard != leftStandard))
        rightEye->SetStandard(leftStandard);
    m_records[static_cast<size_t>(other)].videoStandard = m_records[static_cast<size_t>(board)].videoStandard;
}

void CZarnLEBoardsPage::ApplyConfiguration()
{
    m_model.SyncSlotIndices();
    auto* panel = orvia::Service<orvia::ui::CBlixPanel>();
    if (m_manager) {
        m_manager->ApplyRoles(m_roles);
        m_manager->InitializeBoards(m_records);
        m_manager->GetRoles(m_roles);
        if (panel) {
            const std::array<int32_t, 20> words = m_model.LegacyBoardSetup();
            std::array<uint32_t, orvia::ui::CBlixPanel::kBoardSetupWords> legacy{};
            for (size_t i = 0; i < legacy.size(); ++i)
                legacy[i] = static_cast<uint32_t>(words[i]);
            panel->SetBoardSetup(legacy);
        }
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
            orvia::BoardSetupExtended setup;
            for (size_t i = 0; i < setup.slots.size(); ++i)
                setup.slots[i] = {m_roles[i].role, m_roles[i].slot};
            frame->LoadBoardSetup(false, &m_records, &setup);
        }
        if (orvia::ui::IGlobalGpis* gpis = orvia::Service<orvia::ui::IGlobalGpis>())
            gpis->StoreGenericGpis();
    }
    m_model.AssignSlotsFromRoles();
    ShowBoardInfo();
    FillLists();
    m_modified = false;
}

void CZarnLEBoardsPage::OnOK()
{
    m_model.SyncSlotIndices();
    if (!m_manager)
        return;
    orvia::CFrameBuffer* current = m_manager->GetCurrentFrameBuffer();
    if (!current || current->GetOutputIndex() < 0 ||
        orvia::StripRoleFlags(m_manager->GetFrameBufferRole(current->GetOutputIndex())) != orvia::kRole3DRight)
        return;
    if (orvia::CFrameBuffer* left = m_manager->GetStereoPartner(*current))
        m_manager->SelectFrameBuffer(left->GetNumber(), true, true);
}
