// The About box: its lists open and close with their buttons (the dialog
// grows only while one shows), frame buffers are grouped by runs of one
// kind, every file of the "Licenses" folder is a row that opens in the
// notice viewer under its name, a row's "..." runs its about box, and a
// notice's links open only as http, https or mailto.

#include "ui/AboutDlg.h"
#include "ui/LicenseDlg.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using orvia::ui::AboutSources;
using orvia::ui::CAboutDlg;
using Mode = CAboutDlg::ListMode;

std::vector<std::pair<QString, QString>> GridRows(const QTableWidget& grid)
{
    std::vector<std::pair<QString, QString>> rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.emplace_back(grid.item(row, 0)->text(), grid.item(row, 1)->text());
    return rows;
}

TEST(AboutDlg, FrameBuffersOfOneKindInARowAreOneRow)
{
    const struct
    {
        const char* what;
        std::vector<const char*> kinds;
        std::vector<std::pair<const char*, int>> rows;
    } cases[] = {
        {"A, A, B, A", {"A", "A", "B", "A", ""}, {{"A", 2}, {"B", 1}, {"A", 1}}},
        {"kinds compared without case", {"Virtual", "VIRTUAL", ""}, {{"Virtual", 2}}},
        {"a number without a buffer ends a run", {"A", "", "A", ""}, {{"A", 1}, {"A", 1}}},
        {"none", {""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AboutSources::FrameBuffer> buffers;
        for (const char* kind : c.kinds)
            buffers.push_back({QString::fromLatin1(kind), {}});
        std::vector<std::pair<const char*, int>> rows;
        for (const orvia::ui::AboutFrameBufferRow& row : orvia::ui::AboutFrameBufferRows(buffers))
            rows.emplace_back(c.kinds[row.first], row.count);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_STREQ(rows[i].first, c.rows[i].first);
            EXPECT_EQ(rows[i].second, c.rows[i].second);
        }
    }
}

TEST(AboutDlg, ListButtonsOpenAndCloseTheirListsAndRowsRunTheirAboutBoxes)
{
    orvia::test::WidgetApplication();
    int pluginAbouts = 0;
    int frameBufferAbouts = 0;
    AboutSources sources;
    sources.title = QStringLiteral("Orvia Server");
    sources.version = QStringLiteral("Server Version 1.0 (Orvia for Linux)");
    sources.plugins = [&] {
        return std::vector<AboutSources::Plugin>{{QStringLiteral("Ticker"), QStringLiteral("Pelmar"), [&] { ++pluginAbouts; }}};
    };
    sources.frameBuffers = [&] {
        auto about = [&] { ++frameBufferAbouts; };
        return std::vector<AboutSources::FrameBuffer>{{QStringLiteral("A"), about}, {QStringLiteral("A"), about},
                                                      {QStringLiteral("B"), about}, {QStringLiteral("A"), about},
                                                      {QString(), {}}};
    };
    CAboutDlg about(sources);
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Orvia"));
    EXPECT_EQ(about.TitleLabel()->text(), QStringLiteral("Orvia Server"));
    EXPECT_FALSE(about.Grid()->isVisible());
    const int compact = about.sizeHint().height();

    about.ListButton(Mode::Plugins)->click();
    EXPECT_EQ(about.Mode(), Mode::Plugins);
    EXPECT_TRUE(about.ListButton(Mode::Plugins)->isChecked());
    EXPECT_TRUE(about.Grid()->isVisible());
    EXPECT_GT(about.sizeHint().height(), compact);
    EXPECT_EQ(GridRows(*about.Grid()), (std::vector<std::pair<QString, QString>>{{"Ticker", "Pelmar"}}));
    EXPECT_EQ(about.Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Plugin"));
    qobject_cast<QPushButton*>(about.Grid()->cellWidget(0, 2))->click();
    EXPECT_EQ(pluginAbouts, 1);
    about.ListButton(Mode::Plugins)->click();
    EXPECT_EQ(about.Mode(), Mode::None);
    EXPECT_FALSE(about.ListButton(Mode::Plugins)->isChecked());
    EXPECT_FALSE(about.Grid()->isVisible());
    EXPECT_EQ(about.sizeHint().height(), compact) << "back to the compact size";

    about.ListButton(Mode::FrameBuffers)->click();
    EXPECT_EQ(GridRows(*about.Grid()),
              (std::vector<std::pair<QString, QString>>{{"A", "2"}, {"B", "1"}, {"A", "1"}}));
    about.ClickRow(3);
    about.ClickRow(0);
    about.ClickRow(4);
    EXPECT_EQ(frameBufferAbouts, 1) << "only a data row's button acts";
}

TEST(AboutDlg, EveryLicenceFileIsARowThatOpensUnderItsName)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir program;
    std::filesystem::create_directory(program.file("Licenses"));
    orvia::test::writeFile(program.file("Licenses/zlib.txt"),
                           "Copyright (C) Jean-loup Gailly <jloup@gzip.org>, see https://zlib.net/.\n<b>plain</b>\n");
    orvia::test::writeFile(program.file("Licenses/Qt.html"), "<p>See <a href=\"https://qt.io\">qt.io</a></p>");
    AboutSources sources;
    sources.programFolder = QString::fromStdString(program.path());
    CAboutDlg about(sources);
    about.ToggleList(Mode::Licenses);
    EXPECT_EQ(GridRows(*about.Grid()), (std::vector<std::pair<QString, QString>>{{"Qt", ""}, {"zlib", ""}}));

    QString title;
    bool rich = true;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* notice = dynamic_cast<orvia::ui::CLicenseDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(notice, nullptr);
        title = notice->windowTitle();
        rich = notice->IsRichText();
        shown = notice->Text()->toPlainText();
        notice->reject();
    });
    about.ClickRow(2);
    EXPECT_EQ(title, QStringLiteral("zlib License"));
    EXPECT_FALSE(rich);
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>plain</b>"))) << "plain text stays plain: " << shown.toStdString();

    orvia::ui::CLicenseDlg html(QString::fromStdString(program.file("Licenses/Qt.html")));
    EXPECT_TRUE(html.Read());
    EXPECT_TRUE(html.IsRichText());
    EXPECT_EQ(html.windowTitle(), QStringLiteral("Qt License"));
    orvia::ui::CLicenseDlg missing(QString::fromStdString(program.file("Licenses/none.txt")));
    EXPECT_FALSE(missing.Read());
    EXPECT_FALSE(missing.Error().isEmpty());

    const QString linked = orvia::ui::CLicenseDlg::LinkedPlainText(QStringLiteral("see https://zlib.net/. or a@b.org"));
    EXPECT_TRUE(linked.contains(QStringLiteral("<a href=\"https://zlib.net/\">https://zlib.net/</a>."))) << linked.toStdString();
    EXPECT_TRUE(linked.contains(QStringLiteral("<a href=\"mailto:a@b.org\">"))) << linked.toStdString();
}

TEST(AboutDlg, ANoticesLinkOpensOnlyAsWebOrMail)
{
    const struct
    {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://zlib.net/", true}, {"HTTP://ffmpeg.org", true}, {"mailto:jloup@gzip.org", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"smb://server/share", false},
        {"/usr/bin/xterm", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvia::ui::IsOpenableNoticeLink(QUrl(QString::fromLatin1(c.link))), c.opens) << c.link;
}

} // namespace
