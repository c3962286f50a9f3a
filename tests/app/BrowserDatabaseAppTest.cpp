// The browser database from start-up to a client: the first run makes the
// desktop database "Browser" in the data folder and registers it (in the
// test's own odbc.ini); a client on the session bus adds an RGB font style,
// lists and searches it, and opens a file by its asset link, which the
// root object's Open resolves through the database. A link that names no
// row is "not found".

#include "app/OrviaApp.h"
#include "app/ports/FileOpeners.h"
#include "assetdb/OdbcDataSources.h"
#include "assetdb/ImageDatabase.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::test::CreateServerObject;
using orvia::test::Invoke;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr uint kBrowserMethod = 1;
constexpr uint kBrowserGet = 2;

class BrowserLinkOpenedFiles : public orvia::IFileOpeners
{
public:
    Opened Open(orvia::FileKind, const QString& path) override
    {
        paths.push_back(path);
        return {true, false};
    }
    std::vector<QString> paths;
};

TEST(BrowserDatabaseApp, FirstRunMakesBrowserAndAClientAddsSearchesAndOpensByLink)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    orvia::test::CBrowserDbEnvironment odbc;
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        const QString made = QDir(QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().DataFolder()))
                                 .filePath(QStringLiteral("Browser.db"));
        ASSERT_TRUE(QFileInfo::exists(made));
        EXPECT_EQ(orvia::assetdb::DataSourceEntry(QStringLiteral("Browser"), "Database"), made);

        // An image record whose link the client opens.
        const std::string areas = dir.file("areas.saf");
        std::ofstream(areas, std::ios::binary) << "x";
        orvia::assetdb::CBrowserBitmapDatabase images;
        ASSERT_TRUE(images.Reconnect(QStringLiteral("Browser")));
        orvia::assetdb::BitmapRecord image;
        image.title = QStringLiteral("Safe areas");
        image.pathAndFile = QString::fromStdString(areas);
        ASSERT_TRUE(images.AddImage(&image));
        BrowserLinkOpenedFiles owners;
        orvia::ScopedService<orvia::IFileOpeners> ownersService(&owners);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("browser-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();
        auto path = [&](const QString& object, const char* member, uint flags, const QVariantList& arguments) {
            const QDBusMessage reply = Invoke(client, service, object, member, flags, arguments);
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << member << reply.errorMessage().toStdString();
            return Value(reply).value<QDBusObjectPath>().path();
        };
        const QString browsers = path(root, "Browsers", kBrowserGet, {});
        EXPECT_EQ(Value(Invoke(client, service, browsers, "DataSource", kBrowserMethod, {0})).toString(), "Browser");
        const QString browser = path(browsers, "Browser", kBrowserMethod, {QStringLiteral("Browser")});
        const QString fonts = path(browser, "Asset", kBrowserMethod, {QStringLiteral("FONTS")});
        const QStringList characters{QStringLiteral("Aa.bmp"), QStringLiteral("Bb.bmp")};
        EXPECT_NE(Value(Invoke(client, service, fonts, "AddFont", kBrowserMethod,
                               {characters, QStringLiteral("Lower Third"), QStringLiteral("F5")}))
                      .toInt(),
                  0);
        const QString listed = path(browser, "Asset", kBrowserMethod, {QStringLiteral("Fonts")});
        EXPECT_EQ(Value(Invoke(client, service, listed, "Count", kBrowserMethod, {})).toInt(), 1);
        const QString found = path(browser, "AssetSearch", kBrowserMethod,
                                   {QStringLiteral("Fonts"), QStringLiteral("StyleName"), QStringLiteral("third"), 1});
        EXPECT_EQ(Value(Invoke(client, service, found, "Count", kBrowserMethod, {})).toInt(), 1);
        const QString style = path(found, "Record", kBrowserMethod, {0});
        EXPECT_EQ(Value(Invoke(client, service, style, "RGBChar", kBrowserGet, {int('A')})).toString(), "a.bmp");

        const QString link = QStringLiteral("guid://Browser/images/") + image.assetGuid.mid(1, 36).toLower();
        ASSERT_EQ(Invoke(client, service, root, "Open", kBrowserMethod, {link}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(owners.paths, (std::vector<QString>{QString::fromStdString(areas)}));
        const size_t caught = log.Count("KOVA", "\"COrviaObject::Open\" caught exception");
        Invoke(client, service, root, "Open", kBrowserMethod,
               {QStringLiteral("GUID://Browser/Messages/{00000000-0000-0000-0000-000000000000}")});
        EXPECT_EQ(log.Count("KOVA", "\"COrviaObject::Open\" caught exception"), caught + 1);
        EXPECT_EQ(owners.paths.size(), 1u);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("browser-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
