#pragma once

// Both sides of a share link against the test device server: the owner's
// device session with its device service (creates, lists, deletes links) and
// the receiving client's application object with its link service, its
// download queue and its database, signed in as a user of its own.

#include "clientwindow.h"
#include "devicesession.h"
#include "devicesimfixture.h"
#include "linktablerefusal.h"
#include "queuedspy.h"

#include "protocols/createexternallinkresp.h"
#include "storages/extlinkcodes.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "storages/zandoriluser.h"
#include "types/extlinkresouce.h"
#include "types/userinfo.h"
#include "utils/memorycredentialstore.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

class LinkWorld {
public:
    static constexpr int kWaitMs = 20000;

    ~LinkWorld() { end(); }

    // Ends the services, each waiting for its jobs and threads. From the
    // test's cleanupTestCase, after whatever the engine made: a job ending
    // later logs while the test logger closes and frees its writers.
    void end()
    {
        engine.reset();
        sdk.reset();
        device.reset();
        CredentialStore::setInstance(nullptr);
    }

    bool start()
    {
        if (!m_data.isValid() || !sim.start())
            return false;
        // The keychain of these tests: codes of links are kept there.
        CredentialStore::setInstance(&keychain);
        ExtlinkCodes::forgetMemory();
        pointClientAt(sim, m_data);
        engine.reset(new QQmlApplicationEngine());
        sdk.reset(new ZandorilSdk(nullptr));
        sdk->init(engine.get());
        UserInfo user;
        user.accessId = QStringLiteral("receiver-0001");
        sdk->userService()->setUserInfo(user);
        links()->setWakeupWaitMs(0);
        if (!owner.connect(sim))
            return false;
        device.reset(new ZandorilDevice());
        device->setWakeupWaitMs(0);
        return device->init(&owner, nullptr);
    }

    ZandorilExtlink* links() const { return sdk->extlinkService(); }
    QString dataDir() const { return m_data.path(); }
    // The receiving client's database file.
    QString dbPath() const { return m_data.filePath(QStringLiteral("quorvella.db")); }

    // The owner shares the device entries at rels; the link as the device made it.
    Extlink createLink(const QString& title, const QString& code, const QStringList& rels)
    {
        ExtlinkResouces resources;
        for (const QString& rel : rels) {
            ZrFileInfo f;
            f.id = sim.fileId(0, rel);
            f.isFile = QFileInfo(sim.deviceRoot(0) + "/" + rel).isFile();
            resources << ExtlinkResouce::from(f);
        }
        QueuedSpy spy(device.get(), "rFileCreateExtlink");
        device->fileCreateExtlink(handle(), title, code, resources);
        if (!spy.wait(kWaitMs))
            return Extlink();
        return spy.first().at(1).value<CreateExternalLinkResp>().link;
    }

    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }

    MemoryCredentialStore keychain;
    DeviceSimFixture sim;
    DeviceSession owner;
    std::unique_ptr<ZandorilDevice> device;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<ZandorilSdk> sdk;

private:
    QTemporaryDir m_data;
};
