#pragma once

// C3DObjectDialog: the "3D Object Properties" tool window the canvas view
// shows while a 3D model object is selected: the node's name, the model's
// triangle count, its size on disk and its file, the embedding, update and
// replacement options. A typed file replaces the model through the view
// when the edit is left (Tab, Enter); Escape and closing leave it unapplied.
//
// Placement and showing follow the 2D template bar: shown without taking the
// focus, never while automation hides the interface, docked above the main
// window's status bar. User-interface thread only.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CMfcglView;
class CPrimitive;
class C3DObjectPrimitive;

namespace orvia::ui {

class C3DObjectDialog : public QDialog
{
public:
    static constexpr const char* kTitle = "3D Object Properties";

    // "Size on Disk: %2.2f %s": bytes over 1,000,000 in MB, over 1,000 in
    // KB, else in Bytes, rounded to four decimals before the scaling.
    static QString SizeOnDiskText(uint64_t bytes);

    explicit C3DObjectDialog(QWidget* parent = nullptr);
    ~C3DObjectDialog() override;

    void SetView(CMfcglView* view) { m_view = view; }
    // The object shown (null: none), then Refresh.
    void SetObject(CPrimitive* object);
    CPrimitive* Object() const { return m_object; }
    void SetOnClosed(std::function<void()> closed) { m_onClosed = std::move(closed); }
    // The controls read the object again.
    void Refresh();

    void ShowBar(bool interfaceHidden);
    void HideBar();
    void DockAboveStatusBar();

    // The typed file (when applying is allowed and it changed): an existing
    // file replaces the model through the view; otherwise the edit shows
    // the model's file again and "%s not found." names the typed path.
    void ApplyFileName();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    struct Controls;

    void BuildControls();
    void ConnectControls();
    C3DObjectPrimitive* Model() const;
    void ApplyName();
    void ClickUpdate(bool external, bool on);
    void NotifyDocument(uint32_t hint);

    std::unique_ptr<Controls> m_controls;
    CMfcglView* m_view = nullptr;
    CPrimitive* m_object = nullptr;
    std::function<void()> m_onClosed;
    bool m_mayApplyFile = true;
    bool m_refreshing = false;
    bool m_placed = false;
};

} // namespace orvia::ui
