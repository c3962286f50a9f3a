#pragma once

// CTransitionTabs: the transition controls of the timeline bar: one tab per
// transition of the current scene ("Effect In" first when it exists, then
// the default transition, "Effect Out", "Update In", "Update Out", then the
// others in the scene's order), a filter edit that keeps only names holding
// its text (the active transition always stays), and the transition picker
// and fallback transition buttons. While the scene plays on an output the
// tabs stay empty. The filter text and Show Local Nodes are the program's,
// not one bar's: every bar (and the playout page) shows the same filter. Picking a tab activates its transition;
// the tabs' menu adds, copies, renames and removes transitions and toggles
// Show Local Nodes. Each action records its macro line, names written as
// script string literals.

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class CSceneGraph;
class CTimelineDoc;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolButton;

namespace orvia::timeline {

class CTransitionTabs : public QWidget
{
public:
    static constexpr int kHeight = 22;
    // A right click this far below the first tab's top still hits it.
    static constexpr int kTabHitSlack = 30;

    CTransitionTabs(CTimelineDoc& document, QWidget* parent = nullptr);

    bool RecreateTabList(CSceneGraph* scene);
    // Adds the tab unless the filter leaves it out; its index or -1.
    int AddTab(const QString& name);
    bool ActivateTab(int index);
    void SelectAdjacentTab(bool backwards);
    // The tab under a screen point (-1 for none).
    int TabFromPoint(QPoint global) const;
    // The tabs' menu for the named tab (rename and remove disabled for the
    // default transition).
    std::unique_ptr<QMenu> MakeTabMenu(const QString& name);
    bool OnCommand(uint32_t command);

    QStringList TabNames() const;
    int CurrentTab() const;
    QTabBar& TabBar() const { return *m_tabs; }
    QLineEdit& FilterEdit() const { return *m_filter; }
    QString FilterText() const { return SharedFilterText(); }
    bool ShowLocalNodes() const;
    // The filter text every bar shows (user-interface thread).
    static QString SharedFilterText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CSceneGraph* CurrentScene() const;
    QString DefaultName(CSceneGraph* scene) const;
    void OnFilterEdited(const QString& text);
    void AddTransition();
    void CopyTransition();
    void RemoveTransition();
    void RenameTransition();

    CTimelineDoc& m_document;
    QTabBar* m_tabs = nullptr;
    QToolButton* m_picker = nullptr;
    QLineEdit* m_filter = nullptr;
    QToolButton* m_fallback = nullptr;
    QString m_menuName;
    int m_counter = 0;
    bool m_rebuilding = false;
};

} // namespace orvia::timeline
