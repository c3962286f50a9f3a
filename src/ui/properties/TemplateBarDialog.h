#pragma once

// CTemplateBarDialog: the "2D Text Template" tool window, where the operator
// edits the definition of the template field under the caret of the text
// window edited in the canvas view: its number, priority, line count, name,
// default content, options, justification, database link and font.
//
// The bar never writes into the field: every change ends in Apply, which
// saves the controls into the bar's values (correcting out-of-range
// numbers) and sends UWM_SET_FIELD_TEXT to its canvas view; the view then
// pulls the definition through GetFieldSettings and applies it.
//
// A modeless tool window of the main window: shown without taking the
// focus, never while automation hides the interface, placed with its bottom
// edge on the top of the main window's status bar, keeping its placement
// while hidden. User-interface thread only.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/properties/TemplateBarValues.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class CMfcglView;
class CPrimitive;
class CLegacyRowBased;
class QKeyEvent;
class QMenu;
class QToolButton;
struct tagTemplate0;

namespace orvia::views {
class CBrowserDropTarget;
}

namespace orvia::ui {

class CTemplateBarFontDrop;

struct DbLinkValues;

class CTemplateBarDialog : public QDialog
{
public:
    static constexpr const char* kTitle = "2D Text Template";

    explicit CTemplateBarDialog(QWidget* parent = nullptr);
    ~CTemplateBarDialog() override;

    void SetView(CMfcglView* view) { m_view = view; }
    CMfcglView* View() const { return m_view; }
    // Called when the operator closes the window.
    void SetOnClosed(std::function<void()> closed) { m_onClosed = std::move(closed); }

    // Shows the field's settings: the record's values with the radio and
    // Page Center the view gives, its font and its default text.
    void LoadRecord(const tagTemplate0& record, int32_t horizontal, bool pageCentre);
    // Saves the controls and fills the engine's record with the field's
    // definition: font, values, name and (when one was chosen, which it
    // then no longer is) the default content. False when saving fails.
    bool GetFieldSettings(tagTemplate0* record);

    // Saves the controls and tells the view (refilling the controls when
    // saving fails).
    void Apply();
    // The controls into the values, corrected; false without controls.
    bool SaveValues();
    const CTemplateBarValues& Values() const { return m_values; }
    const QStringList& DefaultItems() const { return m_items; }

    // Shows the bar without activating it; nothing when `interfaceHidden`.
    void ShowBar(bool interfaceHidden);
    void HideBar();
    // Moves the bar, keeping its size and horizontal position, so that its
    // bottom edge lies on the top of the main window's status bar.
    void DockAboveStatusBar();

    // The buttons' operations.
    void ResetToDefault();
    void CopySettings();
    void PasteSettings();
    bool CanPaste() const { return m_copy != nullptr; }
    // The settings for the next field lose their update switches (VL and
    // Ext. Update, in the controls and in the copy buffer) when `updates`,
    // else their database link.
    void ClearLinks(bool updates);
    // "Set": the style document's font (the view's document's without
    // one), applied. A font style dropped on the sample and a quick font
    // are taken the same way.
    void SetFontFromDocument();
    // Each ends as "Set" does: once applied, the active text window's text
    // takes the field's font and colour, one text undo step.
    void TakeFont(const LOGFONTA& font, const EFFPAR& effects);
    views::CBrowserDropTarget* FontDropTarget() const;
    // "Pickup": the view fills the field's font and effects from the text
    // at its caret, and its document hears of the font (hint 9). False when
    // there is no view or no text is edited there (the font stays).
    bool PickupFont();
    // "Set &Bkg": the "Background" menu ("&Solid/Ramp Color", "&Graphic
    // File", "&Delete"), whose commands, and "Clear", go to the view as the
    // canvas's own background commands. Clear is enabled only while the
    // edited text window has a background.
    QMenu* BackgroundMenu();
    void RunBackgroundCommand(uint32_t command);
    bool CanClearBackground() const;
    // A picture file dropped on the background sample: the operator is
    // asked how it becomes the field's background (stretched to fit or
    // centred), and the view imports it so. Without the question it is
    // stretched to fit.
    void DropBackgroundFile(const QString& file);
    // The view imports the file as the edited window's background, centred
    // for placement 1, stretched to fit otherwise; the samples are redrawn.
    bool PlaceBackground(const QString& file, int32_t placement);
    // The edited field's background object (its field's, else its window's); null for none.
    CPrimitive* FieldBackground() const;

    // A font key pressed in the bar (as the main window's shortcut table
    // binds it): the font browser's record of that key becomes the field's
    // font and effects, applied. False (nothing changed) for another press,
    // without a browser or without a record under the key's name.
    bool ApplyFontKeyPress(const QKeyEvent& event);

    const LOGFONTA& FieldFont() const { return m_font; }
    const EFFPAR& FieldEffects() const { return m_effects; }

    // The language button ("EN"): the edited field's input language
    // becomes the keyboard's current layout. The button shows the
    // upper-case ISO 639 name of the field's language, "..." without one.
    void SetFieldLanguage();
    void RefreshLanguageLabel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Enter applies and keeps the bar open.
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;
    // Font keys are the bar's before its controls see them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* BuildLanguageButton();
    // The field of the edited text window the bar shows; null for none.
    CLegacyRowBased* EditedField() const;
    // The end of a font change: the active text window's text is reset to
    // the field's font and colour and the view records it as a text undo.
    void ResetWindowTextToFieldFont();
    struct Controls;
    struct CopyBuffer;

    void BuildControls();
    void ConnectControls();
    void FillControls();
    void ShowSpacing();
    void AddDefaultItem();
    // The list's entries (after a multi-line paste or a dropped file) become the items.
    void TakeDefaultItemsFromList();
    void DeleteDefaultItem();
    void ChooseDefaultContent(int index);
    void ClickDbLink(bool on);
    // "DB Link": the database link dialog in apply mode on the field's
    // link; every Apply and OK takes the link into the field, applied.
    void RunDbLinkDialog();
    void TakeDbLink(const DbLinkValues& link);
    DbLinkValues CurrentDbLink() const;

    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<CopyBuffer> m_copy;
    std::unique_ptr<CTemplateBarFontDrop> m_fontDrop;
    CMfcglView* m_view = nullptr;
    std::function<void()> m_onClosed;
    CTemplateBarValues m_values;
    QStringList m_items;
    QString m_defaultContent;
    bool m_defaultChosen = false;
    LOGFONTA m_font;
    EFFPAR m_effects;
    bool m_filling = false;
    bool m_placed = false;
    QMenu* m_backgroundMenu = nullptr; // a child of the bar, made on first use
    QToolButton* m_language = nullptr;
};

} // namespace orvia::ui
