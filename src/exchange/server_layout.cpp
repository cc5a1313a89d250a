/*
 * Builds the folder paths of the exchange, as lists of names for the server and as strings ending
 * in '/' for the local disk, and judges the names a listing gives. The local paths are resolved
 * one level at a time through ExchangeFolder::entry, so an existing folder is used in the case it
 * has on disk. The path builders do not check the names they are given: isSafeListedName has to be
 * applied first to a name that came from a listing.
 */
#include "exchange/server_layout.h"

#include "platform/nocase_files.h"

namespace kestrane::exchange {

namespace {

// Longer than any district identifier (the settings keep 50 characters), year
// folder or file of the exchange.
constexpr qsizetype kMaxListedNameLength = 64;

}  // namespace

QString yearFolderName(const QString& schoolYear, int trimester) {
    return schoolYear + u'_' + QString::number(trimester);
}

bool isSchoolYear(const QString& text) {
    if (text.size() != 8) {
        return false;
    }
    // Compared with '0' to '9' rather than by Unicode class, so digits of other scripts are
    // refused.
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9') {
            return false;
        }
    }
    // "20052006" passes since 2005 + 1 is 2006; "20052007" does not, nor does "99990000", where
    // 10000 is compared with 0.
    return text.left(4).toInt() + 1 == text.mid(4).toInt();
}

QStringList importFolder() { return {kImportFolderName}; }

QStringList districtFolder(const QString& districtId) { return {kImportFolderName, districtId}; }

QStringList campaignFolder(const QString& districtId, const QString& schoolYear, int trimester) {
    return {kImportFolderName, districtId, yearFolderName(schoolYear, trimester)};
}

QStringList nationalFolder() { return {kImportFolderName, kNationalFolderName}; }

QStringList nationalYearFolder(const QString& schoolYear) {
    return {kImportFolderName, kNationalFolderName, schoolYear};
}

QStringList updateFolder() { return {kUpdateFolderName}; }

QStringList schoolNationalFolder() { return {QStringLiteral("ZIV"), QStringLiteral("fichiers"), kNationalFolderName}; }

bool sameServerName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isSafeListedName(const QString& name) {
    // ".." is refused anywhere in the name, so "a..b" fails too; a single "." is refused only when
    // it is the whole name.
    if (name.isEmpty() || name == u"." || name.contains(QStringLiteral("..")) || name.size() > kMaxListedNameLength ||
        name.startsWith(u'-')) {
        return false;
    }
    for (const QChar ch : name) {
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch == u'*' || ch == u'?') {
            return false;
        }
        switch (ch.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

ExchangeFolder::ExchangeFolder(const QString& root) : root_(platform::withTrailingSlash(root)) {}

QString ExchangeFolder::natecol() const { return entry(root_, QStringLiteral("Natecol")) + u'/'; }

QString ExchangeFolder::resuKrpDistrict(const QString& districtId) const {
    return entry(entry(root_, QStringLiteral("ResuKRP")) + u'/', districtId) + u'/';
}

QString ExchangeFolder::resuKrpYear(const QString& districtId, const QString& yearFolder) const {
    return entry(resuKrpDistrict(districtId), yearFolder) + u'/';
}

QString ExchangeFolder::update() const { return entry(root_, QStringLiteral("MAJ")) + u'/'; }

QString ExchangeFolder::entry(const QString& folder, const QString& name) {
    // An empty result means that no such entry exists: the name is then used as given, which lets
    // a caller build the path of a folder still to be made.
    const QString found = platform::findNoCase(folder, name);
    return found.isEmpty() ? platform::withTrailingSlash(folder) + name : found;
}

}  // namespace kestrane::exchange
