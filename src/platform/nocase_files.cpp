/*
 * Finds, removes and replaces files whose names may differ in case from the one asked for, on a
 * file system where such names can exist side by side. Most functions list the folder and work on
 * every entry equal to the name once case is ignored. Copying goes through a temporary file in the
 * target folder and ends with the same move as moveOverNoCase(), so the two replace a target
 * alike.
 */
#include "platform/nocase_files.h"

#include "platform/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace kestrane::platform {

namespace {

QStringList caseVariants(const QString& folder, const QString& name) {
    QStringList found;
    // Folders and hidden entries are listed too, so existsNoCase() is also true for a folder of
    // that name.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            found.append(entry);
        }
    }
    return found;
}

}  // namespace

QString withTrailingSlash(const QString& folder) {
    QString result = folder;
    // Stops at one character to keep the root: "/data//" becomes "/data/" and "/" stays "/".
    while (result.size() > 1 && result.endsWith(u'/')) {
        result.chop(1);
    }
    return result.endsWith(u'/') ? result : result + u'/';
}

QString findNoCase(const QString& folder, const QString& name) {
    const QStringList variants = caseVariants(folder, name);
    if (variants.isEmpty()) {
        return {};
    }
    const QString chosen = variants.contains(name) ? name : variants.first();
    return withTrailingSlash(folder) + chosen;
}

bool existsNoCase(const QString& folder, const QString& name) { return !findNoCase(folder, name).isEmpty(); }

QStringList filesMatching(const QString& folder, const QString& pattern) {
    QStringList matching;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (wildcardMatch(pattern, entry)) {
            matching.append(entry);
        }
    }
    std::sort(matching.begin(), matching.end(), [](const QString& a, const QString& b) {
        // Names that differ only in case are ordered by exact comparison, so the result does not
        // depend on the order of the listing.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return matching;
}

bool removeNoCase(const QString& folder, const QString& name) {
    bool allRemoved = true;
    for (const QString& variant : caseVariants(folder, name)) {
        // remove() stands before && so that it runs even after an earlier failure. With no variant
        // at all the result is true.
        allRemoved = QFile::remove(withTrailingSlash(folder) + variant) && allRemoved;
    }
    return allRemoved;
}

bool removeOtherCaseVariants(const QString& folder, const QString& name) {
    bool allRemoved = true;
    for (const QString& variant : caseVariants(folder, name)) {
        if (variant != name) {
            allRemoved = QFile::remove(withTrailingSlash(folder) + variant) && allRemoved;
        }
    }
    return allRemoved;
}

Status moveOverNoCase(const QString& sourcePath, const QString& targetFolder, const QString& targetName) {
    const QString target = withTrailingSlash(targetFolder) + targetName;
    for (const QString& variant : caseVariants(targetFolder, targetName)) {
        // The exact spelling is left for the rename to replace; the others would otherwise remain
        // beside the new file.
        if (variant != targetName && !QFile::remove(withTrailingSlash(targetFolder) + variant)) {
            return Status::failure(QStringLiteral("%1 ne peut pas être remplacé").arg(variant));
        }
    }
    // rename(2) replaces the exact-case target in one step, so it is never missing.
    if (std::rename(QFile::encodeName(sourcePath).constData(), QFile::encodeName(target).constData()) != 0) {
        return Status::failure(QStringLiteral("%1 ne peut pas être écrit").arg(targetName));
    }
    return Status::success();
}

Status copyNoCase(const QString& sourcePath, const QString& targetFolder, const QString& targetName) {
    if (!QFileInfo(sourcePath).isFile()) {
        return Status::failure(QStringLiteral("%1 n'existe pas").arg(sourcePath));
    }
    // Beside the target, hence on its file system, as the rename in moveOverNoCase() requires.
    const QString staging = withTrailingSlash(targetFolder) + QStringLiteral(".copie-") + targetName;
    // QFile::copy() does not overwrite, so a copy left by an interrupted run would block this one.
    QFile::remove(staging);
    if (!QFile::copy(sourcePath, staging)) {
        return Status::failure(QStringLiteral("copie de %1 impossible").arg(sourcePath));
    }
    // QFile::copy() carries the source's permissions over; a read-only source would otherwise give
    // a target its owner cannot write to.
    QFile::setPermissions(staging, QFile::permissions(staging) | QFileDevice::WriteOwner);
    Status moved = moveOverNoCase(staging, targetFolder, targetName);
    if (!moved) {
        // The target was not replaced, so the unused copy must not stay in its folder.
        QFile::remove(staging);
    }
    return moved;
}

}  // namespace kestrane::platform
