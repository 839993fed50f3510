// Both translation catalogues hold every text the sources show, with a finished
// translation. lupdate reads the sources exactly as the update target does (into
// copies of the catalogues), and every text it would add or leave unfinished is
// reported with its catalogue and context. The English catalogue also gives
// every count a singular and a plural form and holds no Chinese punctuation;
// the Chinese catalogue puts no ASCII punctuation inside Chinese text; the
// compiled catalogues pick those forms by number, and give the wordings
// people read in buttons, titles and states.
//
// To bring the catalogues up to date after adding texts:
//   cmake --build build --target update_translations
// then write the English and the Chinese translation of each new entry in
// qml/i18n/zandoril_ui_en.ts and qml/i18n/zandoril_ui_zh_CN.ts.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

// The order matters: the tests take the English catalogue with first() and the Chinese one with
// last(). The paths are relative to the source root, and check() puts them in front of its report
// lines as written here.
const QStringList kCatalogues{QStringLiteral("qml/i18n/zandoril_ui_en.ts"), QStringLiteral("qml/i18n/zandoril_ui_zh_CN.ts")};
const QString kUpdateHint = QStringLiteral(
    "Run `cmake --build build --target update_translations`, then write the English and the Chinese "
    "translation of each new entry (remove type=\"unfinished\").");

// One message of a catalogue. Two entries are the same message when context, source and comment
// all agree; the translations play no part in that.
struct Entry {
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one, or the numerus forms
    bool unfinished = false;
    bool numerus = false;

    // The parts are joined with U+0000, which XML text cannot contain, so different triples never
    // run together into one key.
    QString key() const { return context + QChar(0) + source + QChar(0) + comment; }
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls the "%1" inside a source such as "Copied %1 of %2" would be taken for a place to fill.
    // The comment is left out, so messages that differ only in it read alike in a report.
    QString where() const { return QStringLiteral("[%1] \"%2\"").arg(context, source); }
};

struct Catalogue {
    QList<Entry> entries; // live entries only: obsolete and vanished ones are left out
    // Empty when the file was read to its end. Otherwise the entries may stop at the fault, so
    // callers look at this first.
    QString error;
};

// Walks the XML once, element by element. A context's <name> comes before its messages, so the
// last name read is the context of each message that follows. A file that does not open, or is not
// well formed, is told through the error and not by an empty list alone.
Catalogue readCatalogue(const QString& path)
{
    Catalogue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Entry entry;
            entry.context = context;
            entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            // A message counts as live until its translation's type says otherwise.
            bool live = true;
            // atEnd() also turns true on a parse error, so a file cut off inside a message ends
            // this loop instead of spinning in it.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("message")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    entry.comment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // The type is only a view into the reader's data, so both flags are worked out
                    // from it before the reader moves on.
                    const QStringRef type = xml.attributes().value(QLatin1String("type"));
                    live = type != QLatin1String("obsolete") && type != QLatin1String("vanished");
                    entry.unfinished = type == QLatin1String("unfinished");
                    QString text;
                    // Gathers either plain text or the <numerusform> children. For a count, the
                    // characters collected are just the white space between the forms, and they
                    // are dropped below once a form was found.
                    while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) && !xml.atEnd()) {
                        xml.readNext();
                        if (xml.isCharacters())
                            text += xml.text();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                            entry.translations << xml.readElementText();
                    }
                    // Without any form the plain text becomes the one translation, even when it is
                    // empty. An empty <translation> therefore gives a list with one empty string,
                    // which problemsOf() reports as unfinished.
                    if (entry.translations.isEmpty())
                        entry.translations << text;
                }
            }
            if (live)
                result.entries << entry;
        }
    }
    // A parse error ends the outer loop quietly, so it has to be asked for here; the line number
    // leads straight to the broken spot.
    if (xml.hasError())
        result.error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return result;
}

// A message id rather than a sentence: no blank, and an underscore or a
// lower-case letter followed by a capital ("m_locals", "Device_black", "fileLen").
bool isMessageId(const QString& source)
{
    // "MainPage" matches through its "nP" and "file_num" through the underscore, while "English"
    // has neither and "Open folder" fails on the blank.
    static const QRegularExpression id(QStringLiteral("^\\S*(_|[a-z][A-Z])\\S*$"));
    return id.match(source).hasMatch();
}

QSet<QString> placeholders(const QString& text)
{
    // The digits are taken greedily, so "%10" is one placeholder and not "%1" followed by a zero.
    static const QRegularExpression arg(QStringLiteral("%(\\d+|n)"));
    // A set drops order and repeats: a translation may turn "%1 of %2" into "%2 / %1", or use "%1"
    // twice, and still match its source.
    QSet<QString> result;
    auto it = arg.globalMatch(text);
    while (it.hasNext())
        result.insert(it.next().captured(0));
    return result;
}

QString sorted(const QSet<QString>& set)
{
    // A QSet has no fixed order, so the list is sorted to give the same report on every run; the
    // tests compare these lines exactly.
    QStringList list = set.values();
    list.sort();
    return list.join(QLatin1Char(' '));
}

// What the catalogue at committed lacks against what lupdate made of it (updated).
QStringList problemsOf(const Catalogue& committed, const Catalogue& updated)
{
    // Should a key occur twice in the committed catalogue, the later entry replaces the earlier
    // one.
    QHash<QString, Entry> known;
    for (const Entry& entry : committed.entries)
        known.insert(entry.key(), entry);

    QStringList problems;
    // The updated copy leads, because it holds what the sources show now. An entry found only in
    // the committed catalogue is never visited, and a reworded source text counts as missing,
    // since the source is part of the key.
    for (const Entry& fresh : updated.entries) {
        const auto found = known.constFind(fresh.key());
        if (found == known.constEnd()) {
            problems << QStringLiteral("missing      %1").arg(fresh.where());
            continue;
        }
        // From here on the committed entry is judged. Each entry gives at most one line, from the
        // first check it fails: unfinished, then raw id, then placeholders.
        const Entry& entry = found.value();
        // One blank form is enough, so a count with a singular but an empty plural is unfinished
        // too. Trimming makes a lone space count as blank.
        const bool empty = std::any_of(entry.translations.cbegin(), entry.translations.cend(),
                                       [](const QString& text) { return text.trimmed().isEmpty(); });
        if (entry.unfinished || empty) {
            problems << QStringLiteral("unfinished   %1").arg(entry.where());
            continue;
        }
        for (const QString& text : entry.translations) {
            // Only message ids are refused when they read as themselves; a real text such as "OK"
            // may well be its own English translation.
            if (isMessageId(entry.source) && text == entry.source) {
                problems << QStringLiteral("raw id       %1 is translated as itself").arg(entry.where());
                break;
            }
            const QSet<QString> wanted = placeholders(entry.source);
            // For the source "%n file(s)" the set wanted is {%n}. The form "one file" gives the
            // empty set, and adding %n makes the two equal, so it passes. If the source also had
            // "%1", a form without it would still differ after that and be reported.
            const QSet<QString> given = placeholders(text);
            // A numerus form may leave %n out ("one file").
            if (given != wanted && !(wanted.contains(QStringLiteral("%n")) && given + QSet<QString>{"%n"} == wanted)) {
                // The text comes from the catalogue and may hold "%1" itself, so all four values
                // go into one arg() call here as well.
                problems << QStringLiteral("placeholders %1 has {%2}, its translation \"%3\" {%4}")
                                .arg(entry.where(), sorted(wanted), text, sorted(given));
                break;
            }
        }
    }
    return problems;
}

// The error says that the comparison could not be carried out, while problems are its findings.
// With an error set the problems may be incomplete or empty, so an empty list means success only
// when the error is empty too.
struct Run {
    QStringList problems; // per catalogue, each line prefixed with the catalogue's path
    QString error;
};

// Runs lupdate over sourceDirs (relative to root) into copies of the catalogues.
Run check(const QString& root, const QStringList& sourceDirs, const QStringList& catalogues)
{
    Run run;
    // The folder and the copies in it are removed when this goes out of scope. lupdate writes only
    // there, so the committed catalogues stay as they are.
    QTemporaryDir work;
    if (!work.isValid()) {
        run.error = QStringLiteral("no temporary folder");
        return run;
    }
    QStringList copies;
    for (int i = 0; i < catalogues.size(); ++i) {
        // The index in front keeps apart two catalogues with the same file name in different
        // folders; QFile::copy refuses to write over an existing file, so the second would fail
        // without it.
        const QString copy = work.filePath(QStringLiteral("%1_%2").arg(i).arg(QFileInfo(catalogues[i]).fileName()));
        if (!QFile::copy(QDir(root).filePath(catalogues[i]), copy)) {
            run.error = QStringLiteral("cannot read %1").arg(catalogues[i]);
            return run;
        }
        // QFile::copy carries the permissions over, and a read-only checkout would leave lupdate a
        // copy it cannot write.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        copies << copy;
    }

    QProcess lupdate;
    // The source folders are passed as relative paths, so they resolve only from here.
    lupdate.setWorkingDirectory(root);
    // Without obsolete entries and locations, the copies hold just the texts found in the sources.
    // The copies have to come last, because lupdate takes what follows -ts as catalogues to write.
    lupdate.start(QStringLiteral(ZR_LUPDATE), QStringList{"-locations", "none", "-no-obsolete", "-silent"}
                                                  + sourceDirs + QStringList{"-ts"} + copies);
    // Waits up to 60 seconds; a program that could not be started fails here as well. The exit
    // status is tested before the exit code, which means something only after a normal exit.
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
        run.error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return run;
    }
    // "file:line: message": a text lupdate could not read, so no catalogue gets it.
    static const QRegularExpression warning(QStringLiteral("^(.+):(\\d+): (.+)$"));
    // lupdate can succeed and still warn about a text it skipped. Such a text is in neither
    // catalogue, so the comparison below could not notice it, and the warning itself is made a
    // problem. Lines of another shape are passed over.
    for (const QString& line : QString::fromLocal8Bit(lupdate.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (warning.match(line.trimmed()).hasMatch())
            run.problems << QStringLiteral("sources: unreadable text: ") + line.trimmed();
    }

    // Sets each committed catalogue against its own copy, index by index, so copies has to keep
    // the order of catalogues.
    for (int i = 0; i < catalogues.size(); ++i) {
        const Catalogue committed = readCatalogue(QDir(root).filePath(catalogues[i]));
        const Catalogue updated = readCatalogue(copies[i]);
        // Either side failing ends the whole check, since comparing half-read lists would report
        // entries as missing that are there.
        if (!committed.error.isEmpty() || !updated.error.isEmpty()) {
            run.error = committed.error + updated.error;
            return run;
        }
        for (const QString& problem : problemsOf(committed, updated))
            run.problems << catalogues[i] + QStringLiteral(": ") + problem;
    }
    return run;
}

// Punctuation of Chinese typesetting: the CJK symbols block (、。「」【】 ...)
// and the full-width forms (，：；！？（） ...).
bool isFullWidthPunctuation(QChar c)
{
    // The gaps between the ranges are the full-width digits and letters, which are no punctuation.
    // The full-width colon U+FF1A opens the third range, and the ideographic space U+3000 opens
    // the first, so it counts as a mark too.
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF0F) || (u >= 0xFF1A && u <= 0xFF20)
        || (u >= 0xFF3B && u <= 0xFF40) || (u >= 0xFF5B && u <= 0xFF65);
}

// What an English catalogue must not hold: a count without its singular and
// its plural form, or Chinese punctuation inside English text.
QStringList englishProblemsOf(const Catalogue& catalogue)
{
    QStringList problems;
    for (const Entry& entry : catalogue.entries) {
        // The two checks are independent: a count with a bad set of forms can also be reported for
        // its punctuation.
        if (entry.numerus) {
            // English has exactly two forms in Qt's plural rules. Asking for the number alone
            // would let an empty plural through, so each form must also hold more than blanks.
            const bool twoForms = entry.translations.size() == 2
                && std::none_of(entry.translations.cbegin(), entry.translations.cend(),
                                [](const QString& text) { return text.trimmed().isEmpty(); });
            if (!twoForms)
                problems << QStringLiteral("numerus      %1 needs a singular and a plural form, has %2")
                                .arg(entry.where())
                                .arg(entry.translations.size());
        }
        // Names the first mark of the first form that has one and then leaves the entry, so an
        // entry gives at most one such line.
        for (const QString& text : entry.translations) {
            const auto found = std::find_if(text.cbegin(), text.cend(), isFullWidthPunctuation);
            if (found != text.cend()) {
                problems << QStringLiteral("full width   %1 has \"%2\" in \"%3\"").arg(entry.where(), *found, text);
                break;
            }
        }
    }
    return problems;
}

// A Chinese character, a Chinese punctuation mark, or a circled number (a
// step of a list: "①").
bool isChinese(QChar c)
{
    // Works on single UTF-16 units. The first range covers the common ideographs from U+3400 to
    // U+9FFF; rarer ones outside the basic plane arrive as surrogate halves and are not counted.
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || isFullWidthPunctuation(c) || (u >= 0x2460 && u <= 0x24FF);
}

// What a Chinese catalogue must not hold: ASCII punctuation (a comma, a
// colon, a full stop, brackets ...) beside Chinese text, spaces between them
// not counted.
QStringList chineseProblemsOf(const Catalogue& catalogue)
{
    // Only these marks are looked for. A slash, a hyphen or a quotation mark may stand beside
    // Chinese text.
    static const QString ascii = QStringLiteral(",;:!?().");
    QStringList problems;
    for (const Entry& entry : catalogue.entries) {
        for (const QString& text : entry.translations) {
            for (int i = 0; i < text.size(); ++i) {
                if (!ascii.contains(text.at(i)))
                    continue;
                // Looks for the nearest character other than a space on each side; -1 or the
                // text's size means there is none. In "失败, 详情" the comma is at 2, so before is 1
                // (败), and after skips the space at 3 and stops at 4 (详).
                int before = i - 1;
                while (before >= 0 && text.at(before) == QLatin1Char(' '))
                    --before;
                int after = i + 1;
                while (after < text.size() && text.at(after) == QLatin1Char(' '))
                    ++after;
                // One Chinese neighbour is enough. In "Samba (SMB)" the brackets have Latin
                // letters on both sides and pass. The break leaves only this text, so "连接..." is
                // reported once for its first dot.
                if ((before >= 0 && isChinese(text.at(before))) || (after < text.size() && isChinese(text.at(after)))) {
                    problems << QStringLiteral("ascii mark   %1 has \"%2\" in \"%3\"").arg(entry.where(), text.at(i), text);
                    break;
                }
            }
        }
    }
    return problems;
}

// Chinese entries that read as their English source by right, each with why:
// names stay names in every language.
struct SameInBoth {
    const char* context;
    const char* source;
    const char* reason;
};
// A row excuses one source in one context, and both must match exactly. The same text in a second
// context needs a row of its own, as the name listed twice here shows.
const SameInBoth kSameInBoth[] = {
    {"SKDragDrop", "Quorvella", "the product's name"},
    {"ZandorilSdk", "Quorvella", "the product's name"},
    {"QObject", "Vennidor", "a device model's name"},
    {"ShareExtlinkAlert", "QQ", "a messaging service's name"},
    {"SettingsDialog", "English", "a language is offered in its own words"},
    {"DeviceBaseView", "device_ip", "an abbreviation Chinese writes in Latin letters too"},
    {"DeviceBaseView", "device_mac", "an abbreviation Chinese writes in Latin letters too"},
    {"HP_MenuPanel", "hp_usb", "an abbreviation Chinese writes in Latin letters too"},
};

bool mayReadTheSame(const Entry& entry)
{
    // The entry's comment is not looked at, so a row covers every message with that context and
    // source.
    return std::any_of(std::cbegin(kSameInBoth), std::cend(kSameInBoth), [&](const SameInBoth& same) {
        return entry.context == QLatin1String(same.context) && entry.source == QLatin1String(same.source);
    });
}

// Words, as against placeholders, markup and punctuation alone ("%1: %2").
bool hasWords(const QString& text)
{
    // These pieces hold letters of their own: the "n" of "%n", the "b" of "<b>", the "nbsp" of
    // "&nbsp;". Left in, they would make a text without a single word look like one with words.
    static const QRegularExpression noise(QStringLiteral("%(\\d+|n)|<[^>]*>|&\\w+;"));
    // remove() changes the string in place, hence the copy.
    const QString rest = QString(text).remove(noise);
    return std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetter(); });
}

// What a Chinese catalogue must not hold: a text of the client's own left as
// its English source, or as the English catalogue words it, unless named in
// kSameInBoth.
QStringList untranslatedProblemsOf(const Catalogue& chinese, const Catalogue& english)
{
    // Both catalogues use the same key, so each Chinese entry finds the English wording of the
    // very same message.
    QHash<QString, QStringList> worded;
    for (const Entry& entry : english.entries)
        worded.insert(entry.key(), entry.translations);
    QStringList problems;
    for (const Entry& entry : chinese.entries) {
        if (mayReadTheSame(entry))
            continue;
        // The source is always among the texts to compare with, so an entry that the English
        // catalogue lacks is still checked against it.
        const QStringList englishWords = worded.value(entry.key()) + QStringList{entry.source};
        for (const QString& text : entry.translations) {
            // Only a whole text that equals an English one is reported; an English word within a
            // Chinese sentence is not. "%1: %2" equals its source but has no words, so it passes.
            if (hasWords(text) && englishWords.contains(text)) {
                problems << QStringLiteral("english      %1 reads \"%2\"").arg(entry.where(), text);
                break;
            }
        }
    }
    return problems;
}

// Creates the folders on the way, as "pages/Page.qml" needs one. The file is closed on return, so
// its content is on disk before anything reads it. A failed QVERIFY marks the test as failed but
// returns only from this helper.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Wraps messages into a whole catalogue with the single context "Page". lupdate names the context
// of a QML text after its file, so this has to agree with the Page.qml that
// checkerFindsEachFault() writes. readCatalogue() ignores the language attribute, so the English
// cases can use the wrapper too.
QByteArray catalogue(const QByteArray& messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"zh_CN\">\n"
           "<context>\n    <name>Page</name>\n"
           + messages + "</context>\n</TS>\n";
}

} // namespace

// The checkers are first proved on small made-up catalogues and then turned on the real ones, so
// an empty report on the real ones can be believed. Two further tests load the compiled catalogues
// and look up single texts.
class TstCatalogues : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run a slot ending in _data as a test; it calls it first to fill the table
    // for the slot of the same name.
    void checkerFindsEachFault_data();
    void checkerFindsEachFault();
    void everyTextIsTranslated();
    void englishCheckerFindsEachFault_data();
    void englishCheckerFindsEachFault();
    void englishReadsAsEnglish();
    void countsInBothLanguages_data();
    void countsInBothLanguages();
    void chineseCheckerFindsEachFault_data();
    void chineseCheckerFindsEachFault();
    void chineseReadsAsChinese();
    void untranslatedCheckerFindsEachFault_data();
    void untranslatedCheckerFindsEachFault();
    void chineseLeavesNoTextInEnglish();
    void wordings_data();
    void wordings();
};

// The checker on a small tree: each kind of fault is found and named, and a
// complete catalogue passes.
void TstCatalogues::checkerFindsEachFault_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("expected");

    // One text for each check: a plain one, a message id and one with placeholders.
    const QByteArray page = "import QtQuick 2.15\nItem {\n  property string a: qsTr(\"Open folder\")\n"
                            "  property string b: qsTr(\"m_locals\")\n  property string c: qsTr(\"Copied %1 of %2\")\n}\n";
    // The translations are single letters so that the rows below can replace exactly one of them
    // and break one thing at a time.
    const QByteArray complete = "<message><source>Open folder</source><translation>X</translation></message>\n"
                                "<message><source>m_locals</source><translation>Y</translation></message>\n"
                                "<message><source>Copied %1 of %2</source><translation>%2 / %1</translation></message>\n";
    QTest::newRow("complete") << page << complete << QStringList();
    QTest::newRow("missing text") << page
                                  << QByteArray("<message><source>m_locals</source><translation>Y</translation></message>\n"
                                                "<message><source>Copied %1 of %2</source><translation>%1 %2</translation></message>\n")
                                  << QStringList{"t.ts: missing      [Page] \"Open folder\""};
    // The text "X" is still there, so it is the type alone that makes this entry unfinished. The
    // copy is needed because replace() edits the array it is called on.
    QTest::newRow("unfinished text")
        << page
        << QByteArray(complete).replace("<translation>X</translation>", "<translation type=\"unfinished\">X</translation>")
        << QStringList{"t.ts: unfinished   [Page] \"Open folder\""};
    // Nothing marks this entry as unfinished; the blank text alone leads to the same report.
    QTest::newRow("empty translation") << page << QByteArray(complete).replace("<translation>X</translation>", "<translation></translation>")
                                       << QStringList{"t.ts: unfinished   [Page] \"Open folder\""};
    QTest::newRow("raw id") << page << QByteArray(complete).replace("<translation>Y</translation>", "<translation>m_locals</translation>")
                            << QStringList{"t.ts: raw id       [Page] \"m_locals\" is translated as itself"};
    // "%1 copied" yields {%1} against the wanted {%1 %2}. The difference is not a "%n", so no
    // exception applies.
    QTest::newRow("lost placeholder")
        << page << QByteArray(complete).replace("%2 / %1", "%1 copied")
        << QStringList{"t.ts: placeholders [Page] \"Copied %1 of %2\" has {%1 %2}, its translation \"%1 copied\" {%1}"};
    // A text whose entry went away from the sources is not a fault.
    QTest::newRow("stale entry") << page
                                 << complete + "<message><source>Gone</source><translation>Z</translation></message>\n"
                                 << QStringList();
}

// Builds a tiny source tree and runs the real lupdate over it, so its options and its output are
// tested along with the comparison.
void TstCatalogues::checkerFindsEachFault()
{
    QFETCH(QByteArray, qml);
    QFETCH(QByteArray, messages);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath("pages/Page.qml"), qml);
    writeFile(root.filePath("t.ts"), catalogue(messages));
    // The catalogue is named relative to the root, which is why the expected lines begin with
    // "t.ts: ".
    const Run run = check(root.path(), QStringList{"pages"}, QStringList{"t.ts"});
    // Has to come before the comparison: after a failed run the list may be empty, and the rows
    // that expect no problems would pass.
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    QCOMPARE(run.problems, expected);
}

// The same check on the real tree. The build hands in the root and the source folders, the latter
// as one comma-separated string.
void TstCatalogues::everyTextIsTranslated()
{
    const Run run = check(QStringLiteral(ZR_SOURCE_ROOT), QStringLiteral(ZR_I18N_SOURCE_DIRS).split(QLatin1Char(',')), kCatalogues);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    // Shows all problems in one failure, each on its own line, so one run is enough to see
    // everything that needs translating.
    if (!run.problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("\n") + run.problems.join(QLatin1Char('\n')) + QStringLiteral("\n") + kUpdateHint));
}

// These rows expect no "t.ts: " in front, because the test calls englishProblemsOf() directly and
// only check() adds the catalogue's name.
void TstCatalogues::englishCheckerFindsEachFault_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("expected");

    const QByteArray counted = "<message numerus=\"yes\"><source>%n file(s)</source><translation>"
                               "<numerusform>%n file</numerusform><numerusform>%n files</numerusform>"
                               "</translation></message>\n";
    const QByteArray plain = "<message><source>Name</source><translation>Name: first</translation></message>\n";
    QTest::newRow("sound") << counted + plain << QStringList();
    QTest::newRow("count with one form")
        << QByteArray(counted).replace("<numerusform>%n files</numerusform>", "") + plain
        << QStringList{"numerus      [Page] \"%n file(s)\" needs a singular and a plural form, has 1"};
    // Both forms are there, so the line says "has 2"; it is the blank second one that is refused.
    QTest::newRow("count with an empty plural")
        << QByteArray(counted).replace("<numerusform>%n files</numerusform>", "<numerusform> </numerusform>") + plain
        << QStringList{"numerus      [Page] \"%n file(s)\" needs a singular and a plural form, has 2"};
    // The three bytes are the UTF-8 form of U+FF1A, as the file holds it; the expected line spells
    // the same character as a UTF-16 escape.
    QTest::newRow("full-width colon") << counted + QByteArray(plain).replace("Name: first", "Name\xef\xbc\x9a first")
                                      << QStringList{QStringLiteral("full width   [Page] \"Name\" has \"\uff1a\" in \"Name\uff1a first\"")};
    // The text holds two marks, but only the opening one is named, since the search stops at the
    // first.
    QTest::newRow("full-width brackets")
        << counted + QByteArray(plain).replace("Name: first", "\xe3\x80\x90Name\xe3\x80\x91")
        << QStringList{QStringLiteral("full width   [Page] \"Name\" has \"\u3010\" in \"\u3010Name\u3011\"")};
    // The singular is in order here, which shows that the forms after the first are searched too.
    QTest::newRow("full-width comma in a plural")
        << QByteArray(counted).replace("%n files", "%n\xef\xbc\x8c files") + plain
        << QStringList{QStringLiteral("full width   [Page] \"%n file(s)\" has \"\uff0c\" in \"%n\uff0c files\"")};
}

// Needs no lupdate: the catalogue is written, read back and judged as it stands.
void TstCatalogues::englishCheckerFindsEachFault()
{
    QFETCH(QByteArray, messages);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath("t.ts"), catalogue(messages));
    const Catalogue read = readCatalogue(root.filePath("t.ts"));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(englishProblemsOf(read), expected);
}

// The English catalogue speaks English: counts through numerus forms with a
// singular and a plural, and no Chinese punctuation.
void TstCatalogues::englishReadsAsEnglish()
{
    const Catalogue english = readCatalogue(QDir(QStringLiteral(ZR_SOURCE_ROOT)).filePath(kCatalogues.first()));
    QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
    // Without a single count in the catalogue the check of the forms would pass with nothing to
    // look at, so at least one has to be there.
    QVERIFY(std::any_of(english.entries.cbegin(), english.entries.cend(), [](const Entry& e) { return e.numerus; }));
    const QStringList problems = englishProblemsOf(english);
    if (!problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

// A count picks its English form by number; the Chinese text, with one form,
// reads as before for every number.
void TstCatalogues::countsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    // These sources carry "%1" and not "%n": the number passed to translate() only picks the form,
    // and the "%1" stays in the result. That is why the expected texts still contain it.
    const QString upload = QStringLiteral("%1 file Add upload file completed");
    const QString status = QStringLiteral("Total %1 Item, Loaded %2 Item, Selected %3 Item");
    QTest::newRow("en one upload") << "en" << "ZandorilTab" << upload << 1
                                   << "The %1 item has been added to the upload queue";
    QTest::newRow("en three uploads") << "en" << "ZandorilTab" << upload << 3
                                      << "The %1 items have been added to the upload queue";
    QTest::newRow("zh one upload") << "zh_CN" << "ZandorilTab" << upload << 1
                                   << QStringLiteral("%1 个文件已加入上传队列");
    QTest::newRow("zh three uploads") << "zh_CN" << "ZandorilTab" << upload << 3
                                      << QStringLiteral("%1 个文件已加入上传队列");
    QTest::newRow("en one item") << "en" << "CellStatusBar" << status << 1 << "Total %1 item, loaded %2, selected %3";
    // Zero takes the plural in English, just as three does above; only one takes the singular.
    QTest::newRow("en no item") << "en" << "CellStatusBar" << status << 0 << "Total %1 items, loaded %2, selected %3";
    // Here the same source is looked up in another context, which is an entry of its own with its
    // own translation.
    QTest::newRow("zh two items") << "zh_CN" << "TS_StatusBar" << status << 2
                                  << QStringLiteral("共 %1 项，已加载 %2 项，已选 %3 项");
}

void TstCatalogues::countsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(int, count);
    QFETCH(QString, expected);

    // The translator is asked directly and never installed, so no other catalogue can answer in
    // its place. A text it does not hold comes back empty and fails the comparison.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("zandoril_ui_") + language, QStringLiteral(ZR_QM_DIR)));
    QCOMPARE(translator.translate(qPrintable(context), qPrintable(source), nullptr, count), expected);
}

void TstCatalogues::chineseCheckerFindsEachFault_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("expected");

    // The bytes spell 失败（%1）, with full-width brackets. The second entry shows that ASCII brackets
    // are fine as long as their neighbours are Latin.
    const QByteArray sound = "<message><source>Failed</source><translation>\xe5\xa4\xb1\xe8\xb4\xa5\xef\xbc\x88%1\xef\xbc\x89"
                             "</translation></message>\n"
                             "<message><source>Rows</source><translation>Samba (SMB) %1/%2</translation></message>\n";
    QTest::newRow("sound") << sound << QStringList();
    QTest::newRow("comma and space after Chinese")
        << sound + "<message><source>Detail</source><translation>\xe5\xa4\xb1\xe8\xb4\xa5, \xe8\xaf\xa6\xe6\x83\x85"
                   "</translation></message>\n"
        << QStringList{QStringLiteral("ascii mark   [Page] \"Detail\" has \",\" in \"\u5931\u8d25, \u8be6\u60c5\"")};
    // The first character is the circled one, U+2460. It counts as Chinese, so the full stop after
    // it is refused.
    QTest::newRow("full stop after a step's number")
        << sound + "<message><source>Step</source><translation>\xe2\x91\xa0.\xe8\xae\xbe\xe7\xbd\xae</translation></message>\n"
        << QStringList{QStringLiteral("ascii mark   [Page] \"Step\" has \".\" in \"\u2460.\u8bbe\u7f6e\"")};
    // Three dots give one line and not three, because the check leaves the text at its first
    // fault.
    QTest::newRow("dots after Chinese")
        << sound + "<message><source>Wait</source><translation>\xe8\xbf\x9e\xe6\x8e\xa5...</translation></message>\n"
        << QStringList{QStringLiteral("ascii mark   [Page] \"Wait\" has \".\" in \"\u8fde\u63a5...\"")};
    // The opening bracket follows 败 directly and is reported. The closing one stands after the "1"
    // of the placeholder, with nothing behind it.
    QTest::newRow("brackets after Chinese")
        << QByteArray("<message><source>Failed</source><translation>\xe5\xa4\xb1\xe8\xb4\xa5(%1)</translation></message>\n")
        << QStringList{QStringLiteral("ascii mark   [Page] \"Failed\" has \"(\" in \"\u5931\u8d25(%1)\"")};
}

void TstCatalogues::chineseCheckerFindsEachFault()
{
    QFETCH(QByteArray, messages);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath("t.ts"), catalogue(messages));
    const Catalogue read = readCatalogue(root.filePath("t.ts"));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(chineseProblemsOf(read), expected);
}

// Chinese text is punctuated the Chinese way throughout.
void TstCatalogues::chineseReadsAsChinese()
{
    const Catalogue chinese = readCatalogue(QDir(QStringLiteral(ZR_SOURCE_ROOT)).filePath(kCatalogues.last()));
    QVERIFY2(chinese.error.isEmpty(), qPrintable(chinese.error));
    const QStringList problems = chineseProblemsOf(chinese);
    if (!problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

// Each row gives the same message in both languages. The "%1" in the templates is only a slot that
// replace() fills, except in the pair of the last row, where it is a real placeholder.
void TstCatalogues::untranslatedCheckerFindsEachFault_data()
{
    QTest::addColumn<QByteArray>("chinese");
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QStringList>("expected");

    const QByteArray tip = "<message><source>tray tip</source><translation>%1</translation></message>\n";
    const QByteArray english = QByteArray(tip).replace("%1", "Tray tip");
    QTest::newRow("translated") << QByteArray(tip).replace("%1", "\xe6\x89\x98\xe7\x9b\x98") << english
                                << QStringList();
    // The English catalogue says "Tray tip" with a capital, so this is caught by the comparison
    // with the source alone.
    QTest::newRow("left as its source") << QByteArray(tip).replace("%1", "tray tip") << english
                                        << QStringList{"english      [Page] \"tray tip\" reads \"tray tip\""};
    // The reverse case: the text differs from its source by the capital and is caught only through
    // the English catalogue.
    QTest::newRow("left as the English wording") << english << english
                                                 << QStringList{"english      [Page] \"tray tip\" reads \"Tray tip\""};
    const QByteArray count = "<message numerus=\"yes\"><source>%n file(s)</source><translation>"
                             "<numerusform>%1</numerusform></translation></message>\n";
    // Once "%n" is taken out, " files" still has letters, so the form counts as words and is
    // compared.
    QTest::newRow("count left in English")
        << QByteArray(count).replace("%1", "%n files") << QByteArray(count).replace("%1", "%n files")
        << QStringList{"english      [Page] \"%n file(s)\" reads \"%n files\""};
    const QByteArray pair = "<message><source>%1: %2</source><translation>%1: %2</translation></message>\n";
    QTest::newRow("placeholders and marks alone") << pair << pair << QStringList();
}

// Both files come from the same wrapper and so share the context "Page"; without that the keys
// would differ and the English wording would not be found.
void TstCatalogues::untranslatedCheckerFindsEachFault()
{
    QFETCH(QByteArray, chinese);
    QFETCH(QByteArray, english);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath("zh.ts"), catalogue(chinese));
    writeFile(root.filePath("en.ts"), catalogue(english));
    const Catalogue zh = readCatalogue(root.filePath("zh.ts"));
    const Catalogue en = readCatalogue(root.filePath("en.ts"));
    QVERIFY2(zh.error.isEmpty() && en.error.isEmpty(), qPrintable(zh.error + en.error));
    QCOMPARE(untranslatedProblemsOf(zh, en), expected);
}

// Every text of the client's own reads in Chinese in the Chinese catalogue;
// only names may read the same in both.
void TstCatalogues::chineseLeavesNoTextInEnglish()
{
    const QDir root(QStringLiteral(ZR_SOURCE_ROOT));
    const Catalogue english = readCatalogue(root.filePath(kCatalogues.first()));
    const Catalogue chinese = readCatalogue(root.filePath(kCatalogues.last()));
    QVERIFY2(english.error.isEmpty() && chinese.error.isEmpty(), qPrintable(english.error + chinese.error));
    // The Chinese catalogue goes first: it is the one judged, and the English one only supplies
    // the wordings to compare with.
    const QStringList problems = untranslatedProblemsOf(chinese, english);
    if (!problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

// What people read on buttons, titles and states says what it is: a button
// names its action, a title names the dialog, a state reads as a state, and
// one word is written one way.
void TstCatalogues::wordings_data()
{
    // The source is just the key of a message here and may say something else than the text people
    // read. An empty comment stands for none.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expected");

    QTest::newRow("batch button") << "en" << "CopyFileFailListAlert" << "Batch Delete" << "" << "Batch cancel";
    QTest::newRow("restore title") << "en" << "PG_DataPanel" << "Restore File Tip" << "" << "Restore files";
    QTest::newRow("delete title") << "en" << "PG_DataPanel" << "Delete File Tip" << "" << "Delete permanently";
    QTest::newRow("empty bin title") << "en" << "PG_DataPanel" << "Clear Up Tip" << "" << "Empty the recycle bin";
    QTest::newRow("new task OK") << "en" << "SD_AddTaskDialog" << "OK" << "" << "OK";
    QTest::newRow("folder chooser") << "en" << "MainPage" << "Select Folder" << "" << "Select a folder";
    // The source names an action, but in this context the text is the state of a row, so it has to
    // read "Paused".
    QTest::newRow("paused row") << "en" << "transfer" << "Pause" << "" << "Paused";
    QTest::newRow("qr cancelled") << "en" << "QRCode" << "User Cancel" << "" << "Sign-in was cancelled on the phone";
    QTest::newRow("qr expired") << "en" << "QRCode" << "Code Invalid" << "" << "This QR code has expired";
    // This row and the next belong together: the menu entry and the title of the dialog have to
    // use the same words.
    QTest::newRow("members entry") << "en" << "PubGroupRightMenu" << "Manager" << "" << "Manage members";
    QTest::newRow("members title") << "en" << "EditerGroupUserAlert" << "Manager" << "" << "Manage members";
    QTest::newRow("label count column") << "en" << "CellHeadBar" << "file_num" << "" << "Number";
    // One source, one wording wherever the same thing is meant.
    QTest::newRow("failed copies count column") << "en" << "CopyFileFailListAlert" << "file_num" << "" << "Number";
    QTest::newRow("failed copies count column, zh") << "zh_CN" << "CopyFileFailListAlert" << "file_num" << ""
                                                    << QStringLiteral("\u6570\u91cf");
    QTest::newRow("members entry of a member") << "en" << "PubGroup2RightMenu" << "Member Info" << "" << "Members";
    QTest::newRow("members title of a member") << "en" << "EditerGroupUserAlert" << "Member Info" << "" << "Members";
    QTest::newRow("offer title") << "en" << "main" << "New version" << "" << "New version";
    QTest::newRow("download title") << "en" << "ZandorilUpgrade" << "New Version" << "" << "New version";
    // The same message stands once in each of these contexts, and each is a separate entry that
    // could drift away from the others. The context goes into the row's name so that a failure
    // tells which one did.
    for (const char* model : {"ExtlinkFileBaseModel", "FileListModel", "FileRowsModel", "GroupListModel",
                              "LabelListModel", "MediaListModel"}) {
        QTest::addRow("nothing selected, %s", model)
            << "en" << model << "not selected item." << "" << "Nothing selected.";
        QTest::addRow("nothing selected, %s, zh", model) << "zh_CN" << model << "not selected item." << ""
                                                         << QStringLiteral("\u672a\u9009\u62e9\u9879\u76ee\u3002");
    }
    QTest::newRow("link delete title") << "en" << "ExtlinkListPage" << "Delete share link" << "" << "Delete share link";
    QTest::newRow("link delete title, zh") << "zh_CN" << "ExtlinkListPage" << "Delete share link" << ""
                                           << QStringLiteral("\u5220\u9664\u5206\u4eab\u94fe\u63a5");
    QTest::newRow("link delete button") << "en" << "ExtlinkListPage" << "I know the risk" << "" << "I know the risk";
    QTest::newRow("group delete check") << "en" << "PubGroupListPage" << "I know the risk" << "" << "I know the risk";
    QTest::newRow("upload full") << "en" << "ZandorilUpload" << "Capacity is full" << "" << "Storage is full";
    // An upload's first state is no BitTorrent's.
    QTest::newRow("upload preparing") << "en" << "transfer" << "File Parsing" << "" << "Preparing the file";
    QTest::newRow("copy full") << "en" << "CopyFailModel" << "Capacity is full" << "" << "Storage is full";
    QTest::newRow("upload full, zh") << "zh_CN" << "ZandorilUpload" << "Capacity is full" << ""
                                     << QStringLiteral("\u5b58\u50a8\u7a7a\u95f4\u5df2\u6ee1");
    // Chinese puts the full-width colon U+FF1A here and drops the space after it.
    QTest::newRow("label and value, zh") << "zh_CN" << "DeviceUserView" << "%1: %2" << ""
                                         << QStringLiteral("%1\uff1a%2");
    // Only the two rows below carry a comment. It tells translators what the bare "%1, %2" stands
    // for and is passed to the lookup as its disambiguation.
    const QString detail = QStringLiteral("a failure, then the link to its details");
    QTest::newRow("failure and link, en") << "en" << "transfer" << "%1, %2" << detail << "%1, %2";
    QTest::newRow("failure and link, zh") << "zh_CN" << "transfer" << "%1, %2" << detail << QStringLiteral("%1\uff0c%2");
}

void TstCatalogues::wordings()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, comment);
    QFETCH(QString, expected);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("zandoril_ui_") + language, QStringLiteral(ZR_QM_DIR)));
    // Kept in a variable because constData() only points into it, and the pointer has to stay
    // valid during the lookup.
    const QByteArray disambiguation = comment.toUtf8();
    // An empty comment is passed as a null pointer, meaning no disambiguation. No number is given
    // either, as these texts are no counts.
    QCOMPARE(translator.translate(qPrintable(context), source.toUtf8().constData(),
                                  comment.isEmpty() ? nullptr : disambiguation.constData()),
             expected);
}

QTEST_GUILESS_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
