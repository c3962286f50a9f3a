#pragma once

// CEffectsPropPage: the "Effects" page of the properties window. For the
// selected object it lists, on the left, the effects the object can take
// (the catalogue's entries for its type, sorted by name) and, on the right,
// the effects applied to it: its object effects in list order, then its
// image effect when it has one. It adds and removes effects, moves the
// selected one up or down the list, hosts the settings dialog of the
// selected effect below the "<" button, and steps the canvas to the
// previous or next key frame of that effect.
//
// Every change tells the canvas document (attribute change, argument 25,
// the object's node); list edits run under the scene's lock, so a playing
// output never draws a half-changed list. The page makes the canvas view's
// render context current before an effect creates GL resources and releases
// it again when it made it current.
//
// The page follows the document's selected node: it hears the document's
// notices as one of its views and reads the selection again when it becomes
// the active page. User-interface thread only.

#include "document/ports/DocumentView.h"
#include "ui/PropertyPage.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class CMfcglView;
class CPrimitive;
class CTimelineDoc;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace orvia {
class CImageEffect;
class IObjectEffect;
}

class CEffectsPropPage : public QWidget, public orvia::ui::IPropertyPage, public orvia::IDocumentView
{
public:
    static const char* const kStopAnimation;       // "Please stop the animation"
    static const char* const kOnlyOneInstance;     // "Only one instance of this effect may be applied."
    static const char* const kNotCompatible;       // "This effect is not compatible with %s"
    static const char* const kTextWindowOnly;      // "This effect may only be applied to a 2D text window."
    static const char* const kNoTriangleStrips;    // "The %s effect cannot be used on meshes \noptimized ..."
    // The hosted dialog's left edge lies this many pixels left of the "<" button.
    static constexpr int kDialogLeftOfPrevButton = 55;

    explicit CEffectsPropPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CEffectsPropPage() override;

    // The object whose effects the page shows (null for none); the page refreshes.
    void SetSelectedObject(CPrimitive* object);
    CPrimitive* GetSelectedObject() const { return m_object; }

    // ---- the operator's actions (the buttons, lists and up-down call these) ----
    void OnAdd();
    void OnRemove();
    // The up-down control moved by `delta` (1 up, -1 down).
    void OnDeltaPosOrder(int delta);
    void OnPrevKey();
    void OnNextKey();
    void OnSelChangeActive();
    void OnSelChangeAvailable();
    // Applies the selected image effect again (as adding it anew).
    void OnConfigure();
    // "Text Effects...": opens the advanced text effects of a text window.
    void OnTextEffects();
    // "Static Settings...", shown while a Static image effect is selected
    // (it has no hosted dialog): "Static Effect Configuration" modally on
    // the effect, refused while the scene plays.
    void OnStaticSettings();

    // Adds a 3D edge border to every eligible top-level object of the selected
    // object's scene; `skipBordered` passes over 3D templates that have one.
    void Add3DEdgeBorder(bool skipBordered);

    // Refills the lists and shows the selected effect's dialog.
    void Refresh();
    // Shows the hosted dialog of the selection; `force` re-initialises the
    // image-effect dialog even when it shows the same effect.
    void ShowEffectDialog(bool force);

    // ---- IPropertyPage ----
    void OnSetActive() override;
    // ---- IDocumentView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;

    // ---- controls ----
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ActiveList() const { return m_active; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QWidget* OrderControl() const { return m_order; }
    QToolButton* OrderUpButton() const { return m_orderUp; }
    QToolButton* OrderDownButton() const { return m_orderDown; }
    QPushButton* PrevKeyButton() const { return m_prev; }
    QPushButton* NextKeyButton() const { return m_next; }
    QLabel* PrevKeyLabel() const { return m_prevLabel; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QPushButton* TextEffectsButton() const { return m_textEffects; }
    QPushButton* StaticSettingsButton() const { return m_staticSettings; }
    CAdvncdTextFXDlg* TextEffectsDialog() const { return m_textEffectsDialog; }
    // The hosted settings dialogs (null when none is open).
    QWidget* ObjectEffectDialog() const { return m_objectDialog; }
    QWidget* ImageEffectDialog() const { return m_imageDialog; }
    int32_t GetActivePosition() const { return m_activePosition; }
    orvia::IObjectEffect* GetSelectedEffect() const { return m_selectedEffect; }

private:
    void Build();
    void Connect();
    void FillAvailable();
    void FillActive();
    static void RestoreSelection(QListWidget& list, int32_t& position);
    void CloseObjectDialog();
    void CloseImageDialog();
    void ShowObjectDialog();
    void ShowImageDialog(bool force);
    void PlaceDialog(QWidget& dialog);
    void ShowKeyButtons(bool show);
    // The frame rate the effect dialogs show lengths in.
    float FrameRate() const;

    // Add helpers
    bool RefusedByShaderProgram(int32_t entry) const;
    bool RefusedByTriangleStrips(int32_t entry) const;
    void AddImageEffect(int32_t entry);
    void AddObjectEffect(int32_t kind);
    void AddParticlePresets(int32_t entry);
    void AddEdgeBorder();
    // Inserts the made effect after the active position; false when it failed to initialise.
    bool InsertEffect(CPrimitive& target, orvia::IObjectEffect* made, bool initialize);
    void RemoveEdgeBorderElsewhere(int32_t position);
    void AnnounceAttributes(const orvia::IObjectEffect& effect, uint32_t code);
    void NotifyChanged();
    void Redraw();
    bool SceneIsRunning() const;
    orvia::CImageEffect* ObjectImageEffect() const;
    // A text window takes image effects through its effect image, which the
    // canvas view makes and places over it.
    static bool IsEffectImageWindow(const CPrimitive* object);
    CMfcglView* CanvasView() const;
    void StepToKey(bool next);
    void Tell(const QString& text, uint32_t icon) const;

    CTimelineDoc* m_document; // not owned
    CPrimitive* m_object = nullptr; // not owned
    QPointer<QWidget> m_objectDialog;
    QPointer<QWidget> m_imageDialog;
    int32_t m_objectDialogKind = 0;
    orvia::IObjectEffect* m_selectedEffect = nullptr; // not owned
    orvia::CImageEffect* m_selectedImage = nullptr;   // not owned
    orvia::CImageEffect* m_shownImage = nullptr;      // the image-effect dialog's effect
    int32_t m_activePosition = -1;
    int32_t m_availablePosition = -1;
    bool m_refreshing = false;

    QListWidget* m_available = nullptr;
    QListWidget* m_active = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QWidget* m_order = nullptr;
    QToolButton* m_orderUp = nullptr;
    QToolButton* m_orderDown = nullptr;
    QPushButton* m_prev = nullptr;
    QLabel* m_prevLabel = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_nextLabel = nullptr;
    QWidget* m_group = nullptr;
    QPushButton* m_configure = nullptr;
    QPushButton* m_textEffects = nullptr;
    QPushButton* m_staticSettings = nullptr;
    QPointer<CAdvncdTextFXDlg> m_textEffectsDialog;
};
