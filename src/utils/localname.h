#pragma once

#include <QtCore/QString>

// Names that come from outside (a device, a USB disk, a Samba share, a share
// link) before they become part of a local path, and the check that a local
// path stays under the folder chosen for it.
class LocalName {
public:
    // Longest component produced, in UTF-8 bytes: below the usual 255-byte
    // limit, leaving room for a "(n)" number and a temporary suffix.
    static constexpr int kMaxBytes = 200;

    // One safe path component: "/", "\\", NUL and control characters become
    // "_", the text is cut to kMaxBytes on a character boundary (keeping the
    // extension when it is short), and "", "." and ".." become "_".
    static QString component(const QString& name);

    // Each "/"-separated level of a relative path made safe; empty levels are
    // dropped. "/a/../b" gives "a/_/b".
    static QString relativePath(const QString& path);

    // Whether path (existing or not) lies inside root or is root, symbolic links
    // of the existing part resolved.
    static bool isUnder(const QString& path, const QString& root);

    // The n-th alternative of a taken name: the number goes in front of the
    // first dot ("report(1).pdf", "archive(1).tar.gz", "README(1)",
    // "(1).profile"); n < 1 gives the name unchanged.
    static QString numbered(const QString& name, int n);
};
