#pragma once

// CTTFontPreviewDlg: "Truetype Font Preview", the character map the "2D
// Font" page's face preview button opens. It lists the scalable faces
// ("&Font"), shows the characters of the chosen one from "&Min Char ID" to
// "Ma&x Char ID" (0 to 60000) in its grid (CTTFontPreviewWnd) and:
// - "&Add" (or a double click on a cell) gives the page the face and types
//   the picked character into the text being edited on the canvas;
// - "A&pply" takes the face to the canvas document's text (hint 9, kind
//   1), with the space width the document stored renewed (hint 0x4000C);
// - OK hands the face and the range back to the page.
//
// A minimum at or above the maximum moves the other end to keep 223 codes
// between them, unless the operator is on that other field. The dialog
// stands at the top right of the main window.
//
// User-interface thread only.

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class CFontStylePage;
class QCheckBox;
class QLabel;
class QListWidget;
class QScrollBar;

namespace orvia::ui {

class CSpinEdit;
class CTTFontPreviewWnd;

class CTTFontPreviewDlg : public QDialog
{
public:
    static constexpr int kDialogId = 430;
    static constexpr int32_t kMinimumCode = 0;
    static constexpr int32_t kMaximumCode = 60000;
    static constexpr int32_t kRangeSpan = 223;

    // `owner` (may be null) is the page the face goes back to; `faces`
    // lists the faces (the system's scalable faces when empty).
    CTTFontPreviewDlg(CFontStylePage* owner, const QString& face, int32_t firstCode, int32_t lastCode,
                      QWidget* parent = nullptr, const QStringList& faces = QStringList());
    ~CTTFontPreviewDlg() override;

    // The choice (the page reads it after OK).
    const QString& FaceName() const { return m_faceName; }
    int32_t FirstCode() const { return m_firstCode; }
    int32_t LastCode() const { return m_lastCode; }
    bool IsUnicode() const { return m_unicode; }

    void OnMinCharChanged(double value);
    void OnMaxCharChanged(double value);
    // "&Add": the picked character into the canvas view's text.
    void InsertChar();
    // "A&pply": the face onto the canvas document's text.
    void ApplyFont();
    // The code of the character the caret of the canvas view's active text
    // window is on; 0 without one.
    static int32_t CanvasCaretCode();
    // The grid's pick, shown in the "Keyboard Code:" label.
    void ShowKeyboardCode(const QString& text);
    QString KeyboardCode() const;

    CTTFontPreviewWnd* Grid() const { return m_grid; }
    QListWidget* FontList() const { return m_fontList; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    CSpinEdit* MinSpin() const { return m_minSpin; }
    CSpinEdit* MaxSpin() const { return m_maxSpin; }
    QCheckBox* UnicodeBox() const { return m_unicodeBox; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillFontList(const QStringList& faces);
    void OnFontChosen();
    // Whether the spin edit or one of its children holds the focus.
    static bool HoldsFocus(const QWidget* spin);

    QPointer<CFontStylePage> m_owner;
    QString m_faceName;
    QByteArray m_faceBytes; // the face a font hint points to
    bool m_unicode = true;
    int32_t m_firstCode;
    int32_t m_lastCode;
    bool m_placed = false;

    QListWidget* m_fontList = nullptr;
    CTTFontPreviewWnd* m_grid = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    CSpinEdit* m_minSpin = nullptr;
    CSpinEdit* m_maxSpin = nullptr;
    QCheckBox* m_unicodeBox = nullptr;
    QLabel* m_keyboardCode = nullptr;
};

} // namespace orvia::ui
