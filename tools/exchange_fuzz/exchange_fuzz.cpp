// Feeds arbitrary bytes, as the exchange server could send them, to every
// reader of what comes from it: the two forms of a plain listing (Unix and
// DOS) and the machine listing, version.txt, a district set's expcamp.txt and
// the settings file Lumar.ini; and, as a procedure or the settings could
// write them, to the FTP command texts and the account a connection opens
// with. Whatever a reader accepts and passes on must be fit for its use: a
// name that becomes part of a path or of a command is safe as one and shows
// as it is, a text shown or stored holds no control character and no more
// than its place holds, and nothing sent to the server can end its command
// line. Any other outcome aborts.
#include "exchange/ftp_command.h"
#include "exchange/ftp_listing.h"
#include "exchange/lumar_ini.h"
#include "exchange/program_version.h"
#include "exchange/server_account.h"
#include "exchange/server_export.h"
#include "exchange/server_layout.h"
#include "exchange/version_file.h"
#include "import/campaign_merge.h"
#include "import/descriptor.h"
#include "import/district_incorporation.h"
#include "import/district_set_checks.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kestrane::exchange::accountRefusal;
using kestrane::exchange::decoupe_liste;
using kestrane::exchange::FtpCommand;
using kestrane::exchange::FtpEntry;
using kestrane::exchange::identifierNeedsPrompt;
using kestrane::exchange::isSafeListedName;
using kestrane::exchange::listingText;
using kestrane::exchange::LumarIni;
using kestrane::exchange::parseMachineListing;
using kestrane::exchange::parsePlainListing;
using kestrane::exchange::ProgramVersion;
using kestrane::exchange::readVersionLine;
using kestrane::exchange::ServerAccount;
using kestrane::import::DescriptorTables;

[[noreturn]] void fault(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, qUtf8Printable(text));
    std::abort();
}

// Whether `text` holds a control character other than those of `allowed`.
bool holdsControl(const QString& text, QStringView allowed = {}) {
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control && !allowed.contains(ch)) {
            return true;
        }
    }
    return false;
}

// Whether a name taken from the server would not show as it is, or would
// read as a wildcard or an option: a control or invisible formatting
// character (the bidirectional controls among them), a line or paragraph
// separator, "*", "?", or a leading "-".
bool unfitToShow(const QString& name) {
    if (name.startsWith(u'-') || name.contains(u'*') || name.contains(u'?')) {
        return true;
    }
    for (const QChar ch : name) {
        switch (ch.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A name safe as a path or as a command argument that also shows as it is.
void checkListedName(const char* what, const QString& name) {
    if (!isSafeListedName(name) || unfitToShow(name)) {
        fault(what, name);
    }
}

// Every entry shown in a listing text is a safe name, alone on its line;
// every folder name taken from that text is a safe name.
void checkListing(const QList<FtpEntry>& entries) {
    QString whole;
    for (const FtpEntry& entry : entries) {
        const QString line = listingText({entry});
        if (line.isEmpty()) {
            continue;
        }
        checkListedName("unsafe name shown in a listing", entry.name);
        if (line != entry.name + (entry.folder ? QStringLiteral("/\r\n") : QStringLiteral("\r\n"))) {
            fault("listing line other than its name", line);
        }
        whole += line;
    }
    if (listingText(entries) != whole) {
        fault("listing text other than its lines", listingText(entries));
    }
    for (const bool leaveOutNational : {false, true}) {
        for (const QString& name : decoupe_liste(whole, leaveOutNational)) {
            checkListedName("unsafe folder name from a listing", name);
        }
    }
}

void checkListings(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    checkListing(parsePlainListing(text));
    checkListing(parseMachineListing(text));
    // Folder names are split from any text, not only from listings.
    for (const QString& name : decoupe_liste(text, false)) {
        checkListedName("unsafe folder name from a text", name);
    }
}

// A command text the command layer accepts gives the server only safe names:
// the entry looked for, entered, made, sent, fetched or deleted. Read as
// UTF-8 and byte by byte, so that every control character is tried.
void checkCommands(const QByteArray& bytes) {
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const FtpCommand command = FtpCommand::parse(text);
        switch (command.kind) {
        case FtpCommand::Kind::Invalid:
        case FtpCommand::Kind::Cdup:
        case FtpCommand::Kind::Quit:
            if (!command.remoteName.isEmpty() || !command.localPath.isEmpty()) {
                fault("command without arguments given some", text);
            }
            break;
        case FtpCommand::Kind::Dir:
            if (!command.remoteName.isEmpty()) {
                checkListedName("unsafe name in a listing command", command.remoteName);
            }
            break;
        default:
            checkListedName("unsafe name in a command", command.remoteName);
            break;
        }
    }
}

// An account the command layer lets open a connection (the address, the
// login and the password, taken here as three lines of the bytes) holds no
// control character, which would end its USER or PASS line and start
// another command.
void checkAccount(const QByteArray& bytes) {
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const QString site = text.section(u'\n', 0, 0);
        const QString login = text.section(u'\n', 1, 1);
        const QString password = text.section(u'\n', 2);
        if (accountRefusal({site, login, password}).isEmpty() &&
            (holdsControl(site) || holdsControl(login) || holdsControl(password))) {
            fault("account with a control character let through", text);
        }
    }
}

QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::abort();
    }
    return file.fileName();
}

// A version line read is one line of text (tabs and form feeds are text),
// and the version it gives is numbers separated by dots.
void checkVersionFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const kestrane::Result<QString> line = readVersionLine(written(dir, QStringLiteral("version.txt"), bytes));
    if (!line) {
        return;
    }
    if (holdsControl(*line, u"\t\f") || *line != line->trimmed()) {
        fault("version line with a control character or blanks around it", *line);
    }
    static const QRegularExpression version(QStringLiteral(R"(^\d+(\.\d+)*$)"));
    const QString text = ProgramVersion::fromLine(*line).text();
    if (!version.match(text).hasMatch()) {
        fault("version other than numbers and dots", text);
    }
}

// A district set's descriptor that its check accepts gives texts without a
// control character, and the name its set is merged under fits a label,
// whether the district comes from the server's folder or from the descriptor.
void checkDistrictDescriptor(const QTemporaryDir& dir, const QByteArray& bytes) {
    DescriptorTables tables;
    const QString path = written(dir, QStringLiteral("expcamp.txt"), bytes);
    if (!kestrane::import::lit_ecole2(tables, path, 1) || !kestrane::import::checkDistrictDescriptor(tables)) {
        return;
    }
    for (const QString* field : {&tables.desc_nom[1], &tables.desc_coll[1], &tables.desc_date[1]}) {
        if (holdsControl(*field) || field->size() > kestrane::import::kMaxDescriptorFieldLength) {
            fault("descriptor field accepted with a control character or too long", *field);
        }
    }
    for (const QString& district : {QStringLiteral("NORD"), tables.desc_coll[1]}) {
        const QString label = kestrane::import::mergeOperationLabel(
            kestrane::import::districtSetName(tables.desc_nom[1], district, QStringLiteral("20052006_2")));
        if (label.size() > kestrane::import::kMaxOperationLabelLength) {
            fault("operation label longer than a label holds", label);
        }
    }
}

// The records of a settings file are short texts; a district identifier
// that the export takes without asking again is a safe name.
void checkSettingsFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const kestrane::Result<LumarIni> file = LumarIni::read(written(dir, QStringLiteral("Lumar.ini"), bytes));
    if (!file) {
        return;
    }
    for (int record = 1; record <= LumarIni::kRecordCount; ++record) {
        if (file->text(record).size() > LumarIni::kTextSize) {
            fault("settings record longer than its place", file->text(record));
        }
    }
    const QString identifier = file->text(LumarIni::kIdentifiant);
    if (!identifierNeedsPrompt(identifier) && !isSafeListedName(identifier.trimmed())) {
        fault("unsafe district identifier taken", identifier);
    }
    const ServerAccount account{file->text(LumarIni::kSite), file->text(LumarIni::kCodeAcces),
                                file->text(LumarIni::kMotDePasse)};
    if (accountRefusal(account).isEmpty() &&
        (holdsControl(account.site) || holdsControl(account.login) || holdsControl(account.motDePasse))) {
        fault("account of the settings file with a control character let through", account.login);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkListings(bytes);
    checkVersionFile(dir, bytes);
    checkDistrictDescriptor(dir, bytes);
    checkSettingsFile(dir, bytes);
    checkCommands(bytes);
    checkAccount(bytes);
    return 0;
}
