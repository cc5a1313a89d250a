#include "store/compaction.h"

#include "store/database.h"
#include "store/database_soundness.h"
#include "store/delivered_database.h"
#include "store/stock_indexes.h"

#include "platform/nocase_files.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <future>
#include <system_error>
#include <unistd.h>

namespace kestrane::store {

namespace {

// The files the compaction keeps beside a database, named after it: for
// BDD.MDB, the compacted copy BDD2.MDB, the previous database BDD.OLD between
// the moment the copy takes its place and the moment it becomes the backup
// BDD.BAK.
struct CompanionNames {
    explicit CompanionNames(const QFileInfo& database)
        : compacted(database.completeBaseName() + u'2' +
                    (database.suffix().isEmpty() ? QString() : u'.' + database.suffix())),
          backup(database.completeBaseName() + QStringLiteral(".BAK")),
          previous(database.completeBaseName() + QStringLiteral(".OLD")) {}

    QString compacted;
    QString backup;
    QString previous;
};

// The file that holds the database `database`: the file its symbolic link
// leads to, else itself.
QString databaseFile(const QString& database) {
    const QFileInfo entry(database);
    return entry.isSymLink() && entry.exists() ? entry.canonicalFilePath() : database;
}

// The work folder's database and its companions, each found in any case. A
// database that is a symbolic link is compacted where its file lies, so that
// the link goes on reaching it: its companions are beside that file, named
// after it.
struct WorkFiles {
    explicit WorkFiles(const QString& workFolder)
        : folder(platform::withTrailingSlash(workFolder)),
          database(workDatabasePath(workFolder)),
          file(databaseFile(database)),
          home(platform::withTrailingSlash(QFileInfo(file).path())),
          names(QFileInfo(file == database ? QString::fromLatin1(kDatabaseFileName) : file)),
          compacted(inHome(names.compacted)),
          backup(inHome(names.backup)),
          previous(inHome(names.previous)) {}

    QString inHome(const QString& name) const {
        const QString found = platform::findNoCase(home, name);
        return found.isEmpty() ? home + name : found;
    }

    QString folder;
    QString database;  // as the work folder names it
    QString file;      // the database's own file
    QString home;      // the folder of `file`
    CompanionNames names;
    QString compacted;
    QString backup;
    QString previous;
};

enum class Soundness { Sound, Damaged, Unusable };

struct Checked {
    Soundness soundness;
    Status status;
};

Status damagedDatabase(const QString& path) {
    return Status::failure(QStringLiteral("La base de données %1 est endommagée.").arg(path));
}

// How far a database is checked.
enum class Check {
    // All that SQLite's integrity check proves (checkSoundness).
    Whole,
    // SQLite's quick check alone: enough for the copy that VACUUM INTO makes
    // of a database found whole, as the copy's indexes are the database's,
    // entry for entry, or made again from the copy's rows.
    Structure,
};

Status checkConnection(const Connection& connection, Check check) {
    if (check == Check::Whole) {
        return checkSoundness(connection);
    }
    Result<Statement> quick = connection.prepare(QStringLiteral("PRAGMA quick_check"));
    if (!quick || !quick->step(nullptr) || quick->value(0).toString() != u"ok") {
        return Status::failure(QStringLiteral("La base de données n'a pas passé le contrôle rapide de SQLite."));
    }
    return Status::success();
}

// Opens the database at `path` and checks it.
Checked checkDatabase(const QString& path, Check check) {
    Result<std::shared_ptr<Database>> opened = Database::open(path);
    if (!opened) {
        return {Soundness::Unusable, opened.status()};
    }
    if (!checkConnection((*opened)->connection(), check)) {
        return {Soundness::Damaged, damagedDatabase(path)};
    }
    return {Soundness::Sound, Status::success()};
}

bool isSound(const QString& path) {
    return QFileInfo(path).isFile() && checkDatabase(path, Check::Whole).soundness == Soundness::Sound;
}

// Checks the database at `path` whole through a connection of its own, which
// only reads: it runs beside the copy made by VACUUM INTO, which only reads
// the database too.
// Where no thread can be started, the check is made when its result is
// asked for.
std::future<bool> checkWholeMeanwhile(const QString& path) {
    const auto check = [path] {
        Result<Connection> reader = Connection::openReadOnly(path);
        return reader && checkSoundness(*reader).ok();
    };
    try {
        return std::async(std::launch::async, check);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, check);
    }
}

// Brings the compacted copy at `path` to the form that the stock sqlite3 tool
// can check; on failure the copy is left as compacted.
Status rebuildCopyIndexes(const QString& path) {
    Result<Connection> copy = Connection::open(path, false);
    if (!copy) {
        return copy.status();
    }
    return rebuildIndexesOnStockCollations(*copy);
}

// Replaces `target` by `source` in one step (the rename of the system, which
// replaces an existing target atomically).
bool replaceFile(const QString& source, const QString& target) {
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// A second name for `source`: a hard link, or a copy where the file system
// has none.
bool keepUnderSecondName(const QString& source, const QString& second) {
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(second).constData()) == 0) {
        return true;
    }
    return QFile::copy(source, second);
}

// Brings back a missing BDD.MDB. The value is what to tell the user; empty
// when a new database was created because none of the three files exists.
Result<QString> restoreMissingDatabase(const WorkFiles& files) {
    if (isSound(files.compacted)) {
        if (!QFile::rename(files.compacted, files.database)) {
            return Status::failure(QStringLiteral("La base de données %1 manque et Kestrane n'a pas pu la restaurer "
                                                  "depuis %2. Vérifiez les droits sur le dossier %3.")
                                       .arg(files.database, files.compacted, files.folder));
        }
        return QStringLiteral(
                   "La base de données %1 manquait : la copie %2, laissée par un compactage interrompu, "
                   "a été restaurée à sa place. Aucune donnée n'est perdue.")
            .arg(files.database, files.compacted);
    }
    if (isSound(files.backup)) {
        const QString staging = files.database + QStringLiteral(".new");
        QFile::remove(staging);
        if (!QFile::copy(files.backup, staging) || !QFile::rename(staging, files.database)) {
            QFile::remove(staging);
            return Status::failure(QStringLiteral("La base de données %1 manque et Kestrane n'a pas pu la restaurer "
                                                  "depuis la sauvegarde %2. Vérifiez la place libre et les droits "
                                                  "sur le dossier %3.")
                                       .arg(files.database, files.backup, files.folder));
        }
        return QStringLiteral(
                   "La base de données %1 manquait : elle a été restaurée depuis la sauvegarde %2, "
                   "faite au démarrage précédent de Kestrane. Les changements faits depuis ce démarrage "
                   "sont perdus.")
            .arg(files.database, files.backup);
    }
    if (QFileInfo::exists(files.compacted) || QFileInfo::exists(files.backup)) {
        return Status::failure(
            QStringLiteral("La base de données %1 est introuvable et ses copies %2 et %3 sont "
                           "absentes ou endommagées. Kestrane n'a rien créé ni remplacé : "
                           "remettez une copie de la base dans le dossier %4 sous le nom %5, "
                           "puis relancez Kestrane.")
                .arg(files.database, files.compacted, files.backup, files.folder, QLatin1String(kDatabaseFileName)));
    }
    if (Status created = createDatabase(files.database); !created) {
        return created;
    }
    return QString();
}

// Read-only for its owner: the administrator too is told, although the
// system would let them write.
bool isReadOnly(const QString& path) {
    const QFileInfo info(path);
    return !info.isWritable() || !(info.permissions() & QFile::WriteOwner);
}

QString joined(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + QStringLiteral("\n\n") + second;
}

// How to get back the database of the previous start, for a damaged one.
QString backupAdvice(const WorkFiles& files) {
    return QFileInfo(files.backup).isFile()
               ? QStringLiteral(
                     "La sauvegarde %1 garde l'état de la base au démarrage précédent : pour la retrouver, "
                     "fermez Kestrane et remplacez %2 par une copie de %1.")
                     .arg(files.backup, files.file)
               : QStringLiteral("Le dossier ne contient pas de sauvegarde %1.").arg(files.backup);
}

QString damagedNotice(const WorkFiles& files) {
    return QStringLiteral(
               "La base de données %1 est endommagée : elle n'a pas été compactée. Kestrane l'ouvre "
               "quand même, mais des données peuvent y manquer ou être fausses. %2")
        .arg(files.database, backupAdvice(files));
}

// compact_bdd; `found` tells a database that could not be opened, or that was
// found damaged, from a sound one: only a sound one is compacted.
Status compactWorkDatabase(const WorkFiles& files, Soundness& found);

}  // namespace

DatabaseStartup startWorkDatabase(const QString& workFolder) {
    const WorkFiles files(workFolder);
    QString notice;
    if (const QFileInfo entry(files.database); entry.isSymLink() && !entry.exists()) {
        return {Status::failure(QStringLiteral("La base de données %1 est un lien vers %2, qui est introuvable. "
                                               "Kestrane n'a rien créé ni remplacé : rendez ce fichier accessible "
                                               "(disque branché, dossier partagé ouvert), puis relancez Kestrane.")
                                    .arg(files.database, entry.symLinkTarget())),
                QString()};
    }
    if (!QFileInfo::exists(files.database)) {
        Result<QString> restored = restoreMissingDatabase(files);
        if (!restored) {
            return {restored.status(), QString()};
        }
        notice = *restored;
    }
    if (isReadOnly(files.database)) {
        return {Status::success(),
                joined(notice, QStringLiteral("Le fichier %1 est en lecture seule : Kestrane ne pourra rien y "
                                              "enregistrer et ne l'a pas compacté. Pour travailler, retirez la "
                                              "protection en écriture de ce fichier puis relancez Kestrane.")
                                   .arg(files.database))};
    }
    Soundness found = Soundness::Sound;
    const Status compacted = compactWorkDatabase(files, found);
    if (found == Soundness::Unusable) {
        if (isDamagedSqliteFile(files.file)) {
            return {Status::failure(compacted.message() + u' ' + backupAdvice(files)), notice};
        }
        return {compacted, notice};
    }
    if (found == Soundness::Damaged) {
        return {Status::success(), joined(notice, damagedNotice(files))};
    }
    if (!compacted) {
        notice = joined(notice, compacted.message());
    }
    return {Status::success(), notice};
}

Status compact_bdd(const QString& workFolder) {
    Soundness found = Soundness::Sound;
    return compactWorkDatabase(WorkFiles(workFolder), found);
}

namespace {

Status compactWorkDatabase(const WorkFiles& files, Soundness& found) {
    if (!platform::removeNoCase(files.home, files.names.compacted) ||
        !platform::removeNoCase(files.home, files.names.previous)) {
        return Status::failure(QStringLiteral("La base de données n'a pas été compactée : Kestrane n'a pas pu "
                                              "supprimer la copie %1 d'un compactage précédent.")
                                   .arg(files.compacted));
    }
    // `detail`, SQLite's own words, goes on a line of its own at the end.
    const auto failed = [&files](const QString& why, const QString& detail = QString()) {
        QFile::remove(files.compacted);
        QFile::remove(files.previous);
        return Status::failure(QStringLiteral("La base de données %1 n'a pas été compactée : %2 La base reste "
                                              "utilisable telle quelle.")
                                   .arg(files.database, why) +
                               (detail.isEmpty() ? QString() : QStringLiteral("\nDétail technique : ") + detail));
    };
    {
        Result<std::shared_ptr<Database>> opened = Database::open(files.database);
        if (!opened) {
            found = Soundness::Unusable;
            return opened.status();
        }
        Connection& connection = (*opened)->connection();
        const auto notWritten = [&] {
            return failed(QStringLiteral("sa copie compactée %1 n'a pas pu être écrite. Vérifiez la place libre du "
                                         "disque et les droits sur le dossier %2.")
                              .arg(files.compacted, files.home),
                          QString::fromUtf8(sqlite3_errmsg(connection.handle())));
        };
        Result<Statement> vacuum = connection.prepare(QStringLiteral("VACUUM INTO ?1"));
        if (!vacuum || !vacuum->bind(1, files.compacted)) {
            return notWritten();
        }
        // A damaged database is never copied over its backup: it is checked
        // whole while it is copied, and the copy is dropped if it fails.
        std::future<bool> whole = checkWholeMeanwhile(files.file);
        const Status copied = vacuum->run();
        if (!whole.get()) {
            QFile::remove(files.compacted);
            found = Soundness::Damaged;
            return damagedDatabase(files.database);
        }
        if (!copied) {
            return notWritten();
        }
    }
    const Status rebuilt = rebuildCopyIndexes(files.compacted);
    if (checkDatabase(files.compacted, Check::Structure).soundness != Soundness::Sound) {
        return failed(QStringLiteral("sa copie compactée n'a pas passé le contrôle d'intégrité."));
    }
    if (!keepUnderSecondName(files.file, files.previous)) {
        return failed(
            QStringLiteral("Kestrane n'a pas pu garder la base précédente sous le nom %1.").arg(files.previous));
    }
    if (!replaceFile(files.compacted, files.file)) {
        return failed(QStringLiteral("Kestrane n'a pas pu renommer %1 en %2.").arg(files.compacted, files.file));
    }
    QStringList told;
    if (!replaceFile(files.previous, files.backup)) {
        QFile::remove(files.previous);
        told << QStringLiteral(
                    "La base de données %1 a été compactée, mais sa sauvegarde %2 n'a pas pu être "
                    "remplacée : elle garde l'état d'un démarrage plus ancien.")
                    .arg(files.database, files.backup);
    }
    if (!rebuilt) {
        told << QStringLiteral(
                    "La base de données %1 a été compactée, mais elle n'a pas pu être mise au format que "
                    "les outils SQLite ordinaires savent contrôler. Elle reste utilisable, dans son ancien "
                    "format, avec toutes ses données ; Kestrane réessaiera au prochain démarrage.\n%2")
                    .arg(files.database, rebuilt.message());
    }
    if (!told.isEmpty()) {
        return Status::failure(told.join(QStringLiteral("\n\n")));
    }
    return Status::success();
}

}  // namespace

}  // namespace kestrane::store
