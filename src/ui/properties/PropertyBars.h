#pragma once

// CPropertyBars: the canvas views' editing bars (views/ports/PropertyBar.h).
// Each canvas view gets its "2D Text Template" bar, its "3D Template
// Properties" bar and its "3D Object Properties" dialog at its creation; the
// bars are tool windows of the main window, docked above its status bar
// (again whenever the main window moves or is resized) and never shown while
// automation hides the interface. The 3D object dialog shows itself on a
// click when "SHOW 3DOBJECT DLG" is on, the 3D template bar when "SHOW
// 3DTEMPLATE DLG" is. The 2D object dialog and the animation dialog have no
// window here: they answer as absent (never shown), as a view without them
// expects.
//
// The main frame's "template properties" state: on while the operator keeps
// the 2D template bar shown, off when the bar is hidden or closed.
//
// User-interface thread only.

#include "views/ports/PropertyBar.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

namespace orvia::ui {

class CTemplateBarDialog;
class C3DObjectDialog;
class C2DObjectDialog;
class C3DTemplateBarDialog;

class CPropertyBars : public QObject, public orvia::views::IPropertyBar
{
public:
    // `mainWindow` owns the bars' windows (may be null: free windows);
    // `interfaceHidden` says whether automation hides the interface.
    CPropertyBars(QWidget* mainWindow, std::function<bool()> interfaceHidden);
    ~CPropertyBars() override;

    void CreateBars(CMfcglView& view, CTimelineDoc* document) override;
    bool IsBarShown(const CMfcglView& view, orvia::views::EditingBar bar) const override;
    void HideBar(CMfcglView& view, orvia::views::EditingBar bar) override;
    void RefreshTemplateBar(CMfcglView& view) override;
    void LoadTemplateRecord(CMfcglView& view, const tagTemplate0& record, int32_t horizontal,
                            bool pageCentre) override;
    void ShowBar(CMfcglView& view, orvia::views::EditingBar bar) override;
    void SetTemplateBarTarget(CMfcglView& view, CNode& window) override;
    void Set3DTemplateBarTarget(CMfcglView& view, CNode& node, C3DTemplate* active) override;
    void SetDialogTarget(CMfcglView& view, orvia::views::EditingBar dialog, CPrimitive* primitive) override;
    bool ShowsOnClick(orvia::views::EditingBar dialog) const override;
    bool AreTemplatePropertiesShown() const override { return m_templatePropertiesShown; }
    void SetAnimationFrameRate(double rate) override;
    void ShowTemplatePage() override;
    void ClearTemplateBarLinks(CMfcglView& view, bool updates) override;
    void RefreshPages(CTimelineDoc* document, CSceneGraph* scene) override;
    bool GetFieldDefinition(CMfcglView& view, tagTemplate0* field) override;
    void DetachView(const CMfcglView& view) override;

    // The view's 2D template bar (null before CreateBars and after DetachView).
    CTemplateBarDialog* TemplateBar(const CMfcglView& view) const;
    // The view's 3D object dialog (the same lifetime).
    C3DObjectDialog* ObjectDialog(const CMfcglView& view) const;
    C2DObjectDialog* Object2DDialog(const CMfcglView& view) const;
    // The view's 3D template bar (the same lifetime).
    C3DTemplateBarDialog* Template3DBar(const CMfcglView& view) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Guarded: the main window may go first and take the bars with it.
    QPointer<QWidget> m_mainWindow;
    std::function<bool()> m_interfaceHidden;
    struct ViewBars
    {
        QPointer<CTemplateBarDialog> templateBar;
        QPointer<C3DObjectDialog> objectDialog;
        QPointer<C3DTemplateBarDialog> template3DBar;
        QPointer<C2DObjectDialog> object2DDialog;
    };
    // The bar's window when it has one here.
    QWidget* Window(const CMfcglView& view, orvia::views::EditingBar bar) const;

    std::map<const CMfcglView*, ViewBars> m_bars;
    bool m_templatePropertiesShown = false;
    bool m_loadingShownBar = false;   // ShowBar is reading the caret's field
};

} // namespace orvia::ui
