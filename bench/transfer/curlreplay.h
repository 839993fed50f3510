// What the transfer benchmarks' curl references share: requests sent as the
// client sends them (its headers, each body signed inside the timed run as the
// library signs it), over one connection or several.
#pragma once

#include "devicesession.h"
#include "devicesimfixture.h"

#include <netsdk/crypto.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct CurlRequest {
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;   // as the client sent them, X-Zr-Sign aside
    QByteArray body;                                // POST
    QString uploadFile;                             // PUT: the file, sent as it is read
    QString output;                                 // empty: discarded
};

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// X-Zr-Sign as the library computes it.
inline QByteArray signatureOf(const QByteArray& appId, const QByteArray& cmd, const char* body, size_t len)
{
    using sdk::cores::crypto::piece;
    const std::string key = DeviceSession::kAppKey;
    std::string out;
    sdk::cores::crypto::sha1_pieces({piece{appId.constData(), size_t(appId.size())}, piece{"\n", 1},
                                     piece{cmd.constData(), size_t(cmd.size())}, piece{"\n", 1},
                                     piece{body, body ? len : 0}, piece{"\n", 1}, piece{key.data(), key.size()}},
                                    out);
    return QByteArray::fromStdString(out);
}

// The headers the client sent with its last request to path (without the
// signature, which each request gets of its own).
inline QList<QPair<QByteArray, QByteArray>> clientHeaders(DeviceSimFixture& sim, const QString& path)
{
    QList<QPair<QByteArray, QByteArray>> out;
    const QJsonArray all = sim.requests(QString(), path);
    if (all.isEmpty())
        return out;
    const QJsonObject h = all.last().toObject().value("headers").toObject();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (it.key().compare("X-Zr-Sign", Qt::CaseInsensitive) != 0 && it.key().compare("Range", Qt::CaseInsensitive))
            out.append({it.key().toUtf8(), it.value().toString().toUtf8()});
    }
    return out;
}

// The client's requests to the paths, as the server recorded them, in order.
inline QList<CurlRequest> recordedRequests(DeviceSimFixture& sim, const QStringList& paths)
{
    QList<CurlRequest> out;
    for (const QJsonValue& v : sim.requests()) {
        const QJsonObject r = v.toObject();
        const QString path = r.value("path").toString();
        if (!paths.contains(path))
            continue;
        CurlRequest c;
        c.method = r.value("method").toString().toUtf8();
        const QString query = r.value("query").toString();
        c.url = sim.deviceUrl(0) + path + (query.isEmpty() ? QString() : "?" + query);
        const QJsonObject h = r.value("headers").toObject();
        for (auto it = h.begin(); it != h.end(); ++it) {
            if (it.key().compare("X-Zr-Sign", Qt::CaseInsensitive) != 0 &&
                it.key().compare("Range", Qt::CaseInsensitive) != 0)
                c.headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
        }
        c.body = r.value("body").toString().toUtf8();
        out.append(c);
    }
    return out;
}

inline QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>>& headers, const char* name)
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

inline QByteArray quoted(const QByteArray& text)
{
    QByteArray out = text;
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

// curl's config for the requests, each signed here from its body (a PUT's
// from the file it sends): call it inside the timed run.
inline bool writeCurlConfig(const QString& path, const QList<CurlRequest>& requests)
{
    QByteArray text = "silent\n";
    for (int i = 0; i < requests.size(); ++i) {
        const CurlRequest& r = requests[i];
        QByteArray body = r.body;
        if (!r.uploadFile.isEmpty()) {
            QFile f(r.uploadFile);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            body = f.readAll();
        }
        if (i)
            text += "next\n";
        text += "fail\nurl = " + quoted(r.url.toUtf8()) + "\n";
        for (const auto& h : r.headers) {
            // "Name;" sends a header with an empty value, as the client does.
            text += "header = " + quoted(h.first + (h.second.isEmpty() ? QByteArray(";") : ": " + h.second)) + "\n";
        }
        const QByteArray sign = signatureOf(headerValue(r.headers, "X-Zr-App-Id"), headerValue(r.headers, "X-Zr-Cmd"),
                                            body.constData(), size_t(body.size()));
        text += "header = " + quoted("X-Zr-Sign: " + sign) + "\n";
        // The library sends no "Expect: 100-continue" round trip before a body.
        text += "header = \"Expect:\"\n";
        if (!r.uploadFile.isEmpty())
            text += "upload-file = " + quoted(r.uploadFile.toUtf8()) + "\n";
        else if (r.method == "POST")
            text += "data-binary = " + quoted(r.body) + "\n";
        text += "output = " + quoted(r.output.isEmpty() ? QByteArray("/dev/null") : r.output.toUtf8()) + "\n";
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Runs a config over one connection, or over up to `connections` at once.
inline bool runCurl(const QString& config, int connections)
{
    QStringList args{"-K", config};
    // The config's "silent" does not quiet the meter of a parallel run.
    if (connections > 1)
        args = QStringList{"--no-progress-meter", "--parallel", "--parallel-max", QString::number(connections)} + args;
    const int rc = QProcess::execute("curl", args);
    if (rc != 0)
        std::fprintf(stderr, "curl %s ended with %d\n", qPrintable(args.join(' ')), rc);
    return rc == 0;
}

// Files and bytes under folder, to check that a run moved everything.
inline QPair<qint64, qint64> filesUnder(const QString& folder)
{
    qint64 files = 0, bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
    }
    return {files, bytes};
}

// The sides of a run (the queue, curl, curl on several connections; a side
// without a function is left out) in turn, the order reversed every other
// run so that none always runs right after another's files were removed.
// Each side's seconds, or -1 when it failed or did not leave `whole` under
// `folder`, which is emptied after each side by `clear`.
inline std::vector<double> inTurn(int run, const std::vector<std::function<double()>>& sides,
                                  const QString& folder, const QPair<qint64, qint64>& whole,
                                  const std::function<void()>& clear)
{
    std::vector<double> seconds(sides.size(), 0);
    for (size_t k = 0; k < sides.size(); ++k) {
        const size_t at = run % 2 ? k : sides.size() - 1 - k;
        if (!sides[at])
            continue;
        seconds[at] = sides[at]();
        const QPair<qint64, qint64> left = filesUnder(folder);
        if (left != whole) {
            std::fprintf(stderr, "side %d left %lld files, %lld bytes: %s\n", int(at), left.first, left.second,
                         qPrintable(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).mid(0, 6).join(' ')));
            seconds[at] = -1;
        }
        clear();
    }
    return seconds;
}
