#pragma once

#include "storages/zandoril.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

class QAbstractItemModel;

// "Select all" of one list: every item of the list, loaded or not. Selects the
// rows there are and pages in the rest through the list's own page requests,
// one at a time; rows that arrive while "all" holds are selected too. Started
// again once "all" holds, nothing stays selected.
//
// No page is left: the list is checked against its source. Where it changed
// meanwhile (an item came twice, the source's total moved or differs from the
// rows, a change notice came) it is gathered again from its first page, a
// bounded number of times, or the user is told before anything is sent. A list
// whose source gives no total, where an item taken out under the paging goes
// unnoticed, is read once more from its first page: the same items end "all",
// others are gathered again within the same bound. A failed page ends "all"
// with words that say so and how many items are selected.
//
// A list that can name every item at once (a local table, read in one
// statement) gathers so instead of paging: start() selects the rows there are
// and asks through gatherAll; the list chooses what the answer names and calls
// gathered(). Until then fetching() holds.
class AllGathering : public QObject {
    Q_OBJECT
public:
    // What the gathering asks of its list.
    struct Hooks {
        // Its pages: whether one is left, ask the next one, whether one is out.
        std::function<bool()> morePages;
        std::function<void()> askPage;
        std::function<bool()> pageOut;
        // Its selection: exactly these rows; how many items are selected;
        // whether every row there is now is.
        std::function<void(const QList<int>& rows)> selectRows;
        std::function<int()> selected;
        std::function<bool()> everySelected;
        // Its source: whether its rows are not the list as the source counts
        // it now; back to the first page (false: nothing went out); the
        // source's total, -1 where it gives none; whether a gathering is
        // confirmed by a reading again; a key of every item held.
        std::function<bool()> changed;
        std::function<bool()> gatherAgain;
        std::function<qint64()> total;
        std::function<bool()> confirmsByReadingAgain;
        std::function<QSet<QString>()> listed;
        // A list that names every item at once, and its asking.
        std::function<bool()> gathersAll;
        std::function<void()> gatherAll;
        // Called once, at the first start: from then on every answer to a page
        // reaches pageAnswered(), queued, after the list took it in.
        std::function<void()> watchPages;
        // The words that end a gathering short.
        std::function<void(int code, const QString& words, ToastLevel level)> say;
    };

    // list: the model whose rows are gathered; its row signals are watched
    // from the first start on.
    AllGathering(QAbstractItemModel* list, Hooks hooks);

    // The head box: starts "all", or ends it and selects nothing.
    void toggle();
    // Ends "all", if it holds, with nothing selected.
    void cancel();
    // "All" holds: rows that arrive are selected as they come.
    bool holds() const { return m_all; }
    // Items are still being gathered.
    bool fetching() const { return m_fetching; }
    // Every item is selected, no page is left and the gathering is over:
    // what a head box shows ticked.
    bool covers() const;
    // After any change of the selection: a row left out ends "all".
    void check();
    // Rows that came in without an insertion of rows are selected while "all" holds.
    void keep();
    // The items gatherAll asked for are chosen (whole), or could not be read.
    void gathered(bool whole);
    // A page failed: "all" ends, said with reason; false when no gathering
    // was under way.
    bool failed(const QString& reason);
    // A page was taken in: even one whose items were all held moves on.
    void pageTaken() { m_pageTaken = true; }
    // The page that has just come in leaves the selection as it is: while
    // "all" holds, and for the page a gathering asked for even when the user
    // ended "all" meanwhile (an untick stays the user's choice).
    bool keepsChoice() const { return m_all || m_pageOut; }

signals:
    void fetchingChanged();

public slots:
    // The next page, once the one before has answered.
    void pageAnswered();

private:
    void wire();
    void setFetching(bool on);
    void end();
    void selectEveryRow();
    int rows() const;
    // No page is left: the list checked against its source.
    void finish();
    // Whether the gathering is whole; confirming: it is read once more.
    bool isWhole(bool moved, bool& confirming);
    // The list changed under its gathering: gathered again, or said.
    void changedUnder(bool confirming);
    void stop(const QString& reason);
    const char* listName() const;

    QAbstractItemModel* m_list;
    Hooks m_hooks;
    bool m_all = false;
    bool m_fetching = false;
    bool m_wired = false;
    bool m_selecting = false;
    bool m_pageOut = false; // a page the gathering asked for is on its way
    bool m_pageTaken = false;
    bool m_regathering = false; // the next reset of the rows is the list gathered again
    int m_rowsAsked = -1; // rows when the last page was asked
    int m_pages = 0;
    int m_rounds = 0; // gatherings again after a change
    // The ids the last gathering ended with, when no item came twice in it:
    // what a reading again must name to confirm it.
    QSet<QString> m_gatheredIds;
    bool m_gatheredOnce = false;
};
