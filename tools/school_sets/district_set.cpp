/*
 * Generates a district with a requested number of pupils and writes it as one campaign export set.
 * writeDistrictSet checks its input, has schoolsOfPupils generate and trim the schools, hands them
 * to writeSetTables for the five school tables, then adds krp.dbf and the descriptor. The first
 * step that fails ends the run with its Status, and files written before it stay in the folder.
 */
#include "school_sets/district_set.h"

#include "dbase/dbf_table.h"
#include "import/descriptor.h"
#include "school_sets/district.h"
#include "school_sets/school_archive.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace kestrane::tools {

namespace {

// Keeps the first `pupils` pupils of `schools`, dropping the classes and
// schools left empty.
void keepPupils(QList<School>& schools, int pupils) {
    int kept = 0;
    QList<School> result;
    for (School school : schools) {
        QList<SchoolClass> classes;
        for (SchoolClass c : school.classes) {
            // The length is clamped at 0 because QList::mid takes -1 as all the rest. With 50
            // pupils wanted and classes of 30, 25 and 20, the classes keep 30, 20 and 0.
            c.pupils = c.pupils.mid(0, std::max(0, pupils - kept));
            kept += static_cast<int>(c.pupils.size());
            if (!c.pupils.isEmpty()) {
                classes.append(c);
            }
        }
        if (classes.isEmpty()) {
            break;
        }
        school.classes = classes;
        result.append(school);
    }
    schools = result;
}

QList<School> schoolsOfPupils(const DistrictSetOptions& options) {
    DistrictOptions district;
    district.seed = options.seed;
    district.itemsPerTest = options.itemsPerTest;
    // A first guess of 60 pupils a school: 3000 pupils give 51 schools, or kMaxSchools if that is
    // lower.
    district.schools = std::min(kMaxSchools, options.pupils / 60 + 1);
    QList<School> schools = generateDistrict(district);
    const auto pupilsOf = [](const QList<School>& list) {
        int count = 0;
        for (const School& school : list) {
            count += school.pupilCount();
        }
        return count;
    };
    // The guess can fall short, so the district is generated again from the same seed with twice
    // the schools, 51 then 102. The second condition ends the loop at the cap.
    while (pupilsOf(schools) < options.pupils && district.schools < kMaxSchools) {
        district.schools = std::min(kMaxSchools, district.schools * 2);
        schools = generateDistrict(district);
    }
    keepPupils(schools, options.pupils);
    return schools;
}

Status writeResultTable(const QString& folder, const QDate& exported) {
    // The school year starts in September: 20 March 2006 belongs to 2005-2006, so `first` is 2005.
    const int first = exported.month() >= 9 ? exported.year() : exported.year() - 1;
    const QList<dbase::DbfField> fields = store::resultRecordFields(false);
    Result<dbase::DbfTable> table = dbase::DbfTable::create(QDir(folder).filePath(QStringLiteral("krp.dbf")), fields);
    if (!table) {
        return table.status();
    }
    for (int trimester = 1; trimester <= 3; ++trimester) {
        QVariantList row(fields.size(), 0);
        // Joins both years into one number: 2005 * 10000 + 2005 + 1 is 20052006. The other fields
        // keep the 0 they were filled with.
        row[0] = first * 10000 + first + 1;
        if (Status appended = table->appendRecord(row); !appended) {
            return appended;
        }
    }
    return Status::success();
}

Status writeDescriptor(const QString& folder, const DistrictSetOptions& options) {
    QSaveFile file(QDir(folder).filePath(QLatin1String(import::kCampaignDescriptorName)));
    const QByteArray bytes = import::descriptorBytes({QString::number(options.campaign), options.district,
                                                      options.exported.toString(QStringLiteral("dd/MM/yyyy")),
                                                      QStringLiteral("/home/circonscription/kestrane/")});
    // The order matters: QSaveFile puts the file in place only at commit, which is reached only
    // after a complete write, so a failure leaves no half-written descriptor.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return Status::failure(file.fileName() + QStringLiteral(" : ") + file.errorString());
    }
    return Status::success();
}

}  // namespace

Status writeDistrictSet(const QString& folder, const DistrictSetOptions& options) {
    if (options.pupils < 1) {
        return Status::failure(QStringLiteral("Le nombre d'élèves doit être au moins 1"));
    }
    if (!QDir().mkpath(folder)) {
        return Status::failure(folder + QStringLiteral(" ne peut pas être créé"));
    }
    const SetNumbers numbers{options.campaign, 1};
    if (Status written = writeSetTables(schoolsOfPupils(options), folder, options.itemsPerTest, numbers); !written) {
        return written;
    }
    if (Status written = writeResultTable(folder, options.exported); !written) {
        return written;
    }
    return writeDescriptor(folder, options);
}

}  // namespace kestrane::tools
