// Feeds arbitrary bytes to the three readers of a school or campaign
// descriptor, written to a file as the import finds it.
#include "import/descriptor.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using kestrane::import::DescriptorTables;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString name = QStringLiteral("ECOLE.I01");
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    DescriptorTables tables;
    // Only a crash or a memory fault matters here, not whether the bytes were a descriptor.
    (void)kestrane::import::lit_ecole(tables, name, 1, dir.path());
    (void)kestrane::import::lit_ecole2(tables, file.fileName(), 2);
    (void)kestrane::import::lit_ecole3(tables, name, 3, dir.path());
    return 0;
}
