#pragma once

// The two lists of downloads the device runs, in the held-selection table, on
// the kit's device: the tasks in progress (a downloading, b and c paused; the
// list is read again every ten seconds, and a finishes after three more
// reads) and the finished tasks (a, b and c, the last finished first). Their
// delete questions: the tool bar's Delete on the chosen tasks, and a row's own
// delete button.

#include "heldlist.h"
#include "listtestkit.h"
#include "queuedspy.h"

#include "models/smartdown/smartdownfinishmodel.h"
#include "models/smartdown/smartdownmodel.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

#include <memory>

template <typename Model>
class SmartDownHeld : public HeldList {
public:
    explicit SmartDownHeld(ListTestKit& kit)
        : m_kit(kit)
    {
    }

    BaseModel& model() override { return *m_model; }

    bool point(const QString& item) override
    {
        const int row = names().indexOf(item);
        if (row < 0)
            return false;
        m_model->singleSelect(row);
        return m_model->selectNum() == 1;
    }

    // "delete": the tool bar's Delete on the chosen tasks; "delete row": a
    // row's own button, whose question held its row (as the page had it).
    void act(const QString& action, const HeldSelection& held) override
    {
        const int row = held.isEmpty() ? -1 : held.items.first().row;
        actOn(held, [&] {
            if (action == QLatin1String("delete"))
                m_model->deleteSelect(false);
            else
                deleteRow(row);
        });
    }

    QStringList actedOn(const QString& action) override
    {
        Q_UNUSED(action)
        awaitSent([&] { return !deletes().isEmpty(); });
        QStringList out;
        const QRegularExpression downId(QStringLiteral("\"(down-[0-9]+)\""));
        for (const QJsonValue& r : deletes()) {
            auto it = downId.globalMatch(r.toObject().value(QStringLiteral("body")).toString());
            while (it.hasNext()) {
                const QString name = m_ids.key(it.next().captured(1));
                if (!name.isEmpty() && !out.contains(name))
                    out << name;
            }
        }
        out.sort();
        return out;
    }

    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        QCoreApplication::processEvents();
        return deletes().isEmpty();
    }

protected:
    virtual void deleteRow(int row) = 0;

    // A link the test server downloads from; its file is named after item.
    static QString link(const QString& item)
    {
        return QStringLiteral("https://files.example/get/%1.bin?size=4096").arg(item);
    }
    // The device as new, with a folder to download into.
    bool begin()
    {
        m_ids.clear();
        m_model.reset();
        return m_kit.reset() && m_kit.mkdir(QStringLiteral("Downloads"));
    }
    // Another client adds a task for item; false when the device refused.
    bool add(const QString& item)
    {
        const QJsonObject body{{"resource", link(item)},
                               {"diskSerial", "S"},
                               {"saveDirId", m_kit.id(QStringLiteral("Downloads"))},
                               {"isExternal", false}};
        return command("bt_AddTask", body);
    }
    // Another client reads the list in progress: a running task moves on a
    // quarter.
    bool readRunning() { return command("bt_GetTaskList", {{"vType", 1}, {"pageNo", 1}, {"pageSize", 50}}); }
    bool command(const char* name, const QJsonObject& body)
    {
        return m_kit.m_sim.deviceCommand(0, QLatin1String(name), body).value("code").toInt() == 1;
    }
    // The model made as the page makes it, on the kit's device.
    void makeModel()
    {
        m_model.reset(new Model());
        m_model->setZr(m_kit.device());
    }
    // Runs read (a read of the model's list) and waits for its answer; true
    // when the list then shows want, top down.
    bool readShows(const std::function<void()>& read, const QStringList& want)
    {
        QueuedSpy answer(m_kit.device(), "rBtGetTaskList");
        read();
        if (!QTest::qWaitFor([&] { return answer.size() > 0; }, kWaitMs))
            return false;
        answer.settle();
        return names() == want;
    }
    // The downIds of the tasks the device lists (vType 1 in progress, 2
    // finished), by item. A read of the list in progress moves its running
    // tasks on.
    bool learnIds(int vType)
    {
        const QJsonObject reply = m_kit.m_sim.deviceCommand(
            0, QStringLiteral("bt_GetTaskList"), {{"vType", vType}, {"pageNo", 1}, {"pageSize", 50}});
        for (const QJsonValue t : reply.value("data").toObject().value("list").toArray()) {
            const QJsonObject task = t.toObject();
            m_ids.insert(task.value("fileName").toString().section(QLatin1Char('.'), 0, 0),
                         task.value("downId").toString());
        }
        return reply.value("code").toInt() == 1;
    }
    // Another client pauses every task in progress, or starts item's.
    bool pauseAll() { return command("bt_OperateTask", {{"operate", 1}, {"vType", 2}, {"downId", ""}}); }
    bool start(const QString& item)
    {
        return command("bt_OperateTask", {{"operate", 2}, {"vType", 1}, {"downId", m_ids.value(item)}});
    }
    QString itemAt(int row) const
    {
        return m_model->data(m_model->index(row), Model::FileNameRole).toString().section(QLatin1Char('.'), 0, 0);
    }
    QStringList names() const
    {
        QStringList out;
        for (int row = 0; row < m_model->rowCount(); ++row)
            out << itemAt(row);
        return out;
    }
    // What went out to delete a task: the deletes, and the one-task commands
    // that delete.
    QJsonArray deletes()
    {
        QJsonArray out = m_kit.sent(QStringLiteral("bt_DeleteTask"));
        for (const QJsonValue& r : m_kit.sent(QStringLiteral("bt_OperateTask"))) {
            if (r.toObject().value(QStringLiteral("body")).toString().contains(QStringLiteral("\"operate\":3")))
                out.append(r);
        }
        return out;
    }

    ListTestKit& m_kit;
    std::unique_ptr<Model> m_model;
    QMap<QString, QString> m_ids; // item -> downId
};

// The tasks in progress: a downloading, b and c paused; the list read again
// as its timer does, until a has finished and left it.
class SmartDownRunningHeld : public SmartDownHeld<SmartDownModel> {
public:
    using SmartDownHeld::SmartDownHeld;

    bool fill() override
    {
        if (!begin() || !add(QStringLiteral("a")) || !add(QStringLiteral("b")) || !add(QStringLiteral("c"))
            || !pauseAll() || !learnIds(1) || !start(QStringLiteral("a")))
            return false;
        makeModel();
        return readShows([&] { m_model->loadData(); }, {"a", "b", "c"}) && m_kit.m_sim.clearRequests();
    }

    bool change(RowsChange how) override
    {
        if (how != RowsChange::Reload)
            return false;
        for (int read = 0; read < 3; ++read) {
            if (!readShows([&] { m_model->loadData(); }, read < 2 ? QStringList{"a", "b", "c"} : QStringList{"b", "c"}))
                return false;
        }
        return m_kit.m_sim.clearRequests();
    }

protected:
    void deleteRow(int row) override { m_model->deleteTask(row, false); }
};

// The finished tasks: a, b and c, finished in the order c, b, a; the list
// read again after another task finished, or after another client deleted a.
class SmartDownFinishedHeld : public SmartDownHeld<SmartDownFinishModel> {
public:
    using SmartDownHeld::SmartDownHeld;

    bool fill() override
    {
        if (!begin() || !add(QStringLiteral("a")) || !add(QStringLiteral("b")) || !add(QStringLiteral("c"))
            || !pauseAll() || !learnIds(1))
            return false;
        for (const char* item : {"c", "b", "a"}) {
            if (!finish(QString::fromLatin1(item)))
                return false;
        }
        makeModel();
        return readShows([&] { m_model->fetchMore(QModelIndex()); }, {"a", "b", "c"})
            && m_kit.m_sim.clearRequests();
    }

    bool change(RowsChange how) override
    {
        QStringList want{"b", "c"};
        if (how == RowsChange::NewOnTop) {
            if (!add(QStringLiteral("new")) || !finish(QStringLiteral("new")))
                return false;
            want = QStringList{"new", "a", "b", "c"};
        } else if (!command("bt_DeleteTask", {{"downId", QJsonArray{m_ids.value("a")}}, {"isDeleteFile", false}})) {
            return false;
        }
        // The page's Refresh: the list empties, the view asks for page 1.
        m_model->refershData();
        return readShows([&] { m_model->fetchMore(QModelIndex()); }, want) && m_kit.m_sim.clearRequests();
    }

protected:
    void deleteRow(int row) override { m_model->deleteIndex(row, false); }

private:
    // item's task runs to its end, alone, in a later millisecond than the
    // one finished before it: the finished list puts the last finished first.
    bool finish(const QString& item)
    {
        const qint64 after = m_lastFinish;
        if (!QTest::qWaitFor([&] { return QDateTime::currentMSecsSinceEpoch() > after; }, kWaitMs)
            || (m_ids.contains(item) && !start(item)))
            return false;
        for (int read = 0; read < 4; ++read) {
            if (!learnIds(1))
                return false;
        }
        m_lastFinish = QDateTime::currentMSecsSinceEpoch();
        return true;
    }

    qint64 m_lastFinish = 0;
};
