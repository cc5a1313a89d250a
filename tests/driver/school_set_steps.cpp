/*
 * Carries out the scenario steps that produce school data: it turns option words into settings for
 * the generators in tools, has them write the files, and can pack a folder into a zip archive.
 * Options are read completely before anything is written, so a bad one leaves the disk untouched.
 * Failures come back as false with a text in the caller's error string, which stays as it was on
 * success. Output written before a later failure is not removed.
 */
#include "school_set_steps.h"

#include "school_sets/district_set.h"
#include "school_sets/school_archive.h"
#include "school_sets/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kestrane::driver {

namespace {

// The driver's steps report a failure through `error`.
bool succeeded(const Status& status, QString& error) {
    if (!status) {
        error = status.message();
    }
    return status.ok();
}

// Fills the settings as it goes, so after a false return they may be half changed and must be
// dropped. A repeated option overwrites the earlier value.
bool readOptions(const QStringList& options, tools::DistrictOptions& district, bool& unpacked, QString& error) {
    // Each name points at the field it sets, so a further whole-number option needs only an entry
    // here.
    const QMap<QString, int*> numbers = {{"--schools", &district.schools},
                                         {"--empty-names", &district.emptyNames},
                                         {"--nameless-pupils", &district.namelessPupils}};
    for (int index = 0; index < options.size(); ++index) {
        const QString& option = options[index];
        bool ok = true;
        if (option == u"--quotes") {
            district.quotes = true;
        } else if (option == u"--subfolder") {
            district.subfolder = true;
        } else if (option == u"--unpacked") {
            unpacked = true;
        } else if (option == u"--seed") {
            // Steps on to the value. If it is missing, value() gives an empty string, the
            // conversion clears ok and the option is reported; a negative seed fails likewise,
            // while the toInt options let negative numbers through.
            district.seed = options.value(++index).toUInt(&ok);
        } else if (numbers.contains(option)) {
            *numbers[option] = options.value(++index).toInt(&ok);
        } else {
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("bad school-sets option %1").arg(option);
            return false;
        }
    }
    return true;
}

bool writeUnpacked(const QString& folder, const tools::DistrictOptions& options, QString& error) {
    for (const tools::School& school : tools::generateDistrict(options)) {
        const QString schoolFolder = QDir(folder).filePath(school.code);
        // The result is not looked at: if the folder is missing, opening the descriptor fails and
        // gives the error.
        QDir().mkpath(schoolFolder);
        // For code 07 this is 07/ECOLE.i07 under the given folder.
        QFile descriptor(QDir(schoolFolder).filePath(QStringLiteral("ECOLE.i") + school.code));
        if (!descriptor.open(QIODevice::WriteOnly) || descriptor.write(tools::schoolDescriptor(school)) < 0) {
            error = QStringLiteral("cannot write %1").arg(descriptor.fileName());
            return false;
        }
        if (!succeeded(tools::writeSchoolTables(school, schoolFolder, options.itemsPerTest), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool writeSchoolSets(const QString& folder, const QStringList& options, QString& error) {
    tools::DistrictOptions district;
    bool unpacked = false;
    if (!readOptions(options, district, unpacked, error)) {
        return false;
    }
    QDir().mkpath(folder);
    if (unpacked) {
        return writeUnpacked(folder, district, error);
    }
    return succeeded(tools::writeDistrict(folder, district).status(), error);
}

bool writeDistrictSet(const QString& folder, const QStringList& options, QString& error) {
    tools::DistrictSetOptions set;
    // Options come strictly in pairs. With five words the last round has index 4, and 5 < 5 leaves
    // ok false, so even --district, which converts nothing, is rejected without its value.
    for (int index = 0; index < options.size(); index += 2) {
        const QString& option = options[index];
        const QString value = options.value(index + 1);
        bool ok = index + 1 < options.size();
        if (option == u"--seed") {
            set.seed = value.toUInt(&ok);
        } else if (option == u"--pupils") {
            set.pupils = value.toInt(&ok);
        } else if (option == u"--campaign") {
            set.campaign = value.toInt(&ok);
        } else if (option == u"--district") {
            set.district = value;
        } else {
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("bad district-set option %1").arg(option);
            return false;
        }
    }
    return succeeded(tools::writeDistrictSet(folder, set), error);
}

bool zipFolder(const QString& archive, const QString& folder, QString& error) {
    tools::ZipWriter zip;
    // Takes just the files directly in the folder, sorted by name, so that the order of entries
    // does not depend on the file system.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read %1").arg(file.fileName());
            return false;
        }
        zip.addFile(name, file.readAll());
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier archive as it was.
    QSaveFile out(archive);
    if (!out.open(QIODevice::WriteOnly) || out.write(zip.finish()) < 0 || !out.commit()) {
        error = QStringLiteral("cannot write %1").arg(archive);
        return false;
    }
    return true;
}

}  // namespace kestrane::driver
