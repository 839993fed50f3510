/*
 * Fills the static tables behind the shared file kinds and answers QML's questions about them. The
 * name lookups are passed on to Utils, while the extension table is expanded once from compact
 * lists during static initialisation.
 */
#include "common.h"

#include "utils.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

// Defined in this order on purpose: file-type names, document-type names, extensions.
const QMap<Common::FileType, std::string> Common::gFileTypeClassName = {
    {Common::FT_Image, "5Zu+54mH."},
    {Common::FT_Video, "6KeG6aKR."},
    {Common::FT_Audio, "6Z+z5LmQ."},
    {Common::FT_Doc, "5paH5qGj."},
    {Common::FT_Love, "5pyA54ix."},
    {Common::FT_Tag, "5qCH562+."},
};

// DT_MAX has no entry, so value() gives an empty string for it.
const QMap<Common::DocType, std::string> Common::gDocTypeClassName = {
    {Common::DT_ALL, "5YWo6YOo."},
    {Common::DT_DOC, "RE9D."},
    {Common::DT_PDF, "UERG."},
    {Common::DT_XLS, "WExT."},
    {Common::DT_PPT, "UFBU."},
    {Common::DT_ZIP, "5Y6L57yp5YyF."},
    {Common::DT_EBOOK, "55S15a2Q5Lmm."},
};

namespace {
// Splits each group's list into single keys: "xls xlt xlsx xltx et ett" becomes six entries for
// MT_Excel. Add extensions in lower case, since keys are case-sensitive, and to one group only,
// because insert() lets a later group replace an earlier one. "ts" counts as video, though "js" is
// code.
QMap<QString, Common::MediaType> buildMediaTypeExts()
{
    const struct {
        Common::MediaType type;
        const char* exts;
    } groups[] = {
        {Common::MT_Image, "jpg jpeg png bmp tiff gif pcx tga exif fpx svg psd cdr pcd dxf ufo eps ai raw wmf wbmp heic webp"},
        {Common::MT_Video, "avi mp4 mpg mpeg mov asf wmv navi 3gp rmvb mkv flv f4v webm qsv vob ts mxf mts m2ts"},
        {Common::MT_Music, "mp3 mp2 m4a m4r wav cda aiff au midi wma ra rmx amr ape flac aac mid vaf ogg vqf"},
        {Common::MT_Doc, "doc docx dot dotx"},
        {Common::MT_Excel, "xls xlt xlsx xltx et ett"},
        {Common::MT_PPT, "ppt pptx pot potx pps dps dpt"},
        {Common::MT_PDF, "pdf"},
        {Common::MT_TXT, "txt"},
        {Common::MT_Book, "umd epub"},
        {Common::MT_ZIP, "rar zip 7z rar5 cab lzh ace tar gz uue bz2 jar iso"},
        {Common::MT_APK, "apk"},
        {Common::MT_IPA, "dmg ipa pkg app"},
        {Common::MT_EXE, "exe msi"},
        {Common::MT_Code, "asp bat css html htm java js php"},
        {Common::MT_Tort, "torrent"},
        {Common::MT_Ofd, "ofd"},
    };
    QMap<QString, Common::MediaType> map;
    for (const auto& g : groups) {
        const QStringList exts = QString::fromLatin1(g.exts).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& ext : exts)
            map.insert(ext, g.type);
    }
    return map;
}
} // namespace

// Initialised before main(), so static initialisers in other source files cannot rely on it being
// filled.
const QMap<QString, Common::MediaType> Common::gMediaTypeExts = buildMediaTypeExts();

Common::Common(QObject* parent)
    : QObject(parent)
{
}

QString Common::getDocTypeClassName(int type) const
{
    return QString::fromStdString(Utils::getDocTypeClassName(static_cast<DocType>(type)));
}

QString Common::getMediaTypeName(int type) const
{
    return Utils::getMediaTypeName(type);
}

// An unset variable and an empty one differ: the first gives an invalid QVariant, the second an
// empty list.
QVariant Common::chooserAnswer() const
{
    if (!qEnvironmentVariableIsSet("ZR_CHOOSER_ANSWER"))
        return QVariant();
    QVariantList urls;
    const QString answer = qEnvironmentVariable("ZR_CHOOSER_ANSWER");
    // Skipping empty parts is what makes an empty value yield no URLs; otherwise it would give one
    // empty entry. "/tmp/a:/tmp/b" yields two.
    for (const QString& path : answer.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// Repeats the texts of the FTN_ getters, so change both together. FT_Image and FT_Other share
// "Picture", so a name does not identify its type.
QString fileTypeToDisplayName(Common::FileType type)
{
    switch (type) {
    case Common::FT_ALL: return QStringLiteral("All");
    case Common::FT_Image: return QStringLiteral("Picture");
    case Common::FT_Video: return QStringLiteral("Video");
    case Common::FT_Audio: return QStringLiteral("Music");
    case Common::FT_Doc: return QStringLiteral("Doc");
    case Common::FT_Tag: return QStringLiteral("Label");
    case Common::FT_Extlink: return QStringLiteral("Extlink");
    case Common::FT_Love: return QStringLiteral("Collect");
    case Common::FT_Recycle: return QStringLiteral("Recycle");
    case Common::FT_Usb: return QStringLiteral("Usb");
    case Common::FT_Samb: return QStringLiteral("Samba");
    case Common::FT_Safe: return QStringLiteral("SafeBox");
    case Common::FT_Search: return QStringLiteral("Search");
    case Common::FT_Perf: return QStringLiteral("Perf");
    case Common::FT_Other: return QStringLiteral("Picture");
    }
    // Reached by numbers outside the enumeration, such as 50.
    return QStringLiteral("All");
}
