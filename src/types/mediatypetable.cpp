/*
 * Maps file extensions to media types through one hash shared by all lookups. ofName() cuts out
 * the suffix and passes it to ofSuffix(), which answers the empty case itself and looks up the
 * rest.
 */
#include "mediatypetable.h"

#include <QtCore/QHash>

namespace {

const QHash<QString, int>& table()
{
    // Built once, on the first call; C++ makes other threads wait until the initialisation is
    // done, and afterwards the hash is only read.
    static const QHash<QString, int> t = [] {
        const struct {
            int type;
            const char* exts;
        } rows[] = {
            { 6, "jpg jpeg png bmp tiff gif pcx tga exif fpx svg psd cdr pcd dxf ufo eps ai raw wmf wbmp heic webp" },
            { 7, "avi mp4 mpg mpeg mov asf wmv navi 3gp rmvb mkv flv f4v webm qsv vob ts mxf mts m2ts" },
            { 8, "mp3 mp2 m4a m4r wav cda aiff au midi wma ra rmx amr ape flac aac mid vaf ogg vqf" },
            { 9, "doc docx dot dotx" },
            { 10, "xls xlt xlsx xltx et ett" },
            { 11, "ppt pptx pot potx pps dps dpt" },
            { 12, "pdf" },
            { 13, "txt" },
            { 14, "umd epub" },
            { 15, "rar zip 7z rar5 cab lzh ace tar gz uue bz2 jar iso" },
            { 16, "apk" },
            { 17, "dmg ipa pkg app" },
            { 18, "exe msi" },
            { 19, "asp bat css html htm java js php" },
            { 20, "torrent" },
            { 21, "ofd" },
        };
        QHash<QString, int> out;
        for (const auto& row : rows) {
            // Extensions must be lower case, since lookups are lowered, and separated by one
            // space, since a double space would add an empty key. An extension put in two rows
            // gets the type of the later one.
            const QStringList exts = QString::fromLatin1(row.exts).split(QLatin1Char(' '));
            for (const QString& ext : exts)
                out.insert(ext, row.type);
        }
        return out;
    }();
    return t;
}

} // namespace

int MediaTypeTable::ofSuffix(const QString& suffix)
{
    if (suffix.isEmpty())
        return Unknown;
    return table().value(suffix.toLower(), Other);
}

int MediaTypeTable::ofName(const QString& name)
{
    // "a.tar.gz" gives "gz" and so 15, ".txt" gives 13, while "README" and "name." have an empty
    // suffix and give Unknown. Pass a bare name: in "dir.v2/readme" the suffix would be
    // "v2/readme".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return ofSuffix(dot < 0 ? QString() : name.mid(dot + 1));
}

int MediaTypeTable::size()
{
    return table().size();
}
