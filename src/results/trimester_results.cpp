/*
 * Supplies the names shared by the queries, the captions and the messages. Levels and tests are
 * looked up by zero-based index, trimesters are numbered from 1.
 */
#include "results/trimester_results.h"

namespace kestrane::results {

namespace {

// The position is the level's index: 0 is CE2, 2 is CM2.
const std::array<QString, kLevelCount> kLevelNames = {QStringLiteral("CE2"), QStringLiteral("CM1"),
                                                      QStringLiteral("CM2")};
const std::array<QString, kTestCount> kTestLetters = {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("A")};
const std::array<QString, kTestCount> kTestNames = {QStringLiteral("Nar"), QStringLiteral("Doc"),
                                                    QStringLiteral("Ari")};

}  // namespace

QString trimesterLabel(int trimsel) { return QStringLiteral("trim %1").arg(trimsel); }

// Trimester 2 gives "T2_".
QString trimesterPrefix(int trimsel) { return QStringLiteral("T%1_").arg(trimsel); }

// at() throws on an index outside 0 to 2.
const QString& levelName(int level) { return kLevelNames.at(static_cast<std::size_t>(level)); }

const QString& testLetter(int test) { return kTestLetters.at(static_cast<std::size_t>(test)); }

const QString& testName(int test) { return kTestNames.at(static_cast<std::size_t>(test)); }

}  // namespace kestrane::results
