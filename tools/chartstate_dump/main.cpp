// Prints the fields of a chart-state file, one property a line, for checking a
// file by hand: chartstate_dump FILE. Long lists show their first elements.
#include "chartstate/chart_state_format.h"

#include <QFile>
#include <QTextStream>

using namespace kestrane::chartstate;

namespace {

constexpr int kShownElements = 16;

// Puts a text on one line between quotes. Backslashes are doubled first; done later, that step
// would also double those added for quotes and line ends.
QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The unsigned cast keeps a colour with its top bit set from printing with a minus sign: -1 gives
// 0xffffffff, and 255 gives 0x000000ff.
QString integerText(qint32 value, bool colour) {
    return colour ? QStringLiteral("0x%1").arg(quint32(value), 8, 16, QLatin1Char('0')) : QString::number(value);
}

// The type held by the value chooses the format; `kind` only separates colours from plain numbers,
// as both are held as qint32.
QString singleText(ValueKind kind, const SingleValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) {
        return quoted(*text);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // 17 significant digits identify a double exactly, so two different values never print
        // alike; 0.1 shows as 0.10000000000000001.
        return QString::number(*real, 'g', 17);
    }
    return integerText(std::get<qint32>(value), kind == ValueKind::Colour);
}

// Prints the full count, then at most the first 16 elements through `format`. A list of 20 ends
// with " ... (4 more)"; an empty one gives just "[0]: ".
template <typename List, typename Format>
QString elements(const List& list, Format format) {
    QStringList shown;
    for (qsizetype i = 0; i < list.size() && i < kShownElements; ++i) {
        shown.append(format(list.at(i)));
    }
    QString line = QStringLiteral("[%1]: ").arg(list.size()) + shown.join(QLatin1Char(' '));
    if (list.size() > kShownElements) {
        line += QStringLiteral(" ... (%1 more)").arg(list.size() - kShownElements);
    }
    return line;
}

QString listText(ElementKind kind, const ListValue& value) {
    // Tested before the value is looked at, so such a property never shows as an empty list.
    if (kind == ElementKind::Nothing) {
        return QStringLiteral("(not stored)");
    }
    if (const auto* ints = std::get_if<QList<qint32>>(&value)) {
        const bool colour = kind == ElementKind::Colour;
        return elements(*ints, [colour](qint32 v) { return integerText(v, colour); });
    }
    if (const auto* reals = std::get_if<QList<double>>(&value)) {
        return elements(*reals, [](double v) { return QString::number(v, 'g', 17); });
    }
    return elements(std::get<QStringList>(value), quoted);
}

// Prints the single properties, then the lists, then the lists kept for each data set, with one
// line per set. The casts rely on each enumeration running from 0 to its count less one.
void print(QTextStream& out, const ChartModel& model) {
    for (int i = 0; i < kSingleCount; ++i) {
        const auto property = static_cast<SingleProperty>(i);
        const SingleDescriptor& d = describe(property);
        out << d.name << " = " << singleText(d.kind, model.single(property)) << '\n';
    }
    for (int i = 0; i < kListCount; ++i) {
        const auto property = static_cast<ListProperty>(i);
        const ListDescriptor& d = describe(property);
        out << d.name << ' ' << listText(d.kind, model.list(property)) << '\n';
    }
    for (int p = 0; p < kDataSetListCount; ++p) {
        const auto property = static_cast<DataSetProperty>(p);
        const ListDescriptor& d = describe(property);
        for (int set = 0; set < kDataSetCount; ++set) {
            out << d.name << '(' << set << ") " << listText(d.kind, model.list(property, set)) << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: chartstate_dump FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    // The whole file is read at once, so that its size can be compared with what the reader used.
    const QByteArray bytes = file.readAll();
    ChartModel model;
    ChartStateReader reader;
    // Nothing goes to the standard output unless the read succeeds, so a damaged file gives no
    // partial listing.
    if (const kestrane::Status read = reader.read(bytes, model); !read) {
        err << file.fileName() << ": damaged chart state: " << read.message() << '\n';
        return 1;
    }
    out << "version = 0x" << QString::number(reader.version(), 16).rightJustified(8, QLatin1Char('0')) << '\n';
    out << "extent = " << model.extentWidth() << " x " << model.extentHeight() << '\n';
    out << "property mask = " << reader.propertyMask() << '\n';
    print(out, model);
    // Leftover bytes are reported, but the state itself was read, so the exit code stays 0.
    if (reader.bytesRead() != bytes.size()) {
        out << "bytes after the state: " << bytes.size() - reader.bytesRead() << '\n';
    }
    return 0;
}
