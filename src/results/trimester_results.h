#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace kestrane::results {

inline constexpr int kLevelCount = 3;              // CE2, CM1, CM2
inline constexpr int kTestCount = 3;               // Nar, Doc, Ari
inline constexpr int kDistributionChartCount = 9;  // 3 × level + test
inline constexpr int kSpeedCellCount = 18;         // Label32: 6 × level + 3 × row + test
inline constexpr int kWeakCellCount = 30;          // Label35: 10 × level + ...
inline constexpr int kCategoryGroups = 5;          // categories 1 to 4, then not taken (0)

// Chart template files of the work folder.
inline const QString kMeansTemplate = QStringLiteral("NarDocAri.ser");
inline const QString kDistributionTemplate = QStringLiteral("Categ.ser");

// What the chart control is given for one chart, in this order: its template
// is loaded, the data set 0 "First" defined, the group colours set, then the
// legend, the title and, when fixedValueAxis, AxisAutoAxis(1) := False.
struct ChartFigures {
    QString templateFile;  // in the work folder; empty: none loaded
    QList<double> x;       // points × groups values
    QList<double> y;       // y[g × points + p]: point p of group g
    int points = 0;
    int groups = 0;
    QList<std::pair<int, qint32>> colours;  // (group, 0x00BBGGRR) in the order set
    QString legend;                         // entries separated by '\r'
    QString title;                          // title 0
    bool fixedValueAxis = false;

    friend bool operator==(const ChartFigures&, const ChartFigures&) = default;
};

// The values of a trimester kept in its result record (written by the record
// writer, not here). Indexes: level l, test t, 3l + t for a level and test.
struct TrimesterRecord {
    // Mean category of the pupils who took the test; 0 when none did.
    std::array<std::array<double, kTestCount>, kLevelCount> means{};
    // Percent of the counted pupils in categories 1 to 4, then not taken;
    // nullopt when the level and test have no counted pupil.
    std::array<std::optional<std::array<double, kCategoryGroups>>, kDistributionChartCount> shares{};
    // Percent of the pupils with a speed class whose class is 2; 0 when none
    // has a class.
    std::array<double, kDistributionChartCount> speedShares{};
    // Pupils who took all three tests with exactly 0, 1, 2, 3 weak results.
    std::array<std::array<qint64, 4>, kLevelCount> weakCounts{};

    friend bool operator==(const TrimesterRecord&, const TrimesterRecord&) = default;
};

// Everything one computation puts on the results tab.
struct TrimesterResults {
    std::array<ChartFigures, kLevelCount> meansCharts;                     // DIAG1(l)
    std::array<ChartFigures, kDistributionChartCount> distributionCharts;  // DIAG2(3l + t)
    std::array<QString, kSpeedCellCount> speedCells;                       // Label32(i)
    std::array<QString, kWeakCellCount> weakCells;                         // Label35(i)
    // The levels (0 CE2, 1 CM1, 2 CM2) without any pupil, in order: their
    // charts are empty and their cells "_", and the record of a trimester
    // that has one must not be stored.
    QList<int> levelsWithoutPupils;
    TrimesterRecord record;

    friend bool operator==(const TrimesterResults&, const TrimesterResults&) = default;
};

// Chart label of a trimester: "trim 1" to "trim 3".
QString trimesterLabel(int trimsel);
// Field prefix of a trimester: "T1_" to "T3_".
QString trimesterPrefix(int trimsel);
// "CE2", "CM1", "CM2".
const QString& levelName(int level);
// "N", "D", "A".
const QString& testLetter(int test);
// "Nar", "Doc", "Ari".
const QString& testName(int test);

}  // namespace kestrane::results
