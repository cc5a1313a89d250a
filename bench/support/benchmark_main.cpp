// Benchmark entry point: the Qt application object the benchmarks of this
// program need, then Google Benchmark's run. One that draws gets a
// QApplication, offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#ifdef KESTRANE_BENCH_GUI
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifdef KESTRANE_BENCH_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
