// The record dialog's plug-in slots: at most six recording plug-ins, each
// named on its row, a seventh refused; and the canvas document's record
// command handing the dialog the plug-ins' names and recording the chosen
// slot through its owner.

#include "EditorTestSupport.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/RecordTargets.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "ui/DocumentDialogs.h"
#include "ui/RecordDialog.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

QString RecordSlotRowText(const CRecordDialog& dialog, int32_t kind)
{
    for (int row = 0; row < dialog.TargetList()->count(); ++row) {
        const QListWidgetItem* item = dialog.TargetList()->item(row);
        if (item->data(Qt::UserRole).toInt() == kind)
            return item->text();
    }
    return {};
}

// Two recording plug-ins in slots 1 and 2.
class TwoRecordingPlugins : public orvia::IRecordTargets
{
public:
    bool CanRecord(int32_t kind) const override { return kind == 13 || kind == 14; }
    bool Record(int32_t kind, const QString& path) override
    {
        recorded.push_back({kind, path});
        return true;
    }
    QString TargetName(int32_t kind) const override
    {
        if (kind == 13)
            return QStringLiteral("Sports Stats");
        if (kind == 14)
            return QStringLiteral("Election Feed");
        return {};
    }
    std::vector<std::pair<int32_t, QString>> recorded;
};

TEST(RecordDialogPluginSlots, SixSlotsAreNamedAndASeventhIsRefused)
{
    orvia::test::WidgetApplication();
    orvia::RecordDialogSetup setup;
    setup.enabledTargets = 1u << 13 | 1u << 21;
    for (int slot = 1; slot <= 7; ++slot)
        setup.pluginNames.push_back(QStringLiteral("Plug-in %1").arg(slot));
    CRecordDialog dialog(setup);
    EXPECT_EQ(dialog.PluginSlotCount(), CRecordDialog::kPluginSlotCount) << "the seventh name is left out";
    EXPECT_FALSE(dialog.AddPluginSlot(QStringLiteral("Seventh")));
    EXPECT_EQ(RecordSlotRowText(dialog, 13), QStringLiteral("1 Plug-in 1"));
    EXPECT_EQ(RecordSlotRowText(dialog, 18), QStringLiteral("6 Plug-in 6"));
    EXPECT_TRUE(dialog.SelectTarget(13));
    EXPECT_FALSE(dialog.SelectTarget(14)) << "a slot whose plug-in cannot record stays disabled";

    CRecordDialog fewer(orvia::RecordDialogSetup{});
    EXPECT_FALSE(fewer.AddPluginSlot(QString()));
    EXPECT_TRUE(fewer.AddPluginSlot(QStringLiteral("Ticker")));
    EXPECT_EQ(RecordSlotRowText(fewer, 13), QStringLiteral("1 Ticker"));
    EXPECT_EQ(RecordSlotRowText(fewer, 14), QStringLiteral("2"));
}

TEST(RecordDialogPluginSlots, TheRecordCommandNamesThePluginsAndRecordsTheChosenSlot)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::EditorCanvas editor(CS(640, 360, 1, 1, 0, 0, 25.0f));
    CTimelineDoc& document = editor.Document();
    TwoRecordingPlugins plugins;
    orvia::ScopedService<orvia::IRecordTargets> targets(&plugins);
    orvia::CDocumentDialogs dialogs(nullptr);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&dialogs);
    document.SetMessageNumber(77);
    orvia::test::TempDir folder;
    const QString file = QString::fromStdString(folder.file("00000077.orv"));
    QString second;
    dialogs.SetRecordAnswer([&second, &file](CRecordDialog& dialog) {
        second = RecordSlotRowText(dialog, 14);
        dialog.FileField()->setText(file);
        return dialog.SelectTarget(14);
    });
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_RECORD_WITH_DIALOG));
    EXPECT_EQ(second, QStringLiteral("2 Election Feed"));
    ASSERT_EQ(plugins.recorded.size(), 1u);
    EXPECT_EQ(plugins.recorded.front().first, 14);
    EXPECT_EQ(plugins.recorded.front().second, file);
}

} // namespace
