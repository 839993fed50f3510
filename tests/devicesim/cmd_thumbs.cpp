// Pictures of device files in three sizes: a download by id with "kind" 1 (a
// small thumbnail) or 3 (a medium picture) of a picture answers a scaled copy,
// made on first use and kept in the state folder; kind 2 is the file itself. A
// file that is no picture has no thumbnail (404). Also draws the sample
// pictures of --sample.
#include "handlers.h"

#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <atomic>
#include <cmath>

namespace sim {

namespace {

    constexpr int kSmallEdge = 240;
    constexpr int kMediumEdge = 1280;
    constexpr int kSmall = 1;
    constexpr int kMedium = 3;

    QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

    // "<state>/thumbs/<device>/<id>_<kind>_<size>_<mtime>.jpg": a changed file
    // gets a new picture.
    fs::path cachedPicture(Context& ctx, const fs::path& file, int kind)
    {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        const auto mtime = fs::last_write_time(file, ec).time_since_epoch().count();
        const std::string name = ctx.param("id") + "_" + std::to_string(kind) + "_" + std::to_string(size) + "_"
            + std::to_string(mtime) + ".jpg";
        return ctx.state.stateRoot / "thumbs" / ctx.device->id / name;
    }

    bool makePicture(const fs::path& from, const fs::path& to, int edge)
    {
        QImageReader reader(qpath(from));
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (!size.isValid())
            return false;
        if (size.width() > edge || size.height() > edge)
            reader.setScaledSize(size.scaled(edge, edge, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        // Written under another name first: two requests for one picture never
        // see half a file.
        static std::atomic<int> serial {0};
        const fs::path tmp = to.string() + ".part" + std::to_string(++serial);
        QImageWriter writer(qpath(tmp), "jpeg");
        writer.setQuality(85);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            fs::remove(tmp, ec);
            return false;
        }
        fs::rename(tmp, to, ec);
        return !ec;
    }

} // namespace

bool sendPicture(Context& ctx, const fs::path& file, int kind)
{
    if (kind != kSmall && kind != kMedium)
        return false;
    const fs::path cached = cachedPicture(ctx, file, kind);
    std::error_code ec;
    if (!fs::is_regular_file(cached, ec) && !makePicture(file, cached, kind == kSmall ? kSmallEdge : kMediumEdge)) {
        ctx.reply(404, "no picture for this file", Json::Value(), 404);
        return true;
    }
    ctx.sendFile(cached, "image/jpeg");
    return true;
}

void writeSamplePicture(const fs::path& path, int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sky, a sun and layered hills in a palette picked by seed.
    const QColor skies[][2]
        = {{QColor(255, 183, 94), QColor(237, 117, 128)}, {QColor(120, 190, 240), QColor(220, 240, 255)},
            {QColor(40, 50, 110), QColor(210, 120, 150)}, {QColor(160, 220, 200), QColor(250, 250, 210)}};
    const auto& sky = skies[seed % 4];
    QLinearGradient skyGradient(0, 0, 0, height);
    skyGradient.setColorAt(0, sky[0]);
    skyGradient.setColorAt(1, sky[1]);
    p.fillRect(image.rect(), skyGradient);
    const QPointF sun(width * (0.25 + 0.12 * (seed % 5)), height * (0.28 + 0.04 * (seed % 3)));
    QRadialGradient sunGradient(sun, height * 0.16);
    sunGradient.setColorAt(0, QColor(255, 250, 220));
    sunGradient.setColorAt(1, QColor(255, 250, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sunGradient);
    p.drawEllipse(sun, height * 0.16, height * 0.16);
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hills;
        const double base = height * (0.55 + 0.11 * layer);
        hills.moveTo(0, height);
        for (int x = 0; x <= width; x += width / 40) {
            const double wave = std::sin((x / double(width)) * (3 + layer + seed % 3) + seed + layer * 1.7);
            hills.lineTo(x, base + wave * height * 0.05);
        }
        hills.lineTo(width, height);
        hills.closeSubpath();
        const int shade = 40 + 35 * (3 - layer);
        p.setBrush(QColor(shade / 2, shade + 20 * (seed % 2), shade / 2 + 25 * (seed % 3)));
        p.drawPath(hills);
    }
    p.end();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    image.save(qpath(path), "JPEG", 88);
}

} // namespace sim
