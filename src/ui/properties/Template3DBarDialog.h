#pragma once

// C3DTemplateBarDialog: the "3D Template Properties" tool window, where the
// operator edits the 3D template selected in the canvas view: its number and
// node name, row limit, animation (static, crawl, roll, type-on) and its
// options, bounds and size to fit (with "Link Size To Fit"), the text
// options, the update switches, rendering quality and the default font.
//
// Unlike the 2D template bar, every change goes straight into the template
// and the view is repainted. Copy keeps the template's settings; Paste gives
// them to every other 3D template among the scene's top-level timeline
// nodes and then to the template shown.
//
// Placement and showing follow the 2D template bar: shown without taking the
// focus, never while automation hides the interface, docked above the main
// window's status bar, keeping its placement while hidden. User-interface
// thread only.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/ports/DbLinkDialog.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class C3DTemplate;
class CMfcglView;
class QAction;
class QMenu;
class QToolButton;
class CNode;
class CSceneGraph;

namespace orvia::views {
class CBrowserDropTarget;
}

namespace orvia::ui {

class CAddRemoveNodesDlg;
class CTemplateBarFontDrop;

class C3DTemplateBarDialog : public QDialog
{
public:
    static constexpr const char* kTitle = "3D Template Properties";
    // The "Quality:" choices and the sample codes they give.
    enum QualityChoice : int { kQuality1x = 0, kQuality4x = 1, kQuality8x = 2 };
    static constexpr int32_t kFourSampleCode = 256;
    static constexpr int32_t kEightSampleCode = 512;
    // The node name's longest edit (wide characters).
    static constexpr int kNameLength = 127;

    // What a "Quality:" choice asks of the template: quality on or off and
    // the sample code.
    struct QualityRequest
    {
        bool on = false;
        int32_t sampleCode = 0;
    };
    static QualityRequest QualityOf(int choice);

    explicit C3DTemplateBarDialog(QWidget* parent = nullptr);
    ~C3DTemplateBarDialog() override;

    void SetView(CMfcglView* view) { m_view = view; }
    CMfcglView* View() const { return m_view; }
    // Called when the operator closes the window (OK, Cancel, the frame).
    void SetOnClosed(std::function<void()> closed) { m_onClosed = std::move(closed); }
    // The template shown (null: none), then LoadFromTemplate.
    void SetTemplate(C3DTemplate* textTemplate);
    C3DTemplate* Template() const { return m_template; }

    // Every control from the template.
    void LoadFromTemplate();
    // Width and Height from the template's bounds, enabled only with Justify.
    void RefreshBounds();
    // The update switches and "Show in Alt+T" into the template.
    void StoreToTemplate();
    // The next 3D template of the scene in node order (wrapping to the
    // first) becomes the one shown; false when the scene has no other.
    bool StepToNextTemplate();
    // "Prev/Next": the view steps to the previous or next template field of
    // the canvas (a 3D template then shows here); without a view the next
    // 3D template. False when nothing was stepped to.
    bool StepField(bool backwards);

    void ShowBar(bool interfaceHidden);
    void HideBar();
    void DockAboveStatusBar();

    // The buttons' operations.
    bool CopySettings();
    bool PasteSettings();
    bool CanPaste() const { return m_copy != nullptr; }
    // "Set": the style document's font (the canvas document's current font
    // without one) becomes the template's default font and the format of
    // all its text, which the view then gives the template again. A font
    // style dropped on the sample is taken the same way.
    void SetFontFromDocument();
    void TakeFont(const LOGFONTA& font, const EFFPAR& effects);
    views::CBrowserDropTarget* FontDropTarget() const;
    // "Pickup": the view fills the bar's font and effects from the text at
    // its caret, and its document hears of the font (hint 9). False when
    // there is no view or no text is edited there.
    bool PickupFont();
    const LOGFONTA& FieldFont() const { return m_font; }
    const EFFPAR& FieldEffects() const { return m_effects; }
    // "Link Size To Fit >>": the node lists of the scene's 3D templates; on
    // OK the linked ones take the set of their names, the others none.
    // `run` runs the prepared dialog (modal by default) and says whether OK
    // ended it.
    void LinkSizeToFit(const std::function<bool(CAddRemoveNodesDlg&)>& run = {});
    // The database link ("DB Link": Enable, Setup): the link the bar keeps
    // for the template, stored with StoreToTemplate. Enable switches it on
    // or off; switched on while it names no source, table and field, or
    // with Setup, the database link dialog edits it. While the dialog runs
    // every store (Apply, OK) goes into the template at once, and its
    // stepper moves the bar to the next 3D template of the scene.
    const DbLinkValues& DbLink() const { return m_link; }
    void ClickDbLink(bool on);
    void RunDbLinkDialog();
    // The language button: the menu of the installed keyboard layouts
    // ("%.2s %s (%s)"; the template's layout, else the keyboard's, checked)
    // opens at the button; the chosen layout is activated and stored with
    // the template as its input language. `run` runs the prepared menu (at
    // the button by default) and gives the chosen action, null for none.
    void ShowLanguageMenu(const std::function<QAction*(QMenu&)>& run = {});
    void ChooseLanguage(uint32_t layout);
    // The button shows the first two letters of the abbreviated language
    // name of the template's layout, "..." when the template has none.
    void RefreshLanguageLabel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    struct Controls;
    struct CopiedSettings;

    void BuildControls();
    void BuildAnimationControls();
    void BuildOptionControls();
    void ConnectControls();
    void ConnectAnimation();
    void ConnectOptions();
    void ShowDirection();
    void EnableOptionControls();
    void Repaint();
    void NotifyDocument(uint32_t hint, void* subject);
    // The canvas document's style view hears that the template's text
    // options changed (Numeric, All Caps).
    void NotifyStyleDocument();
    CSceneGraph* Scene() const;
    // A change into the template (when there is one and the bar is not
    // loading), then the view repainted when `repaint`.
    void Change(const std::function<void(C3DTemplate&)>& change, bool repaint = true);
    void BuildDbLinkControls();
    QToolButton* BuildLanguageButton();
    void TakeDbLink(const DbLinkValues& link);

    std::unique_ptr<Controls> m_controls;
    CMfcglView* m_view = nullptr;
    C3DTemplate* m_template = nullptr;
    std::function<void()> m_onClosed;
    LOGFONTA m_font;
    EFFPAR m_effects;
    std::unique_ptr<CopiedSettings> m_copy;
    std::unique_ptr<CTemplateBarFontDrop> m_fontDrop;
    DbLinkValues m_link;
    QToolButton* m_language = nullptr;
    bool m_loading = false;
    bool m_placed = false;
};

} // namespace orvia::ui
