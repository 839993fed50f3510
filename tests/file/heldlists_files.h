/*
 * Drives two real list models against a device: each fixture creates its items there, changes the
 * rows behind an open dialog, and reads back which items the dialog's command named. An item's id
 * is noted under its short name when it is made, and the shared template looks for those ids in
 * the requests the device was sent. fill() has to come first, as it creates the list that model(),
 * point() and change() dereference. change() ends by clearing the recorded requests, so what is
 * read afterwards stems from the action.
 */
#pragma once

// The file pages' lists in the held-selection table: a device folder and the
// labels, on the kit's device service.

#include "heldlist.h"
#include "listprobe.h"
#include "queuedspy.h"

#include "models/file/filelistmodel.h"
#include "models/file/labellistmodel.h"

#include <memory>

// A list of the file pages on the kit's device: an item is found by the name
// its row shows, and read back by its id in what the device was sent.
template <typename Model>
class ProbeHeld : public HeldList {
public:
    explicit ProbeHeld(ListTestKit& kit)
        : m_kit(kit)
    {
    }

    BaseModel& model() override { return m_list->model; }

    bool point(const QString& item) override
    {
        const int row = m_list->rowOf(shownName(item));
        if (row < 0)
            return false;
        m_list->selectOnly(row);
        return true;
    }

protected:
    virtual QString shownName(const QString& item) const { return item; }
    QStringList sentFor(const QString& command)
    {
        // Matching goes by id, not by row: a command carrying b's id gives {"b"} wherever b stands
        // by then. When nothing goes out in time the result is an empty list.
        awaitSent([&] { return !m_kit.sent(command).isEmpty(); });
        return namesIn(m_kit.sent(command), m_ids);
    }
    bool nothingSentFor(const QString& command)
    {
        // Lets events already queued run first, so a request the action posted is seen by the
        // check.
        QCoreApplication::processEvents();
        return m_kit.sent(command).isEmpty();
    }

    // Held by reference, so the kit has to outlive the fixture.
    ListTestKit& m_kit;
    // Gains "new" as well once that item is made, so an action that hits the added item reports it
    // by name.
    QMap<QString, qint64> m_ids;
    std::unique_ptr<ListProbe<Model>> m_list;
};

// A folder "held" with a.txt, b.txt, c.txt, newest first.
class FolderListHeld : public ProbeHeld<FileListModel> {
public:
    using ProbeHeld::ProbeHeld;

    bool fill() override
    {
        if (!m_kit.reset())
            return false;
        for (const char* name : {"a", "b", "c"}) {
            // m_ids grows by one with each put, so a, b and c get -10, -20 and -30 seconds: a is
            // the newest and takes the top row.
            if (!put(QString::fromLatin1(name), -10 * (m_ids.size() + 1)))
                return false;
        }
        m_list.reset(new ListProbe<FileListModel>(
            m_kit, [this](FileListModel& m) { m.setMy(m_kit.folderMap(QStringLiteral("held"))); }));
        return m_list->loadAll() && m_list->names() == QStringList({"a.txt", "b.txt", "c.txt"});
    }

    bool change(RowsChange how) override
    {
        // Either way b leaves row 1: a new file at 0 seconds is newer than a at -10 and pushes b
        // down to row 2, while removing a.txt lifts b to row 0.
        if (how == RowsChange::NewOnTop) {
            if (!put(QStringLiteral("new"), 0))
                return false;
        } else if (!QFile::remove(m_kit.root() + QStringLiteral("/held/a.txt"))) {
            return false;
        }
        m_list->model.refreshData();
        return m_list->loadAll() && m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        FileListModel& m = m_list->model;
        // Any other name counts as a rename. commandOf() makes the same split, so a further action
        // has to be added to both.
        if (action == QLatin1String("delete"))
            actOn(held, [&] { m.fileDelete(); });
        else
            actOn(held, [&] { m.fileRename(0, QStringLiteral("renamed")); });
    }

    QStringList actedOn(const QString& action) override { return sentFor(commandOf(action)); }
    bool sentNothing(const QString& action) override { return nothingSentFor(commandOf(action)); }

private:
    QString shownName(const QString& item) const override { return item + QStringLiteral(".txt"); }
    static QString commandOf(const QString& action)
    {
        return action == QLatin1String("delete") ? QStringLiteral("deleteDirOrFile") : QStringLiteral("modifyFile2");
    }
    // The file name.txt, changed secondsAgo before now.
    bool put(const QString& name, int secondsAgo)
    {
        const QString rel = QStringLiteral("held/%1.txt").arg(name);
        // secondsAgo is added to the current time, so -10 means ten seconds ago. The time is set
        // after the write, since writing stamps the file with the present.
        if (!m_kit.write(rel) || !m_kit.age(rel, QDateTime::currentDateTimeUtc().addSecs(secondsAgo)))
            return false;
        m_ids.insert(name, m_kit.id(rel));
        return true;
    }
};

// The labels a, b, c.
class LabelListHeld : public ProbeHeld<LabelListModel> {
public:
    using ProbeHeld::ProbeHeld;

    bool fill() override
    {
        if (!m_kit.reset() || !deleteAll())
            return false;
        // Listed in the order they were made.
        for (const char* name : {"a", "b", "c"}) {
            if (!make(QString::fromLatin1(name)))
                return false;
        }
        m_list.reset(new ListProbe<LabelListModel>(m_kit, [](LabelListModel& m) { m.setModelType(Common::FT_Tag); }));
        return m_list->loadAll() && m_list->names() == QStringList({"a", "b", "c"});
    }

    bool change(RowsChange how) override
    {
        if (how == RowsChange::NewOnTop) {
            if (!make(QStringLiteral("new")))
                return false;
        } else {
            // The spy is set up before the request, so a quick answer is not missed.
            QueuedSpy gone(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelDelete));
            if (!m_kit.device()->labelDelete(handle(), {{0, m_ids.value(QStringLiteral("a"))}}) || !gone.wait(kWaitMs))
                return false;
        }
        m_list->model.resetData();
        return m_list->loadAll() && m_kit.m_sim.clearRequests();
    }

    void act(const QString& action, const HeldSelection& held) override
    {
        Q_UNUSED(action) // rename
        actOn(held, [&] { m_list->model.renameLabel(QStringLiteral("renamed")); });
    }

    QStringList actedOn(const QString& action) override
    {
        Q_UNUSED(action)
        return sentFor(QStringLiteral("updateLabel"));
    }
    bool sentNothing(const QString& action) override
    {
        Q_UNUSED(action)
        return nothingSentFor(QStringLiteral("updateLabel"));
    }

private:
    // The fixture's own address, which differs between fixtures alive at the same time.
    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }
    bool make(const QString& name)
    {
        QueuedSpy made(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelCreate));
        if (!m_kit.device()->labelCreate(handle(), name) || !made.wait(kWaitMs))
            return false;
        m_ids.insert(name, made.last().at(2).value<CreateLabelResp>().labelId);
        // An id of 0 counts as a failed creation.
        return m_ids.value(name) != 0;
    }
    // Labels outlive a reset of the device's stores.
    bool deleteAll()
    {
        // Asks for the first page each round, because deleting its labels moves the rest up: 130
        // labels go as 60, 60 and 10, and the fourth round finds none. The round that finds none
        // is one of the 20, so at most 19 * 60 = 1140 labels can be cleared.
        for (int page = 0; page < 20; ++page) {
            QueuedSpy listed(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelList));
            if (!m_kit.device()->getLabellist(handle(), 1, 60) || !listed.wait(kWaitMs))
                return false;
            QMap<int, qint64> all;
            for (const LabelInfo& l : listed.last().at(1).value<GetLabelListResp>().list)
                all.insert(all.size(), l.id);
            if (all.isEmpty())
                return m_kit.m_sim.clearRequests();
            QueuedSpy gone(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelDelete));
            if (!m_kit.device()->labelDelete(handle(), all) || !gone.wait(kWaitMs))
                return false;
        }
        // Labels may be left after the last round, so fill() fails instead of starting among them.
        return false;
    }
};
