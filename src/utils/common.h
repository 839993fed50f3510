#pragma once

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

// The shared vocabulary of file kinds: the enumerations compiled code and QML
// both use, the tab names of the file pages, and the static tables of category
// names and file extensions.
class Common : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FTN_ALL READ FTN_ALL NOTIFY FTN_ALLChanged)
    Q_PROPERTY(QString FTN_Image READ FTN_Image NOTIFY FTN_ImageChanged)
    Q_PROPERTY(QString FTN_Video READ FTN_Video NOTIFY FTN_VideoChanged)
    Q_PROPERTY(QString FTN_Audio READ FTN_Audio NOTIFY FTN_AudioChanged)
    Q_PROPERTY(QString FTN_Doc READ FTN_Doc NOTIFY FTN_DocChanged)
    Q_PROPERTY(QString FTN_Tag READ FTN_Tag NOTIFY FTN_TagChanged)
    Q_PROPERTY(QString FTN_Extlink READ FTN_Extlink NOTIFY FTN_ExtlinkChanged)
    Q_PROPERTY(QString FTN_Love READ FTN_Love NOTIFY FTN_LoveChanged)
    Q_PROPERTY(QString FTN_Recycle READ FTN_Recycle NOTIFY FTN_RecycleChanged)
    Q_PROPERTY(QString FTN_Usb READ FTN_Usb NOTIFY FTN_UsbChanged)
    Q_PROPERTY(QString FTN_Samb READ FTN_Samb NOTIFY FTN_SambChanged)
    Q_PROPERTY(QString FTN_Safe READ FTN_Safe NOTIFY FTN_SafeChanged)
    Q_PROPERTY(QString FTN_Search READ FTN_Search NOTIFY FTN_SearchChanged)
    Q_PROPERTY(QString FTN_Perf READ FTN_Perf NOTIFY FTN_PerfChanged)
    Q_PROPERTY(QString FTN_Other READ FTN_Other NOTIFY FTN_OtherChanged)

public:
    enum FileType {
        FT_ALL = 0,
        FT_Image = 1,
        FT_Video = 2,
        FT_Audio = 3,
        FT_Doc = 4,
        FT_Tag = 5,
        FT_Extlink = 6,
        FT_Love = 7,
        FT_Recycle = 8,
        FT_Usb = 9,
        FT_Samb = 10,
        FT_Safe = 11,
        FT_Search = 12,
        FT_Perf = 13,
        FT_Other = 99
    };
    Q_ENUM(FileType)

    enum MediaType {
        MT_None = 0,
        MT_Hardisk = 1,
        MT_USB = 2,
        MT_SDCard = 3,
        MT_SMB = 4,
        MT_Folder = 5,
        MT_Image = 6,
        MT_Video = 7,
        MT_Music = 8,
        MT_Doc = 9,
        MT_Excel = 10,
        MT_PPT = 11,
        MT_PDF = 12,
        MT_TXT = 13,
        MT_Book = 14,
        MT_ZIP = 15,
        MT_APK = 16,
        MT_IPA = 17,
        MT_EXE = 18,
        MT_Code = 19,
        MT_Tort = 20,
        MT_Ofd = 21,
        MT_Unknown = 22,
        MT_Other = 23
    };
    Q_ENUM(MediaType)

    enum DocType {
        DT_ALL = 0,
        DT_DOC = 1,
        DT_PDF = 2,
        DT_XLS = 3,
        DT_PPT = 4,
        DT_ZIP = 5,
        DT_EBOOK = 6,
        DT_MAX = 7
    };
    Q_ENUM(DocType)

    enum ExternalType {
        ET_None = 0,
        ET_UDisk = 1,
        ET_SD = 2,
        ET_Samba = 3
    };
    Q_ENUM(ExternalType)

    explicit Common(QObject* parent = nullptr);

    Q_INVOKABLE QString getDocTypeClassName(int type) const;
    Q_INVOKABLE QString getMediaTypeName(int type) const;
    // Test seam of the file and folder choosers: with ZR_CHOOSER_ANSWER set,
    // a chooser opens no desktop dialog and takes its value as the user's
    // answer, local paths separated by ':' (an empty value: cancelled). Read at
    // each opening, so a test sets the answer before the click that opens it.
    // Unset: undefined, and the desktop dialog opens.
    Q_INVOKABLE QVariant chooserAnswer() const;

    QString FTN_ALL() const { return QStringLiteral("All"); }
    QString FTN_Image() const { return QStringLiteral("Picture"); }
    QString FTN_Video() const { return QStringLiteral("Video"); }
    QString FTN_Audio() const { return QStringLiteral("Music"); }
    QString FTN_Doc() const { return QStringLiteral("Doc"); }
    QString FTN_Tag() const { return QStringLiteral("Label"); }
    QString FTN_Extlink() const { return QStringLiteral("Extlink"); }
    QString FTN_Love() const { return QStringLiteral("Collect"); }
    QString FTN_Recycle() const { return QStringLiteral("Recycle"); }
    QString FTN_Usb() const { return QStringLiteral("Usb"); }
    QString FTN_Samb() const { return QStringLiteral("Samba"); }
    QString FTN_Safe() const { return QStringLiteral("SafeBox"); }
    QString FTN_Search() const { return QStringLiteral("Search"); }
    QString FTN_Perf() const { return QStringLiteral("Perf"); }
    QString FTN_Other() const { return QStringLiteral("Picture"); }

    // Category names as the device protocol spells them, each kept as Base64 of
    // its UTF-8 bytes followed by ".". Built before main() and never changed, so
    // every thread reads them without a lock (readers use value(), never []).
    static const QMap<FileType, std::string> gFileTypeClassName;
    static const QMap<DocType, std::string> gDocTypeClassName;
    // Lower-case extension without the dot -> media type.
    static const QMap<QString, MediaType> gMediaTypeExts;

signals:
    // Never emitted: the tab names are constant.
    void FTN_ALLChanged();
    void FTN_ImageChanged();
    void FTN_VideoChanged();
    void FTN_AudioChanged();
    void FTN_DocChanged();
    void FTN_TagChanged();
    void FTN_ExtlinkChanged();
    void FTN_LoveChanged();
    void FTN_RecycleChanged();
    void FTN_UsbChanged();
    void FTN_SambChanged();
    void FTN_SafeChanged();
    void FTN_SearchChanged();
    void FTN_PerfChanged();
    void FTN_OtherChanged();
};

// The tab name of a file type ("All" for any value that is not a FileType).
QString fileTypeToDisplayName(Common::FileType type);
