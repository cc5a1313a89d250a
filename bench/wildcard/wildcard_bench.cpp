// Matching file names against wildcard patterns: the patterns of the import
// folder on ordinary names, and patterns of many stars on a long name that
// none of them matches, the case a matcher that retries its choices would
// take exponential time on.
#include "platform/wildcard.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace kestrane::platform {
namespace {

void BM_OrdinaryNames(benchmark::State& state) {
    const QStringList patterns = {QStringLiteral("Ecole??.zip"), QStringLiteral("*.db?"), QStringLiteral("ECOLE.i*"),
                                  QStringLiteral("*.ref")};
    const QStringList names = {QStringLiteral("Ecole12.zip"), QStringLiteral("ELEVE.DBF"), QStringLiteral("ecole.i07"),
                               QStringLiteral("classe.ref.old")};
    for (auto _ : state) {
        for (const QString& pattern : patterns) {
            for (const QString& name : names) {
                benchmark::DoNotOptimize(wildcardMatch(pattern, name));
            }
        }
    }
}
BENCHMARK(BM_OrdinaryNames);

// state.range(0) stars before a final letter the name lacks.
void BM_ManyStarsNoMatch(benchmark::State& state) {
    QString pattern;
    for (int star = 0; star < state.range(0); ++star) {
        pattern += QStringLiteral("*a");
    }
    pattern += QStringLiteral("*b");
    const QString name(state.range(1), u'a');
    for (auto _ : state) {
        benchmark::DoNotOptimize(wildcardMatch(pattern, name));
    }
    state.SetComplexityN(state.range(0) * state.range(1));
}
BENCHMARK(BM_ManyStarsNoMatch)->ArgsProduct({{5, 10, 20}, {50, 200, 800}})->Complexity(benchmark::oN);

}  // namespace
}  // namespace kestrane::platform
