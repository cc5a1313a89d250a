/*
 * Checks how a version is read and compared, in two tables of cases. The first turns lines into
 * versions and compares them with a running 3.5.13; the second writes raw bytes to a file and
 * reads its first line, which must come out trimmed and decoded, or be refused with the file's
 * name.
 */
#include "exchange/program_version.h"
#include "exchange/version_file.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

TEST(ProgramVersionTest, OfferedVersionIsComparedPartByPart) {
    const ProgramVersion running(3, 5, 13);
    const struct {
        QString offered;
        int order;  // of the offered version against the running one
        QString shown;
    } cases[] = {
        {"3.5.13", 0, "3.5.13"},
        {" 3.5.13 ", 0, "3.5.13"},
        {"3.5.14", 1, "3.5.14"},
        {"3.5.12", -1, "3.5.12"},
        {"3.6", 1, "3.6"},
        {"3.5", -1, "3.5"},
        {"4", 1, "4"},
        {"3.5.13.0", 0, "3.5.13.0"},
        {"3.5.13.1", 1, "3.5.13.1"},
        {"3.5.0.13", -1, "3.5.0.13"},
        {"3.05.013", 0, "3.5.13"},
        {"3.5.13b", 0, "3.5.13"},
        {"3.x.20", -1, "3.0.20"},
        {"", -1, "0"},
        {"...", -1, "0.0.0.0"},
        {"3.5.99999999999999999999", 1, "3.5.99999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        const ProgramVersion offered = ProgramVersion::fromLine(c.offered);
        EXPECT_EQ(offered.compare(running), c.order);
        // Swapping the sides must only change the sign, so the results are exactly -1, 0 or 1.
        EXPECT_EQ(running.compare(offered), -c.order);
        // The text is rebuilt from the parts, so leading zeros go, while a number of 20 digits,
        // beyond 64 bits, keeps them all.
        EXPECT_EQ(offered.text(), c.shown);
    }
    EXPECT_EQ(running.text(), "3.5.13");
}

TEST(VersionFileTest, FirstLineOfASmallTextFileOnly) {
    QTemporaryDir folder;
    // Bytes are read as Windows-1252: 93 80 94 gives an opening quote, a euro sign and a closing
    // quote. The size limit is inclusive; one byte more is refused.
    const struct {
        const char* name;
        QByteArray bytes;
        bool ok;
        QString line;
    } cases[] = {
        {"windows lines", "  3.1\t\r\n2.0\r\n", true, "3.1"},
        {"no line break", "3.1", true, "3.1"},
        {"carriage returns", "3.1\r2.0", true, "3.1"},
        {"empty", "", true, ""},
        {"accented", "3.1 \xE9t\xE9", true, "3.1 été"},
        {"at the limit", QByteArray(kMaxVersionFileBytes, '1'), true, QString(kMaxVersionFileBytes, u'1')},
        {"too large", QByteArray(kMaxVersionFileBytes + 1, '1'), false, {}},
        {"byte 0", QByteArray("3.1\0", 4), false, {}},
        {"control", "3.1\x1b[0m", false, {}},
        {"typographic quotes and euro", "3.1 \x93\x80\x94", true, "3.1 \u201c\u20ac\u201d"},
    };
    // The five bytes that Windows-1252 leaves without a character.
    for (const char byte : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        ASSERT_TRUE(writeFile(folder.filePath("version.txt"), QByteArray("3.1") + byte));
        EXPECT_FALSE(readVersionLine(folder.filePath("version.txt")).ok()) << int(static_cast<unsigned char>(byte));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(folder.filePath("version.txt"), c.bytes));
        const Result<QString> line = readVersionLine(folder.filePath("version.txt"));
        ASSERT_EQ(line.ok(), c.ok) << line.message().toStdString();
        if (c.ok) {
            EXPECT_EQ(*line, c.line);
        } else {
            EXPECT_TRUE(line.message().contains(folder.filePath("version.txt")));
        }
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("dossier"));
    EXPECT_FALSE(readVersionLine(folder.filePath("dossier")).ok());
    // An absent file is a failure, unlike an empty one, which gives an empty line.
    EXPECT_FALSE(readVersionLine(folder.filePath("absent.txt")).ok());
}

}  // namespace
}  // namespace kestrane::exchange
