/*
 * Looks up and stores share links' codes through two layers, a hash in memory and the keychain
 * behind CredentialStore, and reads or strips the code item of a link address. remember() and
 * code() fill the hash, hand each code they take in to SecretValues and hold one mutex across the
 * keychain call, so a slow keychain also holds up forgetMemory(). codeIn() and withoutCode() work
 * on their argument alone and take no lock.
 */
#include "extlinkcodes.h"

#include "utils/secretvalues.h"
#include "utils/credentialstore.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace {

const char* const kCodeItem = "code";
// Extraction codes are a few characters: a longer value is not one.
constexpr int kMaxCode = 64;

struct Kept {
    QMutex mutex;   // one keychain call at a time, and the memory below
    QHash<QString, QString> codes;
};

Kept& kept()
{
    static Kept k;
    return k;
}

QString keyOf(const QString& shareId)
{
    return QStringLiteral("extlink/") + shareId;
}

} // namespace

void ExtlinkCodes::remember(const QString& shareId, const QString& code)
{
    if (shareId.isEmpty() || code.isEmpty() || code.size() > kMaxCode)
        return;
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    // A code already in memory ends the call, so repeating it costs no second keychain write.
    if (k.codes.value(shareId) == code)
        return;
    k.codes.insert(shareId, code);
    SecretValues::add(code);
    if (!CredentialStore::instance()->write(keyOf(shareId), code))
        qCDebug(lcConfig) << "ExtlinkCodes::remember - no keychain: the code is kept for this run only, share"
                          << shareId;
}

QString ExtlinkCodes::code(const QString& shareId)
{
    if (shareId.isEmpty())
        return QString();
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    const auto known = k.codes.constFind(shareId);
    if (known != k.codes.constEnd())
        return *known;
    QString secret;
    // A failed read leaves nothing in memory, so the next call asks the keychain again. An entry
    // of 65 characters counts as unknown too.
    if (CredentialStore::instance()->read(keyOf(shareId), secret) != CredentialStore::Result::Ok
        || secret.size() > kMaxCode)
        return QString();
    SecretValues::add(secret);
    k.codes.insert(shareId, secret);
    return secret;
}

void ExtlinkCodes::forgetMemory()
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    k.codes.clear();
}

QString ExtlinkCodes::codeIn(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || !parsed.hasQuery())
        return QString();
    return QUrlQuery(parsed).queryItemValue(QLatin1String(kCodeItem), QUrl::FullyDecoded);
}

QString ExtlinkCodes::withoutCode(const QString& url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || !parsed.hasQuery())
        return url;
    QUrlQuery query(parsed);
    if (!query.hasQueryItem(QLatin1String(kCodeItem)))
        return url;
    // "?code=ab12&x=1" becomes "?x=1"; repeats of the item go too.
    query.removeAllQueryItems(QLatin1String(kCodeItem));
    parsed.setQuery(query);
    return parsed.toString();
}
