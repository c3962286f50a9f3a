#pragma once

// The simulated clip server set up for the browser's tests: its port and
// host in the settings for both the still store and the DDR, stills
// numbered in four digits, and a Qt application for the queued pictures.

#include "devices/clipserver/ClipServerSettings.h"
#include "platform/registry/RegistryStore.h"

#include "SimClipServer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <string>

namespace orvia::test {

inline void EnsureBrowserTestApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "orvia_tests_assetbrowser";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Handles queued calls until `done` or the time is up; `done`'s answer.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A still of one colour (B, G, R bytes) in the simulated server's form.
inline sim::SimStill ColourStill(uint8_t blue, uint8_t green, uint8_t red, const std::string& description = {})
{
    sim::SimStill still;
    still.width = 4;
    still.height = 3;
    for (int i = 0; i < 12; ++i)
        still.pixels += std::string{static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red),
                                    static_cast<char>(255)};
    still.info.assign(24, std::string());
    still.info[15] = description;
    return still;
}

// A PNG file's bytes: a picture of one colour.
inline std::string PngOfColour(QRgb colour, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class CBrowserClipServer
{
public:
    bool Start()
    {
        EnsureBrowserTestApplication();
        if (!server.Start(0))
            return false;
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QString::fromLatin1(clipserver::kSettingsSection);
        store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
        store.WriteProfileString(section, QStringLiteral("Still Host"), QStringLiteral("127.0.0.1"));
        store.WriteProfileString(section, QStringLiteral("DDR Host"), QStringLiteral("127.0.0.1"));
        clipserver::WriteFormatLength(clipserver::ClipServerPart::Stills, 4);
        return true;
    }

    // The requests with this command word, oldest first.
    std::vector<clipserver::Fields> RequestsOf(const std::string& word) const
    {
        std::vector<clipserver::Fields> found;
        for (const clipserver::Fields& request : server.Requests()) {
            if (!request.empty() && request[0] == word)
                found.push_back(request);
        }
        return found;
    }

    sim::CSimClipServer server;
};

} // namespace orvia::test
