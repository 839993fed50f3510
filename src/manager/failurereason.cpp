#include "failurereason.h"

#include "storages/zandorilupload.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace {

// The first member of a kept reason: what tells it from words stored as such.
constexpr char kMark[] = "reason";
// A kept reason is small; a longer text, or more arguments, is not one.
constexpr int kMaxKept = 16 * 1024;
constexpr int kMaxArgs = 9;

// %1..%9 replaced in one pass, so an argument's own "%1" stays as it is.
QString substitute(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int n = i + 1 < text.size() ? text.at(i + 1).digitValue() : -1;
        if (c == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args.at(n - 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString worded(const QString& kept, bool nested)
{
    if (kept.size() > kMaxKept || !kept.startsWith(QLatin1String("[\"reason\"")))
        return nested ? kept : ZandorilUpload::shownError(kept);
    const QJsonArray parts = QJsonDocument::fromJson(kept.toUtf8()).array();
    if (parts.size() < 3 || parts.size() > 3 + kMaxArgs)
        return kept;
    QStringList args;
    for (int i = 3; i < parts.size(); ++i)
        args << (nested ? parts.at(i).toString() : worded(parts.at(i).toString(), true));
    const QByteArray context = parts.at(1).toString().toUtf8();
    const QByteArray source = parts.at(2).toString().toUtf8();
    return substitute(QCoreApplication::translate(context.constData(), source.constData()), args);
}

} // namespace

QString FailureReason::keep(const char* context, const char* source, const QStringList& args)
{
    QJsonArray parts{QLatin1String(kMark), QLatin1String(context), QString::fromUtf8(source)};
    for (const QString& arg : args)
        parts.append(arg);
    return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

QString FailureReason::shown(const QString& kept)
{
    return worded(kept, false);
}
