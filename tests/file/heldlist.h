#pragma once

// One list of the client with a selection, as the held-selection table drives
// it (tst_heldselection): the real model on its real service, filled with the
// items "a", "b" and "c", shown in that order; the user points at one, the
// rows change under the open dialog, the dialog's OK runs an action on what it
// held, and the list says, by the ids that went out, what it acted on.
//
// A list joins the table with a fixture derived from HeldList (in a header of
// its own, heldlists_<area>.h), an entry in the table's list of lists and its
// rows (list, action, change).

#include "models/file/basemodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <functional>

// How the rows change while the dialog is open.
enum class RowsChange {
    NewOnTop, // an item is put in on top (added, arrived, handed over)
    Reload,   // the list is read again: an item above the pointed one has gone
};

class HeldList {
public:
    static constexpr int kWaitMs = 20000;

    virtual ~HeldList() = default;

    virtual BaseModel& model() = 0;
    // Makes the model and fills it with a, b and c, in that order from the top.
    virtual bool fill() = 0;
    // Selects the item as the user does; false when it is not shown.
    virtual bool point(const QString& item) = 0;
    // Leaves nothing selected, as a list can be (a list that always selects
    // a row shows one with no rows). fill() leaves nothing selected by default.
    virtual bool pointAtNothing() { return true; }
    // The rows change under the open dialog; the item pointed at stays listed
    // (at another row). What went out before is forgotten.
    virtual bool change(RowsChange how) = 0;
    // Runs action as the dialog's answer does: through actOn(held, ...).
    virtual void act(const QString& action, const HeldSelection& held) = 0;
    // The items the action was carried out on, by name, read back by id from
    // what went out (a request's ids, the stored table); waits for it.
    virtual QStringList actedOn(const QString& action) = 0;
    // Nothing of the action went out.
    virtual bool sentNothing(const QString& action) = 0;

    // Whether actOn ran the operation at all.
    bool ran() const { return m_ran; }

protected:
    void actOn(const HeldSelection& held, const std::function<void()>& operation)
    {
        model().actOn(held, [&] {
            m_ran = true;
            operation();
        });
    }

    // Waits until something of the action went out; said when nothing did.
    static void awaitSent(const std::function<bool()>& sent)
    {
        if (!QTest::qWaitFor(sent, kWaitMs))
            qWarning("HeldList - nothing of the action went out");
    }

    // The names of the items whose ids (names -> ids) stand in the bodies of
    // requests, as whole numbers.
    static QStringList namesIn(const QJsonArray& requests, const QMap<QString, qint64>& ids)
    {
        QStringList out;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const QRegularExpression number(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(it.value()));
            for (const QJsonValue& r : requests) {
                if (number.match(r.toObject().value(QStringLiteral("body")).toString()).hasMatch()) {
                    out << it.key();
                    break;
                }
            }
        }
        out.sort();
        return out;
    }

private:
    bool m_ran = false;
};
