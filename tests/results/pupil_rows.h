#pragma once

#include "store/data_source.h"
#include "store/database.h"
#include "store/engine.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

namespace kestrane::results::testing {

// One pupil of a campaign: its level (0 CE2, 1 CM1, 2 CM2), its nine result
// categories T1_EVALN..T3_EVALA and nine speed classes T1_VITN..T3_VITA (a
// null value is an empty dBase field).
struct Pupil {
    int campaign = 0;
    int level = 0;
    std::array<QVariant, 9> eval;
    std::array<QVariant, 9> vit;
};

// Pupils drawn by a fixed pseudo-random sequence: categories 0..4 and speed
// classes 0..2, with a few empty values; `count` pupils spread over the
// levels listed.
QList<Pupil> generatedPupils(int campaign, int count, const QList<int>& levels, std::uint32_t seed);

// Adds the pupils to the campaign tables, with their schools and classes
// (one class per level in each school of `pupilsPerSchool` pupils, schools
// numbered from `firstSchool`), in one transaction. The campaign row is added
// when missing.
Status insertPupils(store::Database& database, const QList<Pupil>& pupils, int pupilsPerSchool = 60,
                    int firstSchool = 1);

// Campaigns 3 to 5 of generated pupils: campaign 3 with 150 pupils of every
// level whose trimester 3 is not filled in yet, campaign 4 with 80 of every
// level, campaign 5 with 60 in CE2 and CM2 only.
QList<Pupil> threeGeneratedCampaigns();

// Trimester 1 edge cases: CE2 with 10 slow and 30 acceptable narrative
// readers, nobody with exactly two weak results and categories 7 and -1;
// CM1 where every pupil missed a test; CM2 where every pupil has exactly one
// weak result.
QList<Pupil> edgeCasePupils(int campaign);

// A new BDD.MDB in `folder` (ending with '/'), opened through `engine`; null
// on failure.
std::shared_ptr<store::Database> newDatabase(store::Engine& engine, const QString& folder);

// Switches `source` on and opens it on BDD.MDB of `folder` through `engine`.
Status openDataSource(store::Engine& engine, store::DataSource& source, const QString& folder);

// Writes a result table as delivered (KRP, or NATIONAL with its memo file):
// `rows` rows, every number 0, ANNEE blank, no comment. False on failure.
bool newResultTable(const QString& path, bool national, int rows = 3);

// Writes the pupils as CSV for the independent oracle: campaign, level name,
// the nine categories then the nine speed classes, empty for a null value.
bool writePupilsCsv(const QString& path, const QList<Pupil>& pupils);

}  // namespace kestrane::results::testing
