#pragma once

#include "models/file/listreading.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

class BaseModel;

// "Select all" of one list: every item of the list, loaded or not. Selects the
// rows there are and pages in the rest through the list's own page requests,
// in order; rows that arrive while "all" holds are selected too. Started
// again once "all" holds, nothing stays selected.
//
// No page is left: the list is checked against its source. Where it changed
// meanwhile (an item came twice, the source's total moved or differs from the
// rows, a change notice came) it is gathered again from its first page, a
// bounded number of times, or the user is told before anything is sent. A list
// whose source gives no total, where an item taken out under the paging goes
// unnoticed, is read once more from its first page: the same items end "all",
// others are gathered again within the same bound. A failed page ends "all"
// with words that say so and how many items are selected; those stay
// selected as the words say.
//
// A list that can name every item at once (a local table, read in one
// statement) gathers so instead of paging: toggle() selects the rows there
// are and asks through GatheredList::gatherAll(); the list chooses what the
// answer names and calls gathered(). Until then fetching() holds.
class AllGathering : public QObject {
    Q_OBJECT
public:
    // list: the model whose rows are gathered, and what it tells of its
    // pages, selection and source; its row signals and page answers are
    // watched from the first start on.
    AllGathering(BaseModel* list, GatheredList& gathered);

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
    // A page asked for has come, with more behind it, and its rows are not
    // yet in: while gathering, a page after it is asked now (rowsAfter: the
    // rows once it is in), so the source answers while the list takes it in;
    // the list may keep a few out, each answer taken in in its turn.
    // False when it is not asked (a page refused on its way is asked: the
    // next answer's turn stops "all" as it would have).
    bool askAhead(int rowsAfter);
    // The page that has just come in leaves the selection as it is: while
    // "all" holds, for the page a gathering asked for even when the user
    // ended "all" meanwhile (an untick stays the user's choice), and after
    // words that ended "all" said what is selected, until the user chooses
    // anew or the list is read again (the view asks for its next page once
    // the cover has gone).
    bool keepsChoice() const { return m_all || m_pageOut || m_choiceSaid; }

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

    BaseModel* m_list;
    GatheredList& m_gathered;
    bool m_all = false;
    bool m_fetching = false;
    bool m_wired = false;
    bool m_selecting = false;
    bool m_pageOut = false; // a page the gathering asked for is on its way
    bool m_pageTaken = false;
    bool m_choiceSaid = false; // the words that ended "all" said what is selected
    bool m_regathering = false; // the next reset of the rows is the list gathered again
    int m_rowsAsked = -1; // rows when the last page was asked
    int m_pages = 0;
    int m_rounds = 0; // gatherings again after a change
    // The items the last gathering ended with, by identity, when no item
    // came twice in it: what a reading again must name to confirm it (an
    // entry written anew at a listed path is another item).
    QSet<ItemIdentity> m_gatheredIds;
    bool m_gatheredOnce = false;
};
