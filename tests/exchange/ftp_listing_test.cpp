/*
 * Checks the text handling behind the FTP dialogs, with no server involved. Listings in three
 * server formats are turned into one common text, which is then cut into folder names or searched
 * for one, and command lines are parsed into a kind and its names. In the common text an entry
 * ends with CR LF and a folder carries a trailing slash; the cutting and the search tell folders
 * from files by that slash.
 */
#include "exchange/ftp_listing.h"
#include "exchange/ftp_command.h"

#include <gtest/gtest.h>

namespace kestrane::exchange {
namespace {

// One text to cut, with the flag that leaves out National in any case and the folder names
// expected in order.
struct SplitCase {
    const char* name;
    QString text;
    bool leaveOutNational;
    QStringList names;
};

TEST(FtpListing, SplitIntoFolderNames) {
    // In "a/b" only "a" is closed by a slash, so "b" is dropped. In the hostile row "../x/" yields
    // "x" because the two pieces are judged apart: ".." is refused and "x" kept, while "a\b", "C:"
    // and the empty name vanish.
    const SplitCase cases[] = {
        {"two lines", "2005/\r\n2006/\r\n", false, {"2005", "2006"}},
        {"blanks dropped", "Mon ecole/\r\n", false, {"Monecole"}},
        {"after the last slash dropped", "a/b", false, {"a"}},
        {"import dialog leaves out national", "National/\r\ncirc1/\r\n", true, {"circ1"}},
        {"other windows keep it", "NATIONAL/\r\ncirc1/\r\n", false, {"NATIONAL", "circ1"}},
        {"empty text", "", false, {}},
        {"a file line is no part of the next name", "notes.txt\r\ncirc1/\r\n", false, {"circ1"}},
        {"hostile names left out", "../x/\r\na\\b/\r\nC:/\r\n/\r\nok/\r\n", false, {"x", "ok"}},
        {"names that turn the display around, wildcards and options left out",
         QString("2005") + QChar(0x202E) + "6002/\r\nline" + QChar(0x2028) + "break/\r\n*/\r\n?/\r\n-rf/\r\nok/\r\n",
         false,
         {"ok"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoupe_liste(c.text, c.leaveOutNational), c.names);
    }
}

TEST(FtpListing, FolderPresentAsAWholeEntry) {
    // The last two fields are the answers expected for the same listing, first with case
    // respected, then ignored.
    struct Case {
        QString listing;
        QString name;
        bool exactCase;
        bool ignoringCase;
    };
    // "cab/" ends in "ab/" and still must not match, as the name has to fill the whole entry; "ab"
    // without a slash is a file and does not count as a folder.
    const Case cases[] = {
        {"cab/\r\n", "ab", false, false}, {"x/\r\nab/\r\n", "ab", true, true},
        {"AB/\r\n", "ab", false, true},   {"ab\r\n", "ab", false, false},
        {"", "ab", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing.toStdString());
        EXPECT_EQ(repertoire_present(c.listing, c.name, false), c.exactCase);
        EXPECT_EQ(repertoire_present(c.listing, c.name, true), c.ignoringCase);
    }
}

TEST(FtpListing, ListingsOfEitherFormBecomeTheSameText) {
    // The current and parent folders go by their type; the later "..", "a\b" and "C:" claim to be
    // ordinary entries and have to go by their names.
    const QString machine =
        "type=cdir;perm=el; .\r\ntype=pdir;perm=el; ..\r\n"
        "modify=20060101000000;type=dir;unique=1; importe\r\n"
        "size=12;type=file; ecole.dbf\r\ntype=dir; Mon ecole\r\n"
        "type=dir; ..\r\ntype=dir; a\\b\r\ntype=file; C:\r\n";
    // The name is all that follows the date column, so "Mon ecole" keeps its blank; the "total 3"
    // line is no entry.
    const QString unixList =
        "drwxr-xr-x   2 ftp ftp     4096 Jan 01 10:00 importe\r\n"
        "-rw-r--r--   1 ftp ftp       12 Jan 01 10:00 ecole.dbf\r\n"
        "drwxr-xr-x   2 ftp ftp     4096 Jan 01  2006 Mon ecole\r\n"
        "drwxr-xr-x   2 ftp ftp     4096 Jan 01  2006 ..\r\n"
        "total 3\r\n";
    const QString dosList =
        "01-01-06  10:00AM       <DIR>          importe\r\n"
        "01-01-06  10:00AM                   12 ecole.dbf\r\n"
        "01-01-06  10:00AM       <DIR>          Mon ecole\r\n";
    // Blanks survive in this text; it is decoupe_liste that removes them later.
    const QString expected = "importe/\r\necole.dbf\r\nMon ecole/\r\n";
    EXPECT_EQ(listingText(parseMachineListing(machine)), expected);
    EXPECT_EQ(listingText(parsePlainListing(unixList)), expected);
    EXPECT_EQ(listingText(parsePlainListing(dosList)), expected);
    // The second argument keeps a single entry, matched in any case and returned in the server's
    // spelling.
    EXPECT_EQ(listingText(parseMachineListing(machine), "IMPORTE"), "importe/\r\n");
    EXPECT_EQ(listingText(parseMachineListing(machine), "absent"), "");
}

TEST(FtpCommandText, ReadAsTheProceduresWriteThem) {
    using Kind = FtpCommand::Kind;
    struct Case {
        QString text;
        Kind kind;
        QString remote;
        QString local;
    };
    // Local paths may hold blanks, so the two transfers are cut at different ends: PUT takes its
    // last word as the remote name, GET its first word after the verb, and the rest is the local
    // path. "DIR *.*" means a plain DIR, and a leading backslash turns CD into a move from the
    // root.
    const Case cases[] = {
        {"DIR", Kind::Dir, "", ""},
        {"DIR ", Kind::Dir, "", ""},
        {"DIR *.*", Kind::Dir, "", ""},
        {"DIR importe", Kind::Dir, "importe", ""},
        {"CD importe", Kind::Cd, "importe", ""},
        {"CD \\maj", Kind::CdFromRoot, "maj", ""},
        {"CDUP", Kind::Cdup, "", ""},
        {"MKDIR 20052006_1", Kind::Mkdir, "20052006_1", ""},
        {"PUT /home/a b/_expvey/ecole.dbf ecole.dbf", Kind::Put, "ecole.dbf", "/home/a b/_expvey/ecole.dbf"},
        {"GET MAJ.ZIP /home/a b/MAJ/MAJ.ZIP", Kind::Get, "MAJ.ZIP", "/home/a b/MAJ/MAJ.ZIP"},
        {"DELETE expcamp.txt", Kind::Delete, "expcamp.txt", ""},
        {"QUIT", Kind::Quit, "", ""},
        {"CD ../x", Kind::Invalid, "", ""},
        {"CD a\\b", Kind::Invalid, "", ""},
        {"CD C:", Kind::Invalid, "", ""},
        {"CD ", Kind::Invalid, "", ""},
        {"GET ../x /tmp/x", Kind::Invalid, "", ""},
        {"PUT /tmp/x a/b", Kind::Invalid, "", ""},
        {"GET x", Kind::Invalid, "", ""},
        {"DELETE ../expcamp.txt", Kind::Invalid, "", ""},
        {"DELE x", Kind::Invalid, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FtpCommand command = FtpCommand::parse(c.text);
        EXPECT_EQ(command.kind, c.kind);
        // An invalid command must leave both names empty, so nothing of the refused text can be
        // used further on.
        EXPECT_EQ(command.remoteName, c.remote);
        EXPECT_EQ(command.localPath, c.local);
    }
}

// A renaming names two files of the current server folder, neither of which
// may reach another folder.
TEST(FtpCommandText, RenameNamesTwoFilesOfTheCurrentFolder) {
    // Names are separated by blanks alone, so three words after the verb are refused instead of
    // guessed at.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"RENAME NATIONAL.DBF.envoi NATIONAL.DBF", true},
        {"RENAME NATIONAL.DBF.envoi ../NATIONAL.DBF", false},
        {"RENAME ../x NATIONAL.DBF", false},
        {"RENAME a\\b c", false},
        {"RENAME NATIONAL.DBF", false},
        {"RENAME a b c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FtpCommand command = FtpCommand::parse(c.text);
        EXPECT_EQ(command.kind, c.valid ? FtpCommand::Kind::Rename : FtpCommand::Kind::Invalid);
        // Words 1 and 2 of the line are the old and the new name; both stay empty when the command
        // is refused.
        EXPECT_EQ(command.remoteName, c.valid ? c.text.section(u' ', 1, 1) : QString());
        EXPECT_EQ(command.newName, c.valid ? c.text.section(u' ', 2, 2) : QString());
    }
}

}  // namespace
}  // namespace kestrane::exchange
