#pragma once

// C2DObjectDialog: the modeless "2D Object Template" window of a canvas view.
// It shows the selected 2D image object's options and applies each edit at
// once: its name, its image file (a typed name must exist; "..." browses),
// "&Ext. Update" and "&VL Update" (the remote-control and external update
// flags: checking Ext. Update checks VL Update, unchecking VL Update unchecks
// Ext. Update), "Embed on Save", "Show In Alt+T", "Maintain Size" and the
// database link ("&DB Link", through IDbLinkDialog; disabled without one)
// and the image's metadata rules ("&Metadata").
// It also shows the image's size, the object's actual and scaled size and
// its pixel aspect, and "FILE WAS NOT FOUND" when the image file is gone.
// The image's depth shows beside its size.
//
// Every edit is announced to the canvas views (change code 1 and the
// object's node) and, while a macro is recorded, written to it as the
// automation statement that makes the same change; the node's name and the
// link's texts go in as VBScript string literals.
//
// Enter commits the file name when its box has the focus and otherwise does
// nothing; Escape or the close box hides the window and clears the setting
// "SHOW 2DOBJECT DLG". The property bars make one per canvas view
// (IPropertyBar, EditingBar::Object2DDialog). User-interface thread only.

#include <QDialog>
#include <QPointer>

#include <cstdint>

class C2DObjectPrimitive;
class CAnimationState;
class CMfcglView;
class CNode;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvia::ui {

class C2DObjectDialog : public QDialog
{
public:
    static constexpr int kNameLimit = 128;

    explicit C2DObjectDialog(QWidget* parent = nullptr);

    // The view whose document the edits go to.
    void SetView(CMfcglView* view) { m_view = view; }
    // The object edited from now on (null: none) and read again.
    void SetObject(C2DObjectPrimitive* object);
    C2DObjectPrimitive* Object() const { return m_object; }

    void LoadFromObject();
    // The first show places the window above the main window's status bar;
    // later shows keep where the operator moved it.
    void ShowDialog(bool interfaceHidden);
    void HideDialog();
    // Moved, keeping its size and left edge, so that its bottom edge lies
    // on the main window's status bar (also when the main window restores
    // its tool windows' places).
    void DockAboveStatusBar();
    // The image file as if dropped on the canvas; true.
    bool ApplyFileName(const QString& path);

    // ---- the edits (the controls' handlers) ----
    void OnExternalUpdateClicked();
    void OnRemoteUpdateClicked();
    void OnEmbedClicked();
    void OnShowInAltTClicked();
    void OnMaintainSizeClicked();
    void OnNameChanged();
    void OnFileNameCommitted();
    void OnDbLink();
    void OnRefresh();
    // "&Metadata": the metadata library's rules for the object's image.
    void OnMetadata();

    QCheckBox* ExternalUpdateBox() const { return m_externalUpdate; }
    QCheckBox* RemoteUpdateBox() const { return m_remoteUpdate; }
    QCheckBox* EmbedBox() const { return m_embed; }
    QCheckBox* CompressBox() const { return m_compress; }
    QCheckBox* ShowInAltTBox() const { return m_showInAltT; }
    QCheckBox* MaintainSizeBox() const { return m_maintainSize; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* DbLinkButton() const { return m_dbLink; }
    QLabel* FileMissingLabel() const { return m_fileMissing; }
    // The scaled size: the actual size times the node's X and Y scale at
    // the canvas's current frame (the actual size without a state there).
    QString ScaledText() const;
    // The image's depth: "24-bits" or "32-bits".
    QString BitmapDepthText() const;
    QString PixelAspectText() const;

    // Enter: the file name when its box has the focus; the window stays.
    void accept() override;
    // Escape and the close box: hidden, and not shown again at the next start.
    void reject() override;

private:
    void BuildControls();
    CNode* Node() const;
    // The node's state at the canvas's current frame; null without one.
    CAnimationState* CurrentState() const;
    void Announce();
    // Records the statement `member = "true"|"false"` of the object's node.
    void RecordFlag(const char* member, bool on);
    void UpdateDbLinkButton();

    QPointer<CMfcglView> m_view;
    C2DObjectPrimitive* m_object = nullptr;
    bool m_loading = false;
    bool m_placed = false;

    QLabel* m_fileMissing = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_externalUpdate = nullptr;
    QCheckBox* m_remoteUpdate = nullptr;
    QCheckBox* m_embed = nullptr;
    QCheckBox* m_compress = nullptr;
    QCheckBox* m_showInAltT = nullptr;
    QCheckBox* m_maintainSize = nullptr;
    QPushButton* m_dbLink = nullptr;
    QLabel* m_bitmapSize = nullptr;
    QLabel* m_bitmapDepth = nullptr;
    QLabel* m_actualSize = nullptr;
    QLabel* m_scaledSize = nullptr;
    QLabel* m_pixelAspect = nullptr;
    QString m_scaledText;
    QString m_pixelAspectText = QStringLiteral("1.0");
};

} // namespace orvia::ui
