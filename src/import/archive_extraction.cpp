#include "import/archive_extraction.h"

#include "import/unzip_refusal.h"

#include "platform/nocase_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace kestrane::import {

namespace {

// How long unzip runs between two looks at what it has written, while the
// window's events go on.
constexpr int kWatchIntervalMs = 20;

// Characters that unzip reads as a pattern in an archive name.
bool hasWildcard(const QString& path) {
    return std::any_of(path.begin(), path.end(), [](QChar c) { return QStringLiteral("*?[]\\").contains(c); });
}

ExtractionResult failure(const QString& why) { return {Status::failure(why), false, QString()}; }

QFileInfoList entriesOf(const QDir& dir) {
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}

// A link is removed as a link, never followed.
void removeEntry(QDir& dir, const QFileInfo& entry) {
    if (entry.isDir() && !entry.isSymLink()) {
        QDir(entry.filePath()).removeRecursively();
    } else {
        dir.remove(entry.fileName());
    }
}

// Keeps regular files only: a link could point anywhere, and a device, pipe or
// folder is never part of a school set.
QStringList keepRegularFiles(const QString& folder) {
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& entry : entriesOf(dir)) {
        if (entry.isSymLink() || !entry.isFile()) {
            removeEntry(dir, entry);
        } else {
            files.append(entry.fileName());
        }
    }
    return files;
}

// The failure of an archive the program refused: why in French, then the
// program's own words as the technical detail.
ExtractionResult unreadableArchive(const QString& reason, const QByteArray& output) {
    const QString detail = QString::fromLocal8Bit(output).trimmed();
    ExtractionResult unreadable =
        failure(detail.isEmpty() ? reason : reason + QStringLiteral("\nDétail technique : ") + detail.left(500));
    unreadable.archiveUnreadable = true;
    unreadable.reason = reason;
    return unreadable;
}

// Starts `options.program` with `arguments`, without a shell, standard input or
// terminal; `maxFileBytes`, when positive, caps the size of any file it writes
// (the kernel stops it beyond).
QString startProgram(QProcess& unzip, const QStringList& arguments, const UnzipOptions& options,
                     qint64 maxFileBytes = 0) {
    unzip.setProgram(options.program);
    unzip.setArguments(arguments);
    unzip.setStandardInputFile(QProcess::nullDevice());
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    unzip.setChildProcessModifier([maxFileBytes] {
        // A new session has no terminal, so unzip cannot stop to ask for a password.
        ::setsid();
        if (maxFileBytes > 0) {
            const rlimit fileSize{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            // Stopped at that size by a signal, it leaves no core file behind.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        }
    });
    unzip.start();
    if (!unzip.waitForStarted()) {
        return QStringLiteral(
                   "Le programme de décompression %1 ne peut pas être lancé. Vérifiez qu'il est installé, "
                   "puis recommencez.\nDétail technique : %2")
            .arg(options.program, unzip.errorString());
    }
    return {};
}

QString timeLimitReached(const QString& archive, const UnzipOptions& options) {
    return QStringLiteral(
               "La décompression de l'archive %1 a dépassé %2 secondes ; "
               "elle est interrompue.")
        .arg(archive)
        .arg(options.timeoutMs / 1000);
}

void stopProgram(QProcess& unzip) {
    unzip.kill();
    unzip.waitForFinished();
}

// Runs the program to its end within the time limit; an empty text when it
// finished, else the message for the user.
QString runProgram(QProcess& unzip, const QStringList& arguments, const QString& archive, const UnzipOptions& options) {
    if (QString error = startProgram(unzip, arguments, options); !error.isEmpty()) {
        return error;
    }
    if (!unzip.waitForFinished(options.timeoutMs)) {
        stopProgram(unzip);
        return timeLimitReached(archive, options);
    }
    return {};
}

// The program ran but refused the archive (code 1 means warnings only).
std::optional<ExtractionResult> refusal(const QProcess& unzip, const QString& archive, const QByteArray& output) {
    if (unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() <= 1) {
        return std::nullopt;
    }
    return unreadableArchive(QStringLiteral("L'archive %1 n'a pas pu être décompressée : %2")
                                 .arg(archive, unzipRefusalReason(unzip.exitCode(), output)),
                             output);
}

// The refusal of an archive whose files would take more than the limit.
ExtractionResult tooLarge(const QString& archive, const UnzipOptions& options) {
    return failure(QStringLiteral("L'archive %1 n'est pas décompressée : ses fichiers occuperaient "
                                  "plus de %2 Mo, bien plus que les données d'une école. Vérifiez "
                                  "qu'il s'agit de l'archive exportée par l'école.")
                       .arg(archive)
                       .arg(options.maxExtractedBytes / (1024 * 1024)));
}

// The total size of the entries once extracted, from the totals line of the
// archive's listing ("2 files, 3010 bytes uncompressed, ..."); nullopt when no
// such line is found or its figure does not fit.
std::optional<qint64> declaredTotal(const QByteArray& listing) {
    static const QRegularExpression totals(QStringLiteral("^\\d+ files?, (\\d+) bytes uncompressed,"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = totals.match(QString::fromLatin1(listing));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool fits = false;
    const qint64 total = match.captured(1).toLongLong(&fits);
    return fits ? std::optional<qint64>(total) : std::nullopt;
}

// Refuses an archive whose entries would take more than the limit once extracted.
std::optional<ExtractionResult> checkDeclaredSize(const QString& copy, const QString& archive,
                                                  const UnzipOptions& options) {
    QProcess unzip;
    const QString error = runProgram(unzip, {QStringLiteral("-Zt"), copy}, archive, options);
    if (!error.isEmpty()) {
        return failure(error);
    }
    const QByteArray listing = unzip.readAll();
    if (auto refused = refusal(unzip, archive, listing)) {
        return refused;
    }
    const std::optional<qint64> total = declaredTotal(listing);
    if (!total) {
        return unreadableArchive(QStringLiteral("La taille des fichiers de l'archive %1 ne peut pas être lue ; elle "
                                                "n'est pas décompressée.")
                                     .arg(archive),
                                 QByteArray());
    }
    if (*total > options.maxExtractedBytes) {
        return tooLarge(archive, options);
    }
    return std::nullopt;
}

// The total size of the regular files of `folder`, the extraction folder that
// unzip fills flat (a link is not followed: it will be removed).
qint64 writtenBytes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        total += file.size();
    }
    return total;
}

enum class Extraction { Finished, TooLarge, TimedOut };

// Waits for the end of the extraction into `folder` while the window's events
// go on, and stops the program as soon as what it wrote passes the limit or
// the time limit is reached.
Extraction watchExtraction(QProcess& unzip, const QString& folder, const UnzipOptions& options) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!unzip.waitForFinished(kWatchIntervalMs) && unzip.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        if (writtenBytes(folder) > options.maxExtractedBytes) {
            stopProgram(unzip);
            return Extraction::TooLarge;
        }
        if (elapsed.hasExpired(options.timeoutMs)) {
            stopProgram(unzip);
            return Extraction::TimedOut;
        }
    }
    return writtenBytes(folder) > options.maxExtractedBytes ? Extraction::TooLarge : Extraction::Finished;
}

ExtractionResult runUnzip(const QString& copy, const QString& archive, const QString& folder,
                          const UnzipOptions& options) {
    if (auto refused = checkDeclaredSize(copy, archive, options)) {
        return *refused;
    }
    // The sizes an archive declares may lie: what unzip writes is watched too,
    // and no file of its may grow past the limit.
    QProcess unzip;
    const QString error = startProgram(
        unzip, {QStringLiteral("-o"), QStringLiteral("-j"), QStringLiteral("-qq"), copy, QStringLiteral("-d"), folder},
        options, options.maxExtractedBytes + 1);
    if (!error.isEmpty()) {
        return failure(error);
    }
    switch (watchExtraction(unzip, folder, options)) {
    case Extraction::TooLarge:
        return tooLarge(archive, options);
    case Extraction::TimedOut:
        return failure(timeLimitReached(archive, options));
    case Extraction::Finished:
        break;
    }
    if (auto refused = refusal(unzip, archive, unzip.readAll())) {
        return *refused;
    }
    return {QStringList(), false, QString()};
}

}  // namespace

void clearFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        // The link goes, never what it points to.
        QFile::remove(info.absoluteFilePath());
        return;
    }
    QDir dir(folder);
    for (const QFileInfo& entry : entriesOf(dir)) {
        removeEntry(dir, entry);
    }
}

ExtractionResult extractArchive(const QString& zipPath, const QString& folder, const UnzipOptions& options) {
    const QFileInfo program(options.program);
    if (!program.isFile() || !program.isExecutable()) {
        return failure(QStringLiteral("Le programme de décompression %1 est introuvable : "
                                      "installez le paquet unzip.")
                           .arg(options.program));
    }
    if (!QFileInfo(zipPath).isFile()) {
        return failure(QStringLiteral("L'archive %1 est introuvable.").arg(zipPath));
    }
    // unzip reads wildcards in an archive name: such a name is given a copy
    // under a plain name.
    std::optional<QTemporaryDir> staging;
    QString archive = QFileInfo(zipPath).absoluteFilePath();
    if (hasWildcard(archive)) {
        staging.emplace();
        archive = staging->filePath(QStringLiteral("archive.zip"));
        if (!staging->isValid() || !QFile::copy(zipPath, archive)) {
            return failure(QStringLiteral("L'archive %1 ne peut pas être lue.").arg(zipPath));
        }
    }
    if (!QDir().mkpath(folder)) {
        return failure(QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(folder));
    }
    ExtractionResult result = runUnzip(archive, zipPath, QFileInfo(folder).absoluteFilePath(), options);
    if (!result.files && !result.archiveUnreadable) {
        // Stopped for its size or its time: what it wrote is of no use.
        clearFolder(folder);
        return result;
    }
    const QStringList files = keepRegularFiles(folder);
    if (result.files) {
        *result.files = files;
    }
    return result;
}

QStringList findSchoolDescriptors(const QString& folder) {
    return platform::filesMatching(folder, QString::fromLatin1(kSchoolDescriptorPattern));
}

DescriptorScan readSchoolDescriptors(DescriptorTables& tables, const QString& folder, const QStringList& names) {
    DescriptorScan scan;
    for (const QString& name : names) {
        if (scan.count == kDescriptorEntries) {
            ++scan.ignored;
            continue;
        }
        if (Status read = lit_ecole3(tables, name, scan.count + 1, folder); read) {
            ++scan.count;
        } else {
            scan.errors.append(read.message());
        }
    }
    return scan;
}

}  // namespace kestrane::import
