#pragma once

#include <QtCore/QString>

// Where share links' extraction codes are kept: the operating system's
// keychain, as the account password, and memory for this run. The database
// keeps none (its code columns are written empty), so where no keychain
// answers a code is known only until the program ends and is asked for again
// when the link is reopened. Callable from worker threads (the link service,
// the download queues), never the GUI thread: a call may wait, bounded, for the
// keychain's own thread to answer.
class ExtlinkCodes {
public:
    // Keeps the code of the link shareId (an empty code or share id: nothing).
    static void remember(const QString& shareId, const QString& code);
    // The code kept for shareId; "" when none is known.
    static QString code(const QString& shareId);
    // url without its "code" query items: what may be stored of a link's address.
    static QString withoutCode(const QString& url);
    // The "code" query item of url ("" when it has none).
    static QString codeIn(const QString& url);
    // Forgets what this run holds in memory (the keychain keeps its entries).
    static void forgetMemory();
};
