#pragma once

// The user group pages in the held-selection table: the group list (the
// groups a, b and c, with the member grid of the selected one) and the member
// grid (the members a, b and c of one group). Another client changes the
// device, and the group list reads page 1 again under the open dialog.

#include "heldlists_users.h"

#include "models/usergroup/usergroupdetailmodel.h"
#include "models/usergroup/usergrouplistmodel.h"

#include <QtCore/QJsonArray>
#include <QtTest/QSignalSpy>

// What both stand on: an account service on the device, the group list and
// the member grid of its selected group, as the Group tab makes them.
class GroupPagesHeld : public HeldList {
public:
    explicit GroupPagesHeld(DeviceSimFixture& sim)
        : m_sim(sim)
    {
    }

protected:
    // The device as new, with these groups (name -> members' account ids),
    // made one after the other as another client makes them; then the pages
    // open, on the first page of groups.
    bool open(const QList<QPair<QString, QStringList>>& groups)
    {
        const QString device = m_sim.deviceId(0);
        if (m_sim.control("device/stores/reset", {{"deviceId", device}}).value("code").toInt() != 1
            || m_sim.control("users/config", {{"deviceId", device}, {"groupPageSize", 10}}).value("code").toInt() != 1)
            return false;
        for (const auto& group : groups) {
            const QJsonObject made = elsewhere(
                "createGroup", {{"name", group.first}, {"members", QJsonArray::fromStringList(group.second)}});
            if (made.value("code").toInt() != 1)
                return false;
        }
        const QJsonObject page = elsewhere("getGroupList", {{"pageNo", 1}});
        for (const QJsonValue g : page.value("data").toObject().value("list").toArray())
            m_groupIds.insert(g.toObject().value("gName").toString(), g.toObject().value("gId").toVariant().toLongLong());
        m_dev = signedInTo(m_sim);
        if (!m_dev->start())
            return false;
        makePages();
        return firstPage() && m_sim.clearRequests();
    }
    // The pages made anew, before their first page came.
    void makePages()
    {
        m_grid.reset();
        m_groups.reset(new UserGroupListModel());
        m_grid.reset(new UserGroupDetailModel());
        m_dev->adopt(m_grid.get());
        m_groups->setUser(&m_dev->user());
        m_grid->setUserGroup(m_groups.get());
    }
    // Asks for page 1, as the view does when it shows, or as a reload does;
    // true once the list has taken it in.
    bool firstPage()
    {
        QSignalSpy taken(m_groups.get(), &UserGroupListModel::selectDataChange);
        if (m_groups->canFetchMore(QModelIndex()))
            m_groups->fetchMore(QModelIndex());
        else
            m_groups->reload();
        return taken.wait(kWaitMs);
    }
    // A command sent to the device by another client; its answer.
    QJsonObject elsewhere(const char* command, const QJsonObject& body)
    {
        return m_sim.deviceCommand(0, QLatin1String(command), body);
    }
    QStringList groupNames() const
    {
        QStringList out;
        for (const UserGroupInfo& g : m_groups->rows())
            out << g.gName;
        return out;
    }
    QStringList memberNames() const
    {
        QStringList out;
        for (int row = 1; row < m_grid->rowCount(); ++row)
            out << m_grid->data(m_grid->index(row), UserGroupDetailModel::UserNameRole).toString();
        return out;
    }
    bool sent(const QString& command)
    {
        QCoreApplication::processEvents();
        return !m_sim.requests(command).isEmpty();
    }

    DeviceSimFixture& m_sim;
    QMap<QString, qint64> m_groupIds; // name -> id, as made
    std::unique_ptr<SignedInDevice> m_dev;
    std::unique_ptr<UserGroupListModel> m_groups;
    std::unique_ptr<UserGroupDetailModel> m_grid;
};

// The group list: a, b and c, each with Lin and Mei. Its actions: the group
// menu's Rename and Delete Group, the picker's OK (add members) and the member
// menu's Delete User (remove members, Mei ticked in the group pointed at).
class UserGroupsHeld : public GroupPagesHeld {
public:
    using GroupPagesHeld::GroupPagesHeld;

    BaseModel& model() override { return *m_groups; }

    bool fill() override
    {
        const QStringList both{QStringLiteral("zr-user-0002"), QStringLiteral("zr-user-0003")};
        return open({{"a", both}, {"b", both}, {"c", both}}) && groupNames() == QStringList({"a", "b", "c"});
    }

    bool point(const QString& item) override
    {
        if (m_groups->rowCount() == 0 && !firstPage())
            return false;
        const int row = groupNames().indexOf(item);
        if (row < 0)
            return false;
        m_groups->selectIndex(row);
        m_grid->setSelect(2); // Mei
        return m_grid->selectNum() == 1;
    }

    // The Group tab before its first page came: no group, nothing selected.
    bool pointAtNothing() override
    {
        makePages();
        return m_groups->rowCount() == 0;
    }

    bool change(RowsChange how) override
    {
        if (how != RowsChange::Reload
            || elsewhere("delGroup", {{"gId", m_groupIds.value("a")}}).value("code").toInt() != 1
            || !firstPage())
            return false;
        return groupNames() == QStringList({"b", "c"}) && m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        if (action == QLatin1String("rename")) {
            actOn(held, [&] { m_groups->renameGroup(QStringLiteral("renamed")); });
        } else if (action == QLatin1String("delete")) {
            actOn(held, [&] { m_groups->deleteGroup(); });
        } else if (action == QLatin1String("add members")) {
            QJSValue picked = m_dev->engine().newObject();
            picked.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{"zr-user-0004"}));
            actOn(held, [&] { m_grid->addUser(picked); });
        } else {
            actOn(held, [&] { m_grid->deleteUser(); });
        }
    }

    QStringList actedOn(const QString& action) override
    {
        const QString command = commandOf(action);
        awaitSent([&] { return sent(command); });
        return namesIn(m_sim.requests(command), m_groupIds);
    }

    bool sentNothing(const QString& action) override { return !sent(commandOf(action)); }

private:
    static QString commandOf(const QString& action)
    {
        if (action == QLatin1String("rename"))
            return QStringLiteral("updateGroupName");
        if (action == QLatin1String("delete"))
            return QStringLiteral("delGroup");
        return action == QLatin1String("add members") ? QStringLiteral("addGroupMember")
                                                      : QStringLiteral("delGroupMember");
    }
};

// The member grid of one group whose members are the device's users a, b and
// c. Its actions: the member menu's Delete User (remove) and Rename Alias.
class GroupMembersHeld : public GroupPagesHeld {
public:
    using GroupPagesHeld::GroupPagesHeld;

    BaseModel& model() override { return *m_grid; }

    bool fill() override
    {
        for (const char* name : {"a", "b", "c"})
            m_userIds.insert(QLatin1String(name), QStringLiteral("zr-held-") + QLatin1String(name));
        if (!open({}))
            return false;
        for (auto it = m_userIds.cbegin(); it != m_userIds.cend(); ++it) {
            if (m_sim.control("users/put", {{"deviceId", m_sim.deviceId(0)}, {"accessId", it.value()},
                                            {"markName", it.key()}, {"isAuth", 1}})
                    .value("code").toInt() != 1)
                return false;
        }
        const QJsonArray ids = QJsonArray::fromStringList(m_userIds.values());
        if (elsewhere("createGroup", {{"name", "team"}, {"members", ids}}).value("code").toInt() != 1)
            return false;
        return firstPage() && memberNames() == QStringList({"a", "b", "c"}) && m_sim.clearRequests();
    }

    bool point(const QString& item) override
    {
        const int row = memberNames().indexOf(item) + 1;
        if (row < 1)
            return false;
        m_grid->setSelect(row);
        return true;
    }

    bool change(RowsChange how) override
    {
        const QJsonObject gone{{"gId", m_groups->rows().value(0).gId}, {"accessIds", QJsonArray{m_userIds.value("a")}}};
        if (how != RowsChange::Reload || elsewhere("delGroupMember", gone).value("code").toInt() != 1 || !firstPage())
            return false;
        return memberNames() == QStringList({"b", "c"}) && m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        if (action == QLatin1String("remove"))
            actOn(held, [&] { m_grid->deleteUser(); });
        else
            actOn(held, [&] { m_grid->renameUser(QStringLiteral("renamed")); });
    }

    QStringList actedOn(const QString& action) override
    {
        const QString command = commandOf(action);
        awaitSent([&] { return sent(command); });
        QStringList out;
        for (const QJsonValue& r : m_sim.requests(command)) {
            const QJsonObject body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
            QJsonArray ids = body.value("accessIds").toArray();
            if (body.contains("accessId"))
                ids.append(body.value("accessId"));
            for (const QJsonValue& id : ids)
                out << m_userIds.key(id.toString(), QStringLiteral("(another user)"));
        }
        return out;
    }

    bool sentNothing(const QString& action) override { return !sent(commandOf(action)); }

private:
    static QString commandOf(const QString& action)
    {
        return action == QLatin1String("remove") ? QStringLiteral("delGroupMember") : QStringLiteral("setUserAlias");
    }

    QMap<QString, QString> m_userIds; // name -> account id
};
