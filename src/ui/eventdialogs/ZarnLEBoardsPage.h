#pragma once

// CZarnLEBoardsPage: the hardware sheet's "Configure Outputs" page: which
// board is Output 1, Output 2, Preview 1 and Preview 2 (the four video-input
// groups are kept hidden), with each board's type and serial number and the
// badge of its frame buffer. The lists and the role changes are
// CBoardsPageModel's; this page adds the frame buffers: the board facts, a
// stereo pair's checks and standards, and the apply that hands the roles and
// records to the frame-buffer manager, the control panel and the store.
// User-interface thread only.

#include "output/manager/HardwareSettingsRecord.h"
#include "ui/eventdialogs/BoardsPageModel.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;

namespace orvia {
class CFrameBufferMgr;
} // namespace orvia

class CZarnLEBoardsPage : public QWidget
{
public:
    // The sheet's badge of frame-buffer number n (null when none).
    using BadgeSource = std::function<QPixmap(int32_t number)>;

    CZarnLEBoardsPage(orvia::CFrameBufferMgr* manager, orvia::BoardRoleTable& roles,
                      orvia::HardwareSettingsBlock& records, BadgeSource badges, QWidget* parent = nullptr);

    // Slots from the roles, board facts and lists.
    void InitDialog();
    // Apply: the roles and records reach the manager, the control panel's
    // legacy board setup and the store; the page is filled again.
    void ApplyConfiguration();
    // OK: the slots into the table; a current right eye hands over to its
    // left eye.
    void OnOK();
    bool IsModified() const { return m_modified; }

    // A list's choice changed (position as CBoardsPageModel's).
    void OnListChanged(int32_t position);

    QComboBox* List(int32_t position) const { return m_lists[static_cast<size_t>(position)]; }
    QGroupBox* Group(int32_t position) const { return m_groups[static_cast<size_t>(position)]; }
    QLabel* TypeValue(int32_t position) const { return m_types[static_cast<size_t>(position)]; }
    QLabel* SerialValue(int32_t position) const { return m_serials[static_cast<size_t>(position)]; }
    QLabel* Badge(int32_t position) const { return m_badges[static_cast<size_t>(position)]; }
    const orvia::ui::CBoardsPageModel& Model() const { return m_model; }

private:
    static constexpr size_t kLists = orvia::ui::CBoardsPageModel::kLists;

    QGroupBox* MakeGroup(int32_t position, const QString& title, bool badge, bool coupled);
    void ShowBoardInfo();
    void FillLists();
    // Couples board `board` of output slot `slot` with the other output's
    // board as one stereo pair; nothing when the two cannot pair.
    void CoupleStereoPair(int32_t slot, int32_t board, bool left);

    orvia::CFrameBufferMgr* m_manager; // not owned; may be null
    orvia::BoardRoleTable& m_roles;
    orvia::HardwareSettingsBlock& m_records;
    BadgeSource m_badgeSource;
    orvia::ui::CBoardsPageModel m_model;
    std::array<QGroupBox*, kLists> m_groups{};
    std::array<QComboBox*, kLists> m_lists{};
    std::array<QLabel*, kLists> m_types{};
    std::array<QLabel*, kLists> m_serials{};
    std::array<QLabel*, kLists> m_serialLabels{};
    std::array<QLabel*, kLists> m_typeLabels{};
    std::array<QLabel*, kLists> m_badges{};
    bool m_filling = false;
    bool m_modified = false;
};
