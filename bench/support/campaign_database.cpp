/*
 * Builds a database of generated pupils in chunks and hands back its folder, reusing a finished
 * one. The marker file is written only after every campaign is in, so a build that fails returns
 * an empty string and is wiped and started again by the next call.
 */
#include "campaign_database.h"

#include "../../tests/results/pupil_rows.h"
#include "bench_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane::bench {

namespace {

constexpr int kChunk = 100000;
constexpr int kPupilsPerSchool = 75;

}  // namespace

QString campaignDatabase(const QString& name, int campaigns, int pupils) {
    const QString folder = benchFolder(QStringLiteral("kestrane_results_bench/") + name);
    // A marker file tells that a build finished.
    const QString marker = folder + QStringLiteral("complete");
    if (QFileInfo::exists(marker)) {
        return folder;
    }
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    store::Engine engine;
    auto database = results::testing::newDatabase(engine, folder);
    int school = 1;
    for (int campaign = 1; database && campaign <= campaigns; ++campaign) {
        for (int done = 0; done < pupils; done += kChunk) {
            const int count = qMin(kChunk, pupils - done);
            const auto rows = results::testing::generatedPupils(campaign, count, {0, 1, 2},
                                                                static_cast<std::uint32_t>(campaign * 7919 + done));
            if (!results::testing::insertPupils(*database, rows, kPupilsPerSchool, school)) {
                return QString();
            }
            // School numbers run on across chunks and campaigns, rounding up for a part-filled
            // school: 100,000 pupils take (100,000 + 74) / 75 = 1334 numbers, so the next chunk
            // starts at 1335.
            school += (count + kPupilsPerSchool - 1) / kPupilsPerSchool;
        }
    }
    QFile file(marker);
    if (!database || !file.open(QIODevice::WriteOnly)) {
        return QString();
    }
    return folder;
}

}  // namespace kestrane::bench
