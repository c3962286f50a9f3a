// The information dialog: its rows (program and version, process id, the
// folders), its text, and the command that shows it, which logs the rows
// when prompts are suppressed.

#include "ui/MoreInfo.h"

#include "mainframe/MainFrame.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/controls/HyperLink.h"

#include "support/LogCapture.h"
#include "support/WidgetApplication.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(MoreInfo, TheRowsNameTheProgramTheProcessAndItsFolders)
{
    orvia::test::WidgetApplication();
    CMoreInfo dialog;
    EXPECT_TRUE(dialog.Value(QStringLiteral("Program")).startsWith(QStringLiteral("Orvia ")));
    EXPECT_EQ(dialog.Value(QStringLiteral("Process id")), QString::number(::getpid()));
    EXPECT_EQ(dialog.Value(QStringLiteral("Settings folder")),
              QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().ConfigFolder()));
    EXPECT_FALSE(dialog.Value(QStringLiteral("OpenGL renderer")).isEmpty());
    EXPECT_EQ(dialog.Value(QStringLiteral("No such row")), QString());
    // One "label: value" line a row, in order.
    const QStringList lines = dialog.ToText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(dialog.Rows().size()));
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Program: Orvia ")));
    // Each folder is a link to itself.
    int links = 0;
    bool settingsLinked = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const auto* link = dynamic_cast<const CHyperLink*>(label);
        if (!link)
            continue;
        ++links;
        EXPECT_EQ(link->GetLink().toStdString(), link->text().toStdString());
        settingsLinked = settingsLinked || link->GetLink() == dialog.Value(QStringLiteral("Settings folder"));
    }
    EXPECT_EQ(links, 5) << "the five folders";
    EXPECT_TRUE(settingsLinked);
}

TEST(MoreInfo, TheMakersLinksComeFromTheInstallationAndMailGoesToMailto)
{
    orvia::test::WidgetApplication();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileString(CMoreInfo::kLinksSection, QStringLiteral("Sales"), QStringLiteral("https://sales.example"));
    store.WriteProfileString(CMoreInfo::kLinksSection, QStringLiteral("Support Email Europe"),
                             QStringLiteral("help@example.org"));
    CMoreInfo dialog;
    store.DeleteKey(CMoreInfo::kLinksSection);
    EXPECT_EQ(CMoreInfo::LinkEntries().size(), 8u);
    EXPECT_EQ(dialog.LinkOf(QStringLiteral("Sales")), QStringLiteral("https://sales.example"));
    EXPECT_EQ(dialog.LinkOf(QStringLiteral("Support Email Europe")), QStringLiteral("mailto:help@example.org"));
    EXPECT_EQ(dialog.LinkOf(QStringLiteral("News")), QString()) << "not set: nothing to open";
    int notSet = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        notSet += label->text() == QStringLiteral("(not set)") ? 1 : 0;
    EXPECT_EQ(notSet, 6);
}

TEST(MoreInfo, TheCommandLogsTheRowsWhenPromptsAreSuppressed)
{
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::test::LogCapture log;
    orvia::CMainFrame core;
    CMainFrameWnd frame(core);
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_TRUE(frame.OnCommand(orvia::cmd::ID_MORE_INFO));
    EXPECT_EQ(frame.GetMoreInfoCount(), 1);
    const std::string pid = "Information: Process id: " + std::to_string(::getpid());
    EXPECT_EQ(log.Count("Main", pid), 1u);
    EXPECT_EQ(log.Count("Main", "Information: Program: Orvia " ORVIA_VERSION_STRING), 1u);
}

} // namespace
