#pragma once

// The device users list in the held-selection table: the users a, b and c of
// a device the signed-in owner manages, its security code 1234 set.

#include "heldlist.h"
#include "signedindevice.h"

#include "devicesimfixture.h"
#include "models/user/v2userlistmodel.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

#include <memory>

// An account service for sim's first device, not yet started. Its session
// trusts this server's certificate, which another server of the test may have
// put aside in the environment.
inline std::unique_ptr<SignedInDevice> signedInTo(DeviceSimFixture& sim)
{
    const QByteArray other = qgetenv("ZANDORIL_CA_BUNDLE");
    qputenv("ZANDORIL_CA_BUNDLE", QFile::encodeName(sim.caPath()));
    auto dev = std::make_unique<SignedInDevice>(sim);
    qputenv("ZANDORIL_CA_BUNDLE", other);
    return dev;
}

class DeviceUsersHeld : public HeldList {
public:
    explicit DeviceUsersHeld(DeviceSimFixture& sim)
        : m_sim(sim)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        if (m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt() != 1
            || !m_sim.clearRequests())
            return false;
        for (const char* name : {"a", "b", "c"}) {
            if (!put(QString::fromLatin1(name)))
                return false;
        }
        // No bind request waits: that list is the one that can be empty.
        const QJsonObject state = m_sim.control("users/state", {{"deviceId", m_sim.deviceId(0)}});
        for (const QJsonValue request : state.value("data").toObject().value("requests").toArray()) {
            const QJsonObject asked{{"deviceId", m_sim.deviceId(0)},
                                    {"accessId", request.toObject().value("accessId")},
                                    {"isAuth", 0}};
            if (m_sim.control("users/put", asked).value("code").toInt() != 1)
                return false;
        }
        m_dev = signedInTo(m_sim);
        if (!m_dev->start())
            return false;
        m_dev->user().createOperateCode(1, QStringLiteral("1234"));
        if (!QTest::qWaitFor([&] { return !m_sim.requests("createOperateCode").isEmpty(); }, kWaitMs))
            return false;
        m_model.reset(new V2UserListModel());
        m_dev->adopt(m_model.get());
        m_model->setUser(&m_dev->user());
        if (!listed(QStringLiteral("c"), [&] { m_model->loadData(); }))
            return false;
        const QStringList shown = names();
        return shown.indexOf("a") >= 0 && shown.indexOf("a") + 1 == shown.indexOf("b")
            && shown.indexOf("b") + 1 == shown.indexOf("c");
    }

    bool point(const QString& item) override
    {
        if (m_model->dataType() != V2UserListModel::Authorized)
            m_model->setDataType(V2UserListModel::Authorized);
        const int row = names().indexOf(item);
        if (row < 0)
            return false;
        m_model->setSelectIndex(row);
        return true;
    }

    // The list always selects a row: the empty one of bind requests.
    bool pointAtNothing() override
    {
        m_model->setDataType(V2UserListModel::Applying);
        return m_model->rowCount() == 0;
    }

    // Another user's unbinding, asked for on this page, reloads the lists: a
    // has left them, a new user has come.
    bool change(RowsChange how) override
    {
        if (how != RowsChange::Reload || !put(QStringLiteral("new")) || !point(QStringLiteral("a")))
            return false;
        const HeldSelection a = BaseModel::heldOf(m_model->selectionSnapshot());
        if (!listed(QStringLiteral("new"), [&] { m_model->actOn(a, [&] { m_model->unBindUser("1234"); }); }))
            return false;
        return !names().contains(QStringLiteral("a")) && m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        if (action == QLatin1String("unbind"))
            actOn(held, [&] { m_model->unBindUser(QStringLiteral("1234")); });
        else
            actOn(held, [&] { m_model->setOwerUser(QStringLiteral("1234")); });
    }

    QStringList actedOn(const QString& action) override
    {
        const QString command = commandOf(action);
        awaitSent([&] { return !m_sim.requests(command).isEmpty(); });
        QStringList out;
        for (const QJsonValue& r : m_sim.requests(command)) {
            const QJsonObject body =
                QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
            out << m_ids.key(body.value(action == QLatin1String("unbind") ? "delAccessId" : "changer").toString(),
                             QStringLiteral("(another user)"));
        }
        return out;
    }

    bool sentNothing(const QString& action) override
    {
        QCoreApplication::processEvents();
        return m_sim.requests(commandOf(action)).isEmpty();
    }

private:
    static QString commandOf(const QString& action)
    {
        return action == QLatin1String("unbind") ? QStringLiteral("unBind") : QStringLiteral("changeDeviceOwner");
    }
    bool put(const QString& name)
    {
        const QString accessId = QStringLiteral("zr-held-") + name;
        m_ids.insert(name, accessId);
        return m_sim.control("users/put", {{"deviceId", m_sim.deviceId(0)}, {"accessId", accessId},
                                           {"markName", name}, {"isAuth", 1}})
                   .value("code").toInt() == 1;
    }
    QStringList names() const
    {
        QStringList out;
        for (const DeviceUserInfo& u : m_model->rows())
            out << u.markName;
        return out;
    }
    // Runs ask, then waits until the shown list holds name.
    bool listed(const QString& name, const std::function<void()>& ask)
    {
        ask();
        return QTest::qWaitFor([&] { return names().contains(name); }, kWaitMs);
    }

    DeviceSimFixture& m_sim;
    QMap<QString, QString> m_ids; // name -> account id
    std::unique_ptr<SignedInDevice> m_dev;
    std::unique_ptr<V2UserListModel> m_model;
};
