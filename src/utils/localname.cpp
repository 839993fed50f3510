/*
 * Makes names fit to be single path components and tells whether a path lies under a root.
 * relativePath() passes each level through component(), so no level of its result is "..".
 * isUnder() compares resolved paths, so a link in the existing part counts by its target.
 * numbered() only inserts a number and does not measure the length again.
 */
#include "localname.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace {

// An extension longer than this is cut like the rest of the name.
constexpr int kMaxExtensionBytes = 32;

int utf8Bytes(uint codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

int utf8Bytes(const QString& text)
{
    return text.toUtf8().size();
}

// The longest prefix of text that fits in maxBytes of UTF-8, never splitting a
// surrogate pair.
QString cutToBytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        uint cp = text.at(i).unicode();
        int units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const int n = utf8Bytes(cp);
        // With maxBytes 5 and two characters of three bytes each, the second would make 6, so only
        // the first is kept.
        if (bytes + n > maxBytes)
            break;
        bytes += n;
        i += units;
    }
    return text.left(i);
}

} // namespace

QString LocalName::component(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out.append(QLatin1Char('_'));
        else
            out.append(c);
    }
    if (utf8Bytes(out) > kMaxBytes) {
        const int dot = out.lastIndexOf(QLatin1Char('.'));
        // A dot at position 0 starts no extension, so ".profile" is treated as all stem.
        const QString ext = dot > 0 ? out.mid(dot) : QString();
        const int extBytes = utf8Bytes(ext);
        if (!ext.isEmpty() && extBytes <= kMaxExtensionBytes)
            out = cutToBytes(out.left(dot), kMaxBytes - extBytes) + ext;
        else
            out = cutToBytes(out, kMaxBytes);
    }
    // Checked last, since these names would mean no entry, the folder itself or its parent.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        return QStringLiteral("_");
    return out;
}

QString LocalName::relativePath(const QString& path)
{
    QStringList parts;
    // Empty levels vanish and the rest are cleaned one by one: "/a//../b" becomes "a/_/b".
    for (const QString& level : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(component(level));
    return parts.join(QLatin1Char('/'));
}

bool LocalName::isUnder(const QString& path, const QString& root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    QString rootCanon = QFileInfo(root).canonicalFilePath();
    if (rootCanon.isEmpty())
        rootCanon = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    // Resolve the part of the path that exists; the rest is plain names.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // For /data/a/b where only /data exists, existing ends as /data and rest as a, b.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo fi(existing);
        const QString parent = fi.path();
        if (parent == existing)
            break;
        rest.prepend(fi.fileName());
        existing = parent;
    }
    QString canon = QFileInfo(existing).canonicalFilePath();
    if (canon.isEmpty())
        return false;
    if (!rest.isEmpty())
        canon = QDir::cleanPath(canon + QLatin1Char('/') + rest.join(QLatin1Char('/')));
    if (canon == rootCanon)
        return true;
    // The closing slash keeps siblings out: with root /data/in, /data/inbox does not match. A root
    // of "/" already ends in one.
    const QString prefix = rootCanon.endsWith(QLatin1Char('/')) ? rootCanon : rootCanon + QLatin1Char('/');
    return canon.startsWith(prefix);
}

QString LocalName::numbered(const QString& name, int n)
{
    if (n < 1)
        return name;
    const QString number = QStringLiteral("(%1)").arg(n);
    // The first dot is used, so "archive.tar.gz" with n = 2 becomes "archive(2).tar.gz".
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
}
