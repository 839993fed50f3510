#pragma once

// The client of an end-to-end road, and the first steps every road takes:
//   pointWindowClientAt(sim, data)   the client at the test device server, in
//                                    English, its discovery on ports of its own
//                                    (roads run side by side), this computer
//                                    trusted by the account (no captcha or bind
//                                    code: the login page's own tests walk those)
//   WindowClient                     the client as its entry point starts it,
//                                    with the language config.ini names, and a
//                                    user at its window
//   signIn(sim), openDevice(sn)      the account's sign-in by phone and
//                                    password, and a device (by its serial
//                                    number) opened in its tab
// Header-only: the test links zandoril_core.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "windowuser.h"

#include "models/user/cconfig.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

inline bool pointWindowClientAt(DeviceSimFixture& sim, const QTemporaryDir& data)
{
    pointClientAt(sim, data);
    QSettings ini(data.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Environment/Lang"), QStringLiteral("en"));
    ini.setValue(QStringLiteral("Environment/UdpBroadcastAddress"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Environment/UdpLocalPort"), 0);
    ini.setValue(QStringLiteral("Environment/UdpDevicePort"), sim.udpPort());
    ini.sync();
    return sim.control(QStringLiteral("account/trust"), {{QStringLiteral("deviceKey"), CConfig().deviceUUID()}})
               .value(QStringLiteral("code"))
               .toInt()
        == 1;
}

class WindowClient : public ClientWindow {
public:
    ~WindowClient() { QCoreApplication::removeTranslator(&translator); }
    bool start()
    {
        if (!load())
            return false;
        sdk->loadLanguage(&translator);
        user.window = window;
        return QTest::qWaitForWindowExposed(window);
    }
    // The object name of the page the window's root loader shows.
    QString page() const
    {
        QObject* loaded = find("root_loader")->property("item").value<QObject*>();
        return loaded ? loaded->objectName() : QString();
    }
    bool awaitPage(const QString& name) const
    {
        return QTest::qWaitFor([&] { return page() == name; }, WindowUser::kWaitMs);
    }
    bool signIn(const DeviceSimFixture& sim)
    {
        return awaitPage(QStringLiteral("loginPage")) && user.click(user.awaitNamed(QStringLiteral("accountTab")))
            && user.type(user.awaitNamed(QStringLiteral("accountField")), sim.demoPhone())
            && user.type(user.named(QStringLiteral("passwordField")), sim.demoPassword())
            && user.click(user.named(QStringLiteral("loginButton"))) && awaitPage(QStringLiteral("mainLayout"));
    }
    // A double click on the device's cell, once the list shows it: the list
    // redraws its cells as the devices' states arrive.
    bool openDevice(const QString& sn)
    {
        const auto cell = [&]() -> QQuickItem* {
            for (QQuickItem* c : user.allNamed(QStringLiteral("deviceCell"))) {
                if (c->property("serial").toString() == sn)
                    return c;
            }
            return nullptr;
        };
        return QTest::qWaitFor([&] { return user.doubleClick(cell()); }, WindowUser::kWaitMs)
            && user.awaitNamed(QStringLiteral("homePage"));
    }

    QTranslator translator;
    WindowUser user;
};
