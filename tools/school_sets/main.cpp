// Writes a district of school export sets, one archive EcoleNN.zip per school,
// for tests, benchmarks and a first look at the program.
#include "school_sets/school_archive.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Clears `ok` on a bad or negative number but never sets it, so one flag gathers the verdict of
// several calls and main tests it once. For "abc" toInt returns 0 with `parsed` false; a typed 0
// is accepted.
int intOption(const QCommandLineParser& parser, const QString& name, bool* ok) {
    bool parsed = false;
    const int value = parser.value(name).toInt(&parsed);
    *ok = *ok && parsed && value >= 0;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes a district of school export sets (EcoleNN.zip).");
    parser.addHelpOption();
    parser.addOptions({{"seed", "Random seed.", "n", "1"},
                       {"schools", "Number of schools.", "n", "40"},
                       {"empty-names", "Schools (the first ones) without school and collège name.", "n", "0"},
                       {"nameless-pupils", "Pupils of each school without a name.", "n", "0"},
                       {"quotes", "School names with double quotes."},
                       {"subfolder", "Archive entries inside a folder."}});
    parser.addPositionalArgument("folder", "Folder that receives the archives.");
    // Prints the help or an unknown-option error and exits by itself, so the code below sees known
    // options only.
    parser.process(app);

    QTextStream err(stderr);
    bool ok = parser.positionalArguments().size() == 1;
    kestrane::tools::DistrictOptions options;
    // A negative seed would wrap in this cast, but `ok` is then false and main returns before the
    // options are used.
    options.seed = static_cast<quint32>(intOption(parser, "seed", &ok));
    options.schools = intOption(parser, "schools", &ok);
    options.emptyNames = intOption(parser, "empty-names", &ok);
    options.namelessPupils = intOption(parser, "nameless-pupils", &ok);
    options.quotes = parser.isSet("quotes");
    options.subfolder = parser.isSet("subfolder");
    // Exit code 2 stands for wrong usage, 1 for a failure in writeDistrict, such as 0 schools,
    // which intOption lets through. Past this check there is exactly one positional argument,
    // which first() relies on.
    if (!ok) {
        err << parser.helpText();
        return 2;
    }
    const kestrane::Result<QStringList> archives =
        kestrane::tools::writeDistrict(parser.positionalArguments().first(), options);
    if (!archives) {
        err << archives.message() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << archives->join('\n') << Qt::endl;
    return 0;
}
