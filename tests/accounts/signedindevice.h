#pragma once

// An account service signed in to the test device server's cloud account and
// connected to one of its devices, as a device tab's own service is: the
// ground of the management, user and group tests.

#include "accountsession.h"

#include "storages/zandoriluser.h"

#include <QtQml/QQmlEngine>

#include <memory>

class DeviceSimFixture;

class SignedInDevice {
public:
    SignedInDevice(DeviceSimFixture& sim, int deviceIndex = 0);
    ~SignedInDevice();

    // Signs in and connects; false (with the reason in error) when either fails.
    bool start();
    QString error;

    AccountSession& session() { return *m_session; }
    ZandorilUser& user() { return *m_user; }
    // An engine for models that build script objects; models join it with adopt().
    void adopt(QObject* model) { QQmlEngine::setContextForObject(model, m_engine.rootContext()); }
    QQmlEngine& engine() { return m_engine; }

private:
    DeviceSimFixture& m_sim;
    int m_index;
    QQmlEngine m_engine;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<ZandorilUser> m_user;
};
