#include "import/archive_extraction.h"

#include "platform/nocase_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace kestrane::import {

namespace {

// Characters that unzip reads as a pattern in an archive name.
bool hasWildcard(const QString& path) {
    return std::any_of(path.begin(), path.end(), [](QChar c) { return QStringLiteral("*?[]\\").contains(c); });
}

ExtractionResult failure(const QString& why) {
    return {false, why, {}, false};
}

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

QString exitMessage(const QString& archive, int code, const QByteArray& output) {
    QString text = QStringLiteral("L'archive %1 n'a pas pu être décompressée (code %2 du programme "
                                  "unzip).").arg(archive).arg(code);
    const QString detail = QString::fromLocal8Bit(output).trimmed();
    return detail.isEmpty() ? text : text + u'\n' + detail.left(500);
}

ExtractionResult runUnzip(const QString& copy, const QString& archive, const QString& folder,
                          const UnzipOptions& options) {
    QProcess unzip;
    unzip.setProgram(options.program);
    unzip.setArguments({QStringLiteral("-o"), QStringLiteral("-j"), QStringLiteral("-qq"), copy,
                        QStringLiteral("-d"), folder});
    unzip.setStandardInputFile(QProcess::nullDevice());
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    // A new session has no terminal, so unzip cannot stop to ask for a password.
    unzip.setChildProcessModifier([] { ::setsid(); });
    unzip.start();
    if (!unzip.waitForStarted()) {
        return failure(QStringLiteral("Le programme de décompression %1 ne peut pas être lancé : %2")
                           .arg(options.program, unzip.errorString()));
    }
    if (!unzip.waitForFinished(options.timeoutMs)) {
        unzip.kill();
        unzip.waitForFinished();
        return failure(QStringLiteral("La décompression de l'archive %1 a dépassé %2 secondes ; "
                                      "elle est interrompue.").arg(archive).arg(options.timeoutMs / 1000));
    }
    // Code 1 means warnings only: every readable entry was extracted.
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() > 1) {
        ExtractionResult unreadable = failure(exitMessage(archive, unzip.exitCode(), unzip.readAll()));
        unreadable.archiveUnreadable = true;
        return unreadable;
    }
    return {true, {}, {}, false};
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

ExtractionResult extractArchive(const QString& zipPath, const QString& folder,
                                const UnzipOptions& options) {
    const QFileInfo program(options.program);
    if (!program.isFile() || !program.isExecutable()) {
        return failure(QStringLiteral("Le programme de décompression %1 est introuvable : "
                                      "installez le paquet unzip.").arg(options.program));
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
    const QStringList files = keepRegularFiles(folder);
    if (result.ok) {
        result.files = files;
    }
    return result;
}

QStringList findSchoolDescriptors(const QString& folder) {
    return platform::filesMatching(folder, QString::fromLatin1(kSchoolDescriptorPattern));
}

DescriptorScan readSchoolDescriptors(DescriptorTables& tables, const QString& folder,
                                     const QStringList& names) {
    DescriptorScan scan;
    for (const QString& name : names) {
        if (scan.count == kDescriptorEntries) {
            ++scan.ignored;
            continue;
        }
        QString error;
        if (lit_ecole3(tables, name, scan.count + 1, folder, &error)) {
            ++scan.count;
        } else {
            scan.errors.append(error);
        }
    }
    return scan;
}

}  // namespace kestrane::import
