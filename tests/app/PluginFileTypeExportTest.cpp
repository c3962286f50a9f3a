// A plug-in's own export type in the running program: the test plug-in
// beside the program registers "tkr" at start-up (RegisterFileType); Save
// As of the canvas, "Save Animation" with that type chosen, hands the
// plug-in the frames through the shared frames and its export events.

#include "app/OrviaApp.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/export/ExportFileTypes.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "ui/DocumentDialogs.h"
#include "ui/export/AnimationSaveDlg.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace plugin_file_type_export_test {

// What the test plug-in of the program's Plugins folder heard.
std::string PluginHeard()
{
    const std::filesystem::path library =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Plugins" / "plugin_acme.so";
    char resolved[PATH_MAX];
    if (!::realpath(library.c_str(), resolved))
        return "";
    void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    auto heard = handle ? reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard")) : nullptr;
    const std::string text = heard ? heard() : "";
    if (handle)
        ::dlclose(handle);
    return text;
}

TEST(PluginFileTypeExport, SaveAsHandsThePluginsTypeItsFrames)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    EXPECT_NE(PluginHeard().find("file type tkr yes"), std::string::npos) << PluginHeard();
    orvia::ExportFileType row;
    ASSERT_NE(orvia::ExportFileTypes(), nullptr);
    ASSERT_TRUE(orvia::ExportFileTypes()->FindFileTypeByExtension(QStringLiteral("tkr"), &row));
    EXPECT_EQ(row.kind, orvia::CExportFileTypes::kPluginKind);

    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    orvia::CDocumentDialogs dialogs(nullptr);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&dialogs);
    const QString target = QString::fromStdString(dir.file("ticker.tkr"));
    dialogs.SetSaveAnimationAnswer([&](orvia::ui::CAnimationSaveDlg& dialog) {
        dialog.selectNameFilter(QStringLiteral("Acme Ticker Clip (*.tkr)"));
        auto* end = dialog.findChild<QLineEdit*>(QStringLiteral("endFrame"));
        if (!end)
            return false;
        end->setText(QStringLiteral("2"));
        end->setModified(true);
        dialog.selectFile(target);
        return true;
    });
    ASSERT_TRUE(document->OnCommand(orvia::cmd::ID_FILE_SAVE_AS));

    const std::string heard = PluginHeard();
    EXPECT_NE(heard.find("EventEx 36 "), std::string::npos) << heard;
    for (const char* line : {"Export frame 0 100", "Export frame 0 5", "Export frame 2 100", "Export frame 2 5"})
        EXPECT_NE(heard.find(line), std::string::npos) << line << " in " << heard;
    EXPECT_EQ(heard.find("Export frame 3 100"), std::string::npos) << "three frames, 0 to 2";
    EXPECT_NE(heard.find("EventEx 37 "), std::string::npos) << heard;
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace plugin_file_type_export_test
