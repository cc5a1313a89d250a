/*
 * Turns one line of command text into a typed FtpCommand, without contacting a server. parse picks
 * the kind from the keyword and cuts out the arguments; make then checks the remote name. Text
 * that fits no form yields a default-constructed FtpCommand.
 */
#include "exchange/ftp_command.h"

#include "exchange/server_layout.h"

#include <algorithm>

namespace kestrane::exchange {

namespace {

// Put and Get also need a local path; without one the command is refused like a bad name.
FtpCommand make(FtpCommand::Kind kind, const QString& remoteName, const QString& localPath = {}) {
    if (!isSafeListedName(remoteName) ||
        ((kind == FtpCommand::Kind::Put || kind == FtpCommand::Kind::Get) && localPath.isEmpty())) {
        return {};
    }
    return {kind, remoteName, localPath, {}};
}

}  // namespace

// Keywords match in exact case, and only the first blank ends the keyword.
FtpCommand FtpCommand::parse(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    const QString keyword = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    if (keyword == u"DIR") {
        if (rest.isEmpty() || rest == u"*.*") {
            return {Kind::Dir, {}, {}, {}};
        }
        return make(Kind::Dir, rest);
    }
    if (keyword == u"CD") {
        return rest.startsWith(u'\\') ? make(Kind::CdFromRoot, rest.mid(1)) : make(Kind::Cd, rest);
    }
    if (keyword == u"CDUP" && rest.isEmpty()) {
        return {Kind::Cdup, {}, {}, {}};
    }
    if (keyword == u"QUIT" && rest.isEmpty()) {
        return {Kind::Quit, {}, {}, {}};
    }
    if (keyword == u"MKDIR") {
        return make(Kind::Mkdir, rest);
    }
    if (keyword == u"DELETE") {
        return make(Kind::Delete, rest);
    }
    if (keyword == u"RENAME") {
        // Empty parts are kept, so "RENAME a  b" with two blanks gives three parts and is refused.
        const QStringList names = rest.split(u' ');
        if (names.size() != 2 || !isSafeListedName(names[1])) {
            return {};
        }
        FtpCommand command = make(Kind::Rename, names[0]);
        if (command.kind == Kind::Rename) {
            command.newName = names[1];
        }
        return command;
    }
    if (keyword == u"PUT") {
        // Splits at the last blank, so the local path may hold blanks: "PUT C:\Mes documents\a.zip
        // b.zip" sends "C:\Mes documents\a.zip" as "b.zip". GET names the remote file first and so
        // splits at the first blank.
        const qsizetype last = rest.lastIndexOf(u' ');
        return last < 0 ? FtpCommand() : make(Kind::Put, rest.mid(last + 1), rest.left(last));
    }
    if (keyword == u"GET") {
        const qsizetype first = rest.indexOf(u' ');
        return first < 0 ? FtpCommand() : make(Kind::Get, rest.left(first), rest.mid(first + 1));
    }
    return {};
}

// Tab, carriage return and line feed count; empty text gives false.
bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; });
}

}  // namespace kestrane::exchange
