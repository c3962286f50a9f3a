#pragma once

// CFontStylePage: the "2D Font" page of the properties window. It edits the
// font half of the current text style the style document holds: the face,
// its style (weight, italic, underline), size, aspect, kerning, space
// width, leading, horizontal and vertical shear, rotation and the
// horizontal and vertical filter. Every change goes straight into the style
// document's current font and effects (bytes 8 and 16 the shears, 24 the
// rotation, 40 the aspect, 52 the filter word horizontal << 8 | vertical,
// 72 leading, 76 kerning, 80 space width) and the sample is drawn again;
// "&APPLY" marks the effects (byte 2004) and asks the owner to take the
// style to the canvas.
//
// The face preview button "&b" opens the TrueType preview
// (CTTFontPreviewDlg) on the face; OK there chooses its face for the page.
//
// A font of the legacy font table (a machine font) shows the one style
// "Varanox! Machine Font"; one the table does not hold is reported
// ("<face> not loaded!").
//
// Underline is refused on rotated text ("Underline cannot be applied to
// rotated text."); a face or style that is not installed stays named on the
// page and is reported on the main window's status pane ("Font <face> does
// not exist", "<style> style for font <face> does not exist").
//
// In plug-in mode (the editing-system mode) the face box lists the fonts of
// the keyboard's input language: the families of its ANSI character set,
// or, for the scripts without one, the one face of the script ("Latha" for
// Tamil). Arabic layouts then list no italic and no underline styles.
//
// The sample takes font styles dragged from the asset browser ("OrviaFont",
// only from this program's own browser windows): the style becomes the
// style document's current style and the page shows it.
//
// User-interface thread only.

#include "ui/PropertyPage.h"
#include "ui/properties/FontStylePageFonts.h"

#include "core/types/FontRecords.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CFontSample;

namespace orvia {
class MessagePayload;
class MessageReceiver;
}
namespace orvia::assetdb {
struct FontStyleRecord;
}
namespace orvia::views {
class CBrowserDropTarget;
}
class CStyleDoc;
class QComboBox;
class QPushButton;
class QSlider;

namespace orvia::ui {
class CCircularSlider;
class CSpinEdit;
} // namespace orvia::ui

class CFontStylePage : public QWidget, public orvia::ui::IPropertyPage
{
public:
    static constexpr int kDialogId = 1578;
    static constexpr const char* kUnderlineRefused = "Underline cannot be applied to rotated text.";
    static constexpr int32_t kMinimumSize = 8;
    static constexpr int32_t kMaximumSize = 1000;

    // The spin edits, by role.
    enum class Field : int
    {
        Size,
        Aspect,
        Kerning,
        SpaceWidth,
        Leading,
        HShear,
        VShear,
        Rotation,
        FilterH,
        FilterV,
        Count,
    };
    // The size slider's scroll codes.
    enum ScrollCode : int
    {
        kLineLeft = 0,
        kLineRight = 1,
        kPageLeft = 2,
        kPageRight = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kLeftmost = 6,
        kRightmost = 7,
        kEndScroll = 8,
    };

    explicit CFontStylePage(QWidget* parent = nullptr);
    ~CFontStylePage() override;

    // The style document edited (not owned; null for none).
    void SetStyleDocument(CStyleDoc* document) { m_style = document; }
    CStyleDoc* StyleDocument() const { return m_style; }
    // Where the fonts come from (the system's Fontconfig unless given); the
    // face box is filled again.
    void SetCatalogue(orvia::ui::CFontStyleCatalogue catalogue);
    // Plug-in mode (set from the editing-system mode at creation) and the
    // keyboard layout's language it lists by.
    void SetPluginMode(bool on) { m_pluginMode = on; }
    bool IsPluginMode() const { return m_pluginMode; }
    // Told after "&APPLY": the owner takes the style to the canvas.
    void SetOnApply(std::function<void()> apply) { m_onApply = std::move(apply); }

    // The style into the page; with force (or when the rotation refused an
    // underline) the controls show it.
    void Refresh(bool force);
    // Shows the current face (fromStyle: the style document's face first).
    void SelectCurrentFont(bool fromStyle);
    // A face chosen elsewhere: shown and written into the style.
    void SetFaceName(const QString& name);
    // The keyboard's input language changed (a Windows language identifier).
    void OnInputLanguageChanged(uint16_t languageId);
    // The size slider's scroll (code, thumb position).
    void OnSizeScroll(int code, int position);
    // The rotation dial's change event (its value).
    void OnDialChange(double value);
    void OnSetActive() override;

    int32_t Size() const { return m_size; }
    int32_t Rotation() const { return m_rotation; }
    const QString& FaceName() const { return m_faceName; }
    const QString& StyleName() const { return m_styleName; }
    const orvia::LogFontA& WorkingFont() const { return m_font; }
    // The last text the page put in the status pane.
    const QString& LastStatusText() const { return m_lastStatus; }
    bool IsModified() const { return m_modified; }

    QComboBox* FaceBox() const { return m_faceBox; }
    QComboBox* StyleBox() const { return m_styleBox; }
    QSlider* SizeSlider() const { return m_sizeSlider; }
    orvia::ui::CSpinEdit* Spin(Field field) const { return m_spins[static_cast<int>(field)]; }
    orvia::ui::CCircularSlider* Dial() const { return m_dial; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* PreviewButton() const { return m_preview; }
    // The codes the TrueType preview shows, first and last.
    int32_t PreviewFirstCode() const { return m_previewFirst; }
    int32_t PreviewLastCode() const { return m_previewLast; }
    CFontSample* Sample() const { return m_sample; }
    // The sample's drop target of browser font styles (FontStylePageDrops.cpp).
    orvia::views::CBrowserDropTarget* StyleDropTarget() const { return m_styleDrop.get(); }
    // A browser font style dropped on the sample: the style document takes
    // it, the page and the sample show it. False without a style document.
    bool TakeDroppedStyle(const orvia::assetdb::FontStyleRecord& style);

private:
    void RegisterStyleDrop();
    intptr_t OnStyleDropMessage(uint32_t message, std::unique_ptr<orvia::MessagePayload> payload);
    void BuildControls();
    void LoadControls();
    void ApplyToStyle();
    void BuildLogFont(bool measureSpace);
    void FillFaceBox(const QStringList& families);
    void FillStyleBox(const QString& face);
    void SelectStyle(int32_t weight, bool italic, bool underline);
    void DrawSample(bool force);
    void ShowStatus(const QString& text);
    void OnFaceChosen();
    void OnStyleChosen();
    void OnSpin(Field field, double value);
    void OnApplyClicked();
    // The face preview button: the TrueType preview, modal; OK brings its
    // face and range.
    void OnPreviewClicked();
    QString CurrentStyleName() const;
    bool IsArabicPluginLayout() const;

    CStyleDoc* m_style = nullptr;
    orvia::ui::CFontStyleCatalogue m_catalogue;
    orvia::LogFontA m_font{};
    int32_t m_rotation = 0;
    int32_t m_size = 10;
    QString m_faceName;
    QString m_styleName;
    double m_hShear = 0.0;
    double m_vShear = 0.0;
    double m_aspect = 1.0;
    int32_t m_kerning = 0;
    int32_t m_leading = 0;
    int32_t m_spaceWidth = 0;
    int32_t m_filterH = 0;
    int32_t m_filterV = 0;
    int32_t m_previewFirst = 32;
    int32_t m_previewLast = 255;
    bool m_pluginMode = false;
    uint16_t m_languageId = 0x09;
    bool m_modified = false;
    bool m_loading = false; // the controls are being loaded: their events are ours
    QString m_lastStatus;
    std::function<void()> m_onApply;

    QComboBox* m_faceBox = nullptr;
    QComboBox* m_styleBox = nullptr;
    QPushButton* m_preview = nullptr;
    QSlider* m_sizeSlider = nullptr;
    orvia::ui::CSpinEdit* m_spins[static_cast<int>(Field::Count)] = {};
    orvia::ui::CCircularSlider* m_dial = nullptr;
    QPushButton* m_apply = nullptr;
    CFontSample* m_sample = nullptr;
    // Last: the drop target sends to the receiver while the page lives.
    std::unique_ptr<orvia::MessageReceiver> m_dropReceiver;
    std::unique_ptr<orvia::views::CBrowserDropTarget> m_styleDrop;
};
