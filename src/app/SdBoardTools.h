#pragma once

// CSdBoardTools: the older SD boards' tools as the application wires them
// at hardware set-up: the board tools panel (a hidden dialog of the main
// window, or parentless when there is none) as the main frame's control
// panel and the owner of the "Squeeze Quick Keys" window, the canvas view's
// "Squeezeback Panel" command, the reader of squeeze message files (kind
// 0x43000000), the record dialog's squeezeback target (11), the open of a
// "squeezeback.ini" file and the squeezeback GPIs. The quick tool is shown
// once per SD-board output the board search found.

#include "document/ports/RecordTargets.h"

#include <QString>

#include <memory>

class QWidget;

namespace orvia {

class CFrameBufferMgr;
class CMessageKindReaders;

namespace ui {
class CBlixPanel;
class CMultiFxDlg;
class CSqueezebackFamily;
}

class CSdBoardTools : public IRecordTargets
{
public:
    static constexpr int32_t kRecordSqueezeback = 11;

    CSdBoardTools();
    ~CSdBoardTools() override;

    void Start(QWidget* mainWindow, CMessageKindReaders* kinds, CFrameBufferMgr* manager);
    // Before the main window goes: the services withdrawn, the panel gone.
    void Stop();
    ui::CBlixPanel* Panel() const { return m_panel.get(); }

    // The squeezeback GPI: the quick tool plays the slots bound to it.
    static void OnGpi(int32_t number);
    // A "squeezeback.ini" opened by name: the quick tool rereads it; false
    // without a quick tool.
    static bool OpenSettingsFile(const QString& path);

    // ---- IRecordTargets: kind 11 here, the others where they were ----
    bool CanRecord(int32_t kind) const override;
    bool Record(int32_t kind, const QString& path) override;
    QString TargetName(int32_t kind) const override;

private:
    std::unique_ptr<ui::CBlixPanel> m_panel;
    std::unique_ptr<ui::CSqueezebackFamily> m_family;
    std::unique_ptr<ui::CMultiFxDlg> m_multiFx;
    IRecordTargets* m_otherTargets = nullptr;
};

} // namespace orvia
