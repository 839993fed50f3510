#pragma once

// The public groups' lists in the held-selection table, on the kit's device:
// the files of a group, the groups (owned, or joined and owned by another),
// and the members of a group.

#include "heldlist.h"
#include "heldlists_files.h"
#include "pubgroupkit.h"

#include "models/pubgroup/pubfilelistmodel.h"
#include "models/pubgroup/pubgroupmodel.h"
#include "models/pubgroup/pubgroupusermodel.h"
#include "types/zrfolderinfo.h"

// The root of a group "held" holding a.txt, b.txt and c.txt, newest first, and
// a folder Box to move into.
class GroupFilesHeld : public ProbeHeld<PubFileListModel> {
public:
    using ProbeHeld::ProbeHeld;

    bool fill() override
    {
        if (!m_kit.reset())
            return false;
        m_group = pubgroupkit::createGroup(m_kit, QStringLiteral("held"));
        if (m_group == 0 || !m_kit.mkdir(rel(QStringLiteral("Box"))) || !pubgroupkit::pin(m_kit, rel("Box"))
            || !m_kit.mkdir(QStringLiteral("Copies")))
            return false;
        for (const char* name : {"a", "b", "c"}) {
            if (!put(QString::fromLatin1(name), -10 * (m_ids.size() + 1)))
                return false;
        }
        PubGroup g;
        g.gId = m_group;
        g.gName = QStringLiteral("held");
        g.diskSerial = QStringLiteral("DISK-1");
        m_list.reset(new ListProbe<PubFileListModel>(m_kit, [&](PubFileListModel& m) {
            m.setThumb(nullptr);
            m.setGroupInfo(g.toJsonValue());
        }));
        return m_list->loadAll() && m_list->names() == QStringList({"Box", "a.txt", "b.txt", "c.txt"});
    }

    // The page's reload when the session's uploads end: the rows go, then
    // come again.
    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (!put(QStringLiteral("new"), 0))
                return false;
        } else if (!QFile::remove(m_kit.root() + QLatin1Char('/') + rel(QStringLiteral("a.txt")))) {
            return false;
        }
        m_list->model.refreshData();
        return m_list->loadAll() && m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        PubFileListModel& m = m_list->model;
        if (action == QLatin1String("rename")) {
            actOn(held, [&] { m.fileRename(QStringLiteral("renamed")); });
        } else if (action == QLatin1String("delete")) {
            actOn(held, [&] { m.fileDelete(); });
        } else if (action == QLatin1String("move")) {
            const qint64 box = m_kit.id(rel(QStringLiteral("Box")));
            actOn(held, [&] { m.fileMove(box, QStringLiteral("DISK-1")); });
        } else {
            ZrFolderInfo copies;
            copies.fid = m_kit.id(QStringLiteral("Copies"));
            copies.name = QStringLiteral("Copies");
            copies.serialNo = QStringLiteral("DISK-1");
            actOn(held, [&] { m.fileCopyTo(copies.toJsonValue()); });
        }
    }

    QStringList actedOn(const QString& action) override { return sentFor(commandOf(action)); }
    bool sentNothing(const QString& action) override { return nothingSentFor(commandOf(action)); }

private:
    QString shownName(const QString& item) const override { return item + QStringLiteral(".txt"); }
    static QString commandOf(const QString& action)
    {
        if (action == QLatin1String("rename"))
            return QStringLiteral("modifyPubDirOrFile");
        if (action == QLatin1String("delete"))
            return QStringLiteral("deletePubDirOrFile");
        if (action == QLatin1String("move"))
            return QStringLiteral("moviePubDirOrFile");
        return QStringLiteral("movieFileToPerson"); // a copy out of the group
    }
    QString rel(const QString& path) const { return pubgroupkit::folderOf(m_group) + QLatin1Char('/') + path; }
    // The file name.txt in the group, changed secondsAgo before now, with an
    // id the group commands carry whole.
    bool put(const QString& name, int secondsAgo)
    {
        const QString file = rel(name + QStringLiteral(".txt"));
        if (!m_kit.write(file) || !m_kit.age(file, QDateTime::currentDateTimeUtc().addSecs(secondsAgo))
            || !pubgroupkit::pin(m_kit, file))
            return false;
        m_ids.insert(name, m_kit.id(file));
        return true;
    }

    int m_group = 0;
};

// The groups a, b and c, listed by name: the account's own, or (joined) owned
// by Lin with the account an editor, which only the leave acts on.
class GroupListHeld : public HeldList {
public:
    GroupListHeld(ListTestKit& kit, bool joined)
        : m_kit(kit)
        , m_joined(joined)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        if (!m_kit.reset())
            return false;
        for (const char* name : {"a", "b", "c"}) {
            if (!make(QString::fromLatin1(name), QString::fromLatin1(name)))
                return false;
        }
        m_model.reset(new PubGroupModel());
        m_model->setZr(m_kit.device());
        m_tester.reset(
            new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        return loadAll() && names() == QStringList({"a", "b", "c"}) && m_kit.m_sim.clearRequests();
    }

    bool point(const QString& item) override
    {
        const int row = names().indexOf(item);
        if (row < 0)
            return false;
        // A right click: the row is selected, and stays so.
        m_model->singleSelect(row, true);
        return true;
    }

    // The list reloads in place, as it does when the user comes back to it
    // from a group: its rows stay until the first page replaces them.
    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (!make(QStringLiteral("new"), QStringLiteral("0 new")))
                return false;
        } else {
            Recorder gone(m_kit.device(), &ZandorilDevice::rDelPubGroup);
            m_kit.device()->delPubGroup(handle(), {int(m_ids.value(QStringLiteral("a")))});
            if (!QTest::qWaitFor([&] { return !gone.isEmpty(); }, kWaitMs))
                return false;
        }
        QSignalSpy paged(m_model.get(), &PubGroupModel::loadNumChanged);
        m_model->refershData();
        return (!paged.isEmpty() || paged.wait(kWaitMs)) && m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        PubGroupModel& m = *m_model;
        if (action == QLatin1String("rename"))
            actOn(held, [&] { m.editPubGroupName(QStringLiteral("renamed")); });
        else if (action == QLatin1String("delete"))
            actOn(held, [&] { m.delPubGroup(); });
        else
            actOn(held, [&] { m.exitPubGroup(); });
    }

    QStringList actedOn(const QString& action) override
    {
        const QString command = commandOf(action);
        awaitSent([&] { return !m_kit.sent(command).isEmpty(); });
        return namesIn(m_kit.sent(command), m_ids);
    }
    bool sentNothing(const QString& action) override
    {
        QCoreApplication::processEvents();
        return m_kit.sent(commandOf(action)).isEmpty();
    }

private:
    static QString commandOf(const QString& action)
    {
        if (action == QLatin1String("rename"))
            return QStringLiteral("modifyPubGroupName");
        return action == QLatin1String("delete") ? QStringLiteral("delPubGroup") : QStringLiteral("exitPubGroup");
    }
    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }
    // A group listed as shown; the account's, or Lin's when joined.
    bool make(const QString& name, const QString& shown)
    {
        const int id = pubgroupkit::createGroup(m_kit, shown);
        if (id == 0
            || (m_joined
                && !(pubgroupkit::addMembers(m_kit, id, 1, {pubgroupkit::kLin})
                     && pubgroupkit::handOver(m_kit, id, pubgroupkit::kLin))))
            return false;
        m_ids.insert(name, id);
        return true;
    }
    bool loadAll()
    {
        for (int guard = 0; guard < 10 && m_model->canFetchMore(QModelIndex()); ++guard) {
            QSignalSpy paged(m_model.get(), &PubGroupModel::loadNumChanged);
            m_model->fetchMore(QModelIndex());
            if (paged.isEmpty() && !paged.wait(kWaitMs))
                return false;
        }
        return true;
    }
    QStringList names() const
    {
        QStringList out;
        for (const PubGroup& g : m_model->rows())
            out << g.gName;
        return out;
    }

    ListTestKit& m_kit;
    const bool m_joined;
    QMap<QString, qint64> m_ids; // name -> group id
    std::unique_ptr<PubGroupModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// The members of a group of the account: the account (its owner) on top, then
// a (Lin) and b (Mei), who only view it: the device's group commands know no
// other users, so no third member, nor one who comes in later.
class MembersHeld : public HeldList {
public:
    explicit MembersHeld(ListTestKit& kit)
        : m_kit(kit)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool fill() override
    {
        if (!m_kit.reset())
            return false;
        m_group = pubgroupkit::createGroup(m_kit, QStringLiteral("held"));
        if (m_group == 0)
            return false;
        if (!join(QStringLiteral("a"), pubgroupkit::kLin) || !join(QStringLiteral("b"), pubgroupkit::kMei))
            return false;
        m_model.reset(new PubGroupUserModel());
        m_tester.reset(
            new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        m_model->setZr(m_kit.device());
        m_model->setGroupId(m_group);
        m_model->setAccId(m_kit.m_sim.accessId());
        m_model->setUserType(1);
        return reload() && names() == QStringList({m_kit.m_sim.accessId(), m_ids.value("a"), m_ids.value("b")})
            && m_kit.m_sim.clearRequests();
    }

    bool point(const QString& item) override
    {
        const int row = names().indexOf(m_ids.value(item));
        if (row < 0)
            return false;
        m_model->singleSelect(row, true);
        return true;
    }

    // The dialog lists the members again (the only way it reloads), a gone.
    bool change(RowsChange how) override
    {
        if (how != RowsChange::Reload)
            return false;
        Recorder gone(m_kit.device(), &ZandorilDevice::rDelPubGroupMember);
        m_kit.device()->delPubGroupMember(handle(), m_group, {m_ids.value(QStringLiteral("a"))});
        return QTest::qWaitFor([&] { return !gone.isEmpty(); }, kWaitMs) && reload() && m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        if (action == QLatin1String("owner"))
            actOn(held, [&] { m_model->changePubGroupOwner(); });
        else if (action == QLatin1String("right"))
            actOn(held, [&] { m_model->editPubGroupMember(1); });
        else
            actOn(held, [&] { m_model->delPubGroupMember(); });
    }

    // The members named in what went out, by their account ids.
    QStringList actedOn(const QString& action) override
    {
        const QString command = commandOf(action);
        awaitSent([&] { return !m_kit.sent(command).isEmpty(); });
        QStringList out;
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
            for (const QJsonValue& r : m_kit.sent(command)) {
                if (r.toObject().value(QStringLiteral("body")).toString().contains('"' + it.value() + '"')) {
                    out << it.key();
                    break;
                }
            }
        }
        return out;
    }
    bool sentNothing(const QString& action) override
    {
        QCoreApplication::processEvents();
        return m_kit.sent(commandOf(action)).isEmpty();
    }

private:
    static QString commandOf(const QString& action)
    {
        if (action == QLatin1String("owner"))
            return QStringLiteral("changePubGroupOwner");
        return action == QLatin1String("right") ? QStringLiteral("editPubGroupMember")
                                                : QStringLiteral("delPubGroupMember");
    }
    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }
    // A user of the device joins the group, to view it only.
    bool join(const QString& name, const QString& accessId)
    {
        m_ids.insert(name, accessId);
        return pubgroupkit::addMembers(m_kit, m_group, 2, {accessId});
    }
    bool reload()
    {
        QSignalSpy listed(m_model.get(), &BaseModel::sg_cancelLading);
        m_model->loadData();
        return listed.wait(kWaitMs);
    }
    QStringList names() const
    {
        QStringList out;
        for (const PubGroupUserInfo& u : m_model->rows())
            out << u.accId;
        return out;
    }

    ListTestKit& m_kit;
    int m_group = 0;
    QMap<QString, QString> m_ids; // name -> account id
    std::unique_ptr<PubGroupUserModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
