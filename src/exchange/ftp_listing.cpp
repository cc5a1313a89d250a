/*
 * Turns the text of a server listing into entries, writes entries out as the text the exchange
 * procedures read, and searches that text. The two parsers give the same kind of list from
 * different server formats. listingText then closes each folder name with "/", and decoupe_liste,
 * repertoire_present and fichier_present rely on that mark to tell a folder from a file. Nothing
 * is kept from one call to the next except compiled patterns.
 */
#include "exchange/ftp_listing.h"

#include "exchange/server_layout.h"

#include <QRegularExpression>

namespace kestrane::exchange {

namespace {

QStringList lines(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

}  // namespace

QList<FtpEntry> parseMachineListing(const QString& text) {
    QList<FtpEntry> entries;
    for (const QString& line : lines(text)) {
        // Only the first space separates: "type=dir;size=0; My folder" gives the name "My folder",
        // its own space kept.
        const qsizetype space = line.indexOf(u' ');
        if (space < 0) {
            continue;
        }
        QString type;
        for (const QString& fact : line.left(space).split(u';', Qt::SkipEmptyParts)) {
            if (fact.startsWith(QStringLiteral("type="), Qt::CaseInsensitive)) {
                type = fact.mid(5).toLower();
            }
        }
        if (type == u"file" || type == u"dir") {
            entries.append({line.mid(space + 1), type == u"dir"});
        }
    }
    return entries;
}

QList<FtpEntry> parsePlainListing(const QString& text) {
    // A single blank is taken between the time column and the name, so a name that begins with
    // spaces keeps them.
    static const QRegularExpression unix(
        QStringLiteral(R"(^([-dl])[-rwxsStTl]{9}\S*\s+\d+\s+\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\S+\s(.*)$)"));
    static const QRegularExpression dos(
        QStringLiteral(R"(^\d\d-\d\d-\d\d+\s+\d\d:\d\d(?:AM|PM)?\s+(<DIR>|\d+)\s+(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> entries;
    for (const QString& line : lines(text)) {
        if (const auto match = unix.match(line); match.hasMatch()) {
            QString name = match.captured(2);
            if (match.captured(1) == u"l") {
                // A link shown as "last -> data/x" is kept as "last". It counts as a file, since
                // only the letter "d" makes a folder.
                name = name.section(QStringLiteral(" -> "), 0, 0);
            }
            entries.append({name, match.captured(1) == u"d"});
        } else if (const auto match = dos.match(line); match.hasMatch()) {
            entries.append({match.captured(2), match.captured(1).compare(u"<DIR>", Qt::CaseInsensitive) == 0});
        }
    }
    entries.removeIf([](const FtpEntry& entry) { return entry.name == u"." || entry.name == u".."; });
    return entries;
}

QString listingText(const QList<FtpEntry>& entries, const QString& name) {
    QString text;
    for (const FtpEntry& entry : entries) {
        if (!isSafeListedName(entry.name) || (!name.isEmpty() && !sameServerName(entry.name, name))) {
            continue;
        }
        text += entry.name + (entry.folder ? QStringLiteral("/\r\n") : QStringLiteral("\r\n"));
    }
    return text;
}

QStringList decoupe_liste(const QString& text, bool leaveOutNational) {
    QStringList names;
    QString name;
    for (const QChar ch : text) {
        if (ch == u'/') {
            const bool national = leaveOutNational && sameServerName(name, kNationalFolderName);
            if (!national && isSafeListedName(name)) {
                names.append(name);
            }
            name.clear();
        } else if (ch == u'\r' || ch == u'\n') {
            // With the lines "README" and "DATA/", this empties the name after README, so the
            // slash adds "DATA" and not "READMEDATA".
            name.clear();
        } else if (ch.unicode() > 32) {
            name.append(ch);
        }
    }
    return names;
}

bool repertoire_present(const QString& listing, const QString& name, bool ignoreCase) {
    const QString wanted = name + u'/';
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype at = listing.indexOf(wanted, 0, sensitivity); at >= 0;
         at = listing.indexOf(wanted, at + 1, sensitivity)) {
        // Looking for "DATA" in the lines "OLDDATA/" and "DATA/", the first hit is at 3, after a
        // "D", and is passed over; the second, at 10, follows a line break and counts.
        if (at == 0 || listing[at - 1].unicode() <= 32) {
            return true;
        }
    }
    return false;
}

bool fichier_present(const QString& listing, const QString& name) {
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    for (const QString& line : listing.split(lineBreaks, Qt::SkipEmptyParts)) {
        // A folder's line ends with "/", so a folder "DATA" is not taken for a file "DATA".
        if (line.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace kestrane::exchange
