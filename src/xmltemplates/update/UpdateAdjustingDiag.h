#pragma once

// CUpdateAdjustingDiag: the common base of the template update pages
// ("Text", "Images", "Media", "3D Objects"). It shows a list of updatable
// values six rows at a time (a name, a number and a one-line wide rich-edit
// box each, and on the file pages a "..." button), pages through longer
// lists with the scroll bar and the keyboard (UpdateAdjustingDiagKeys.cpp),
// lays its rows out with one row font whose height the operator sets
// (UpdateAdjustingDiagLayout.cpp) and hands the edited values to the scene.
//
// Subclasses collect the rows (CollectEntries), show and store a value
// (ShowValue, StoreValue), browse (Browse) and apply (ApplyUpdates). The
// value, name, number and entry lists are parallel: element n of each is
// entry n. Values are kept with carriage returns as code 4, the boxes'
// line break; the text page turns them back when it writes the scene.

#include "objects2d/data/UpdateNodeList.h"
#include "xmltemplates/update/TabDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class C3DTemplate;
class CSceneGraph;
class CTimelineDoc;
class CMfcglView;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace orvia::ui {
class CWideRichEdit;
}

namespace orvia::xmltemplates {

class CUpdatePaging;

class CUpdateAdjustingDiag : public CTabDialog
{
public:
    static constexpr int kTemplateId = 331;
    static constexpr int kRows = 6;
    // The row font's height range and its defaults (English input, other).
    static constexpr int kMinFontHeight = 12;
    static constexpr int kMaxFontHeight = 36;
    static constexpr int kEnglishFontHeight = 12;
    static constexpr int kOtherFontHeight = 36;
    // The settings section of the window; a page's is "<section>\<name>".
    static constexpr const char* kSettingsSection = "Template Update";

    CUpdateAdjustingDiag(const QString& name, CTimelineDoc* document);
    ~CUpdateAdjustingDiag() override;

    // ---- what a page does ----
    virtual void ShowLastPage();
    virtual void ShowFirstPage();
    // Hands the edited values to the scene; the base tells the document's
    // views that the scene changed.
    virtual void ApplyUpdates();
    // Collects the rows; the base shows what was collected.
    virtual void CollectEntries();
    virtual void Browse(int row);
    virtual void ShowValue(int row, int index, const QString& value, bool edited);
    virtual void StoreValue(int row, int index, const QString& value);
    virtual void OnRowFocus(int row) { (void)row; }

    // ---- paging ----
    void LineDown();
    void LineUp();
    void PageDown(int position);
    void PageUp(int position);
    int RowToIndex(int row1) const;
    // The list index of the sixth row's entry (-1 for an empty page).
    int GetLast() const;
    int GetCount() const;

    // ---- the keys' and buttons' steps ----
    // Enter: the window applies every page and closes; when the apply
    // throws, the prompt service says why and the window stays open.
    void OnOK();
    // Escape: the window closes without applying.
    void OnCancel();
    void OnBrowse(int row);
    // Focuses row `row` (0..5) with its whole text selected.
    void FocusRow(int row);
    bool IsBusy() const { return m_nBusy > 0; }
    bool IsDirty() const { return m_bDirty; }
    const QString& GetName() const { return m_strName; }
    // The page's settings and layout record: "Template Update\<page>".
    QString SettingsSection() const;
    int GetTranslateMode() const { return m_nTranslateMode; }

    // The window's Apply (every page) and close, which Enter and Escape
    // reach; without them a page applies itself.
    void SetWindowSteps(std::function<void()> applyAll, std::function<void()> close);

    // ---- the controls (for the window and its checks) ----
    orvia::ui::CWideRichEdit* ValueBox(int row) const;
    QLabel* NameLabel(int row) const;
    QLabel* NumberLabel(int row) const;
    QPushButton* BrowseButton(int row) const;
    QScrollBar* ScrollBar() const;
    const QStringList& EditedValues() const { return m_editedValues; }
    const QStringList& CollectedValues() const { return m_collectedValues; }
    const CUpdateNodeList& Entries() const { return m_entries; }

    // The row font's height for a stored "Font Height": the stored one when
    // it lies in 12..36, else the default for the input language.
    static int ChooseFontHeight(int stored, bool englishInput);

protected:
    void OnInitDialog() override;
    void OnTabSize(int cx, int cy) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Empties the value and label lists and the entries.
    void ClearEntries();
    // Shows the collected entries from the first page.
    void ShowEntries();
    void AppendEntry(const QString& value, const QString& name, const QString& number, UpdateEntry* entry);
    // The scene the window updates: the current output's canvas item, else
    // the document's current scene.
    CSceneGraph* GetUpdateScene() const;
    CTimelineDoc* Document() const { return m_document; }
    CMfcglView* CanvasView() const;
    // Fills every row from the paging (edited values or collected ones).
    void ShowRows(bool edited);
    void FillRow(int row, int index, bool edited);
    void EnableRow(int row, bool enable);
    void OnEditChange(int row);
    // The box's text set without counting as an edit.
    void SetBoxText(int row, const QString& text);
    // Runs `fill` on the row's box without counting what it writes as an
    // edit (the box's change notice is ignored meanwhile).
    void FillBox(int row, const std::function<void(orvia::ui::CWideRichEdit&)>& fill);
    // The row font at the spin's height on the whole text of the row's box
    // (its face and height; bold, colours and the rest stay the text's),
    // the box sized to its line height.
    void ApplyRowFontToBox(int row);
    // The 3D text template of an entry, or null.
    static C3DTemplate* TemplateOfEntry(const UpdateEntry* entry);

    // Runs `step` with the page busy; false when it threw (what it threw
    // is logged on "Main").
    bool RunBusy(const char* what, const std::function<void()>& step);

    QStringList m_editedValues;
    QStringList m_collectedValues;
    QStringList m_names;
    QStringList m_numbers;
    CUpdateNodeList m_entries;
    int m_nCollected = 0;
    bool m_bHasBrowse = false;
    int m_nBusy = 0;

private:
    struct Controls;
    friend struct UpdateAdjustingDiagKeys;

    // UpdateAdjustingDiagKeys.cpp
    bool OnBoxKey(int row, QKeyEvent& key);
    bool OnApplyMnemonic(QKeyEvent& key);
    void InsertCharacter(int row, QChar character);
    void PropagateTranslateMode();
    // UpdateAdjustingDiagLayout.cpp
    void MeasureLayout();
    void LayoutRows(int cx, int cy);
    void ApplyRowFont(bool first);
    void OnFontHeightChanged();
    void StoreSettings();

    void OnScrollAction(int action);
    void AfterStep();
    int RowOf(const QObject* box) const;

    QString m_strName;
    CTimelineDoc* m_document;
    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<CUpdatePaging> m_paging;
    std::function<void()> m_applyAll;
    std::function<void()> m_close;
    bool m_bDirty = false;
    bool m_filling = false;
    int m_nTranslateMode = 0;
    int m_nShownCount = -1;
};

} // namespace orvia::xmltemplates
