#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// A failure's reason as a row keeps it: the source text of its words, their
// context and their arguments, worded by shown() in the language of the
// moment it is read, like the notes of a paused row. Text that is no kept
// reason (a device's own words, a reason an older version stored already
// worded) shows as it stands.
class FailureReason {
public:
    // context and source as marked for the catalogues (QT_TRANSLATE_NOOP); an
    // argument may be a kept reason itself, worded along with it.
    static QString keep(const char* context, const char* source, const QStringList& args = {});
    // The reason in the language installed now.
    static QString shown(const QString& kept);
};
