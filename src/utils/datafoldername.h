#pragma once

#include "utils.h"

#include <QtCore/QString>

// The data folder's own name is the user's: a link the user made there (a
// data folder moved to another disk) is followed, once per process, when it
// is this user's and leads to a folder of this user's that no one else may
// write, each folder above that one owned by this user or root and writable
// by no one else unless sticky (as a login daemon checks a user's own
// folder). Nothing at the name is ever removed or replaced: a link that
// does not pass is refused. Links met on the way past the name are this
// user's or root's. Thread-safe; never logs (the log handler asks under its
// lock).
class DataFolderName {
public:
    struct Resolved {
        QString path;                 // the folder to use: the name itself, or where its link leads
        bool linked = false;          // the name is a link of the user's, followed
        Utils::DataFolderRefusal refusal = Utils::DataFolderRefusal::None;
        QString cause;                // the folder at fault, where it is not the name
    };
    // What the name (absolute, clean) stands for: looked at the first time a
    // name is asked, and the same answer after.
    static Resolved resolve(const QString& name);
};
