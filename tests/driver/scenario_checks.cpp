/*
 * Runs the scenario steps that prepare files, settings and the clock, and those that check
 * results. runSetupOrCheckStep looks the verb up in one static table and calls the handler found
 * there with the step, the targets and an error string. Handlers read arguments by position
 * through value(), which gives an empty string for one left out, and report failure by returning
 * false. Checks on a control usually start in withControl, which finds it by the first argument;
 * relative file names are put under the work folder by workPath.
 */
#include "scenario_checks.h"

#include "controls.h"
#include "file_checks.h"
#include "ftp_server_steps.h"
#include "graph_reading.h"
#include "report_reading.h"
#include "school_set_steps.h"
#include "text_fit.h"
#include "text_recording.h"

#include "dbase/dbf_table.h"
#include "platform/common_helpers.h"
#include "platform/windows1252.h"
#include "store/database.h"
#include "store/export_set_layout.h"
#include "support/file_size_limit.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <functional>
#include <optional>

namespace kestrane::driver {

namespace {

using Handler = std::function<bool(const Step&, SetupTargets&, QString&)>;

// A relative name is appended as it stands, so folders.work must end with a slash: "/tmp/w/" and
// "out/A.DBF" give "/tmp/w/out/A.DBF". An absolute path is left alone and may lie outside the work
// folder.
QString workPath(const SetupTargets& targets, const QString& relative) {
    return QDir::isAbsolutePath(relative) ? relative : targets.folders.work + relative;
}

// "delivered:NAME" is a file the build delivers, anything else a test fixture.
QString sourcePath(const SetupTargets& targets, const QString& name) {
    if (name.startsWith(u"delivered:")) {
        // The prefix "delivered:" is ten characters long, so "delivered:BDD.MDB" leaves "BDD.MDB".
        // A change to the prefix must change this number too.
        return targets.folders.delivered + name.mid(10);
    }
    return targets.folders.fixtures + name;
}

// The result is always false, so that a check can be written as "found == expected ||
// mismatch(...)": the message is built only when the comparison fails, and the whole expression is
// the check's result.
bool mismatch(QString& error, const QString& what, const QString& expected, const QString& found) {
    error = QStringLiteral("%1: expected \"%2\", found \"%3\"").arg(what, expected, found);
    return false;
}

// Looks up the control named by the step's first argument and hands it to the check, which
// therefore never gets a null pointer. Only the missing control is reported here; a check that
// fails writes its own message into error.
bool withControl(const Step& step, QString& error, const std::function<bool(QObject*)>& check) {
    QObject* control = findControl(step.args.value(0));
    if (!control) {
        error = QStringLiteral("no visible control named %1").arg(step.args.value(0));
        return false;
    }
    return check(control);
}

// Copies a file, or a folder with its contents by calling itself for each entry. An existing
// target folder is merged into: files of the same name are replaced and others stay. The first
// file that cannot be copied stops the whole copy, and what was copied before it remains.
bool copyTree(const QString& source, const QString& target, QString& error) {
    const QFileInfo info(source);
    if (info.isDir()) {
        QDir().mkpath(target);
        // The filter does not include QDir::Hidden, so hidden entries are not copied. The "." and
        // ".." entries must stay out, or the recursion would not end.
        for (const QString& entry : QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (!copyTree(source + u'/' + entry, target + u'/' + entry, error)) {
                return false;
            }
        }
        return true;
    }
    // QFile::copy refuses to overwrite, so an old target has to go first. The result is not looked
    // at because a missing target also makes it false; an old file that could not be removed makes
    // the copy below fail.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        error = QStringLiteral("cannot copy %1 to %2").arg(source, target);
        return false;
    }
    // QFile::copy carries the source's permissions over, so the copy of a read-only fixture would
    // be read-only too. The owner's write permission is added to let later steps and the program
    // change the file.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return true;
}

// Opens the work folder's BDD.MDB beside the program's own connection.
std::shared_ptr<store::Database> openDatabase(const SetupTargets& targets, QString& error) {
    Result<std::shared_ptr<store::Database>> database =
        store::Database::open(targets.folders.work + QStringLiteral("BDD.MDB"));
    if (!database) {
        error = database.message();
        return nullptr;
    }
    return *database;
}

bool runSql(const Step& step, SetupTargets& targets, QString& error) {
    std::shared_ptr<store::Database> database = openDatabase(targets, error);
    if (!database) {
        return false;
    }
    // The message is stored whatever the outcome; callers need to read error only when the result
    // is false.
    const Status done = database->connection().executeScript(step.args.value(0));
    error = done.message();
    return done.ok();
}

// Compares one value only, the first column of the query's first row, as displayText writes it.
// Further rows and columns are not looked at, so a query should select a single value, such as a
// count.
bool expectSql(const Step& step, SetupTargets& targets, QString& error) {
    std::shared_ptr<store::Database> database = openDatabase(targets, error);
    if (!database) {
        return false;
    }
    Result<store::Statement> query = database->connection().prepare(step.args.value(0));
    if (!query) {
        error = query.message();
        return false;
    }
    Status status;
    // Without a row the found text is a null string, which compares equal to an empty one:
    // expecting "" passes when the query gives no row.
    const QString found = query->step(&status) ? platform::displayText(query->value(0)) : QString();
    // step() gives false at the end of the rows and also on failure. The status has to be tested
    // before the comparison, or a failed query would pass as an empty result.
    if (!status) {
        error = status.message();
        return false;
    }
    return found == step.args.value(1) || mismatch(error, QStringLiteral("the query"), step.args.value(1), found);
}

bool expectDbfRows(const Step& step, SetupTargets& targets, QString& error) {
    Result<dbase::DbfTable> table =
        dbase::DbfTable::open(workPath(targets, step.args.value(0)), dbase::DbfTable::Access::ReadOnly);
    if (!table) {
        error = table.message();
        return false;
    }
    // Deleted records stay in a DBF file with a mark, so recordCount() alone would be too high:
    // with 5 records of which 2 are marked, live ends at 3.
    qint64 live = 0;
    for (qint64 row = 0; row < table->recordCount(); ++row) {
        const Result<bool> deleted = table->isDeleted(row);
        if (!deleted) {
            error = deleted.message();
            return false;
        }
        live += *deleted ? 0 : 1;
    }
    // The comparison is between texts, so the expected count must be written plainly: "3" matches
    // 3 live rows, "03" does not.
    return QString::number(live) == step.args.value(1) ||
           mismatch(error, step.args.value(0), step.args.value(1), QString::number(live));
}

// write-result-table PATH krp|national ROWS [YEAR]: a result table whose
// numbers are 0 and whose rows carry YEAR.
bool writeResultTable(const Step& step, SetupTargets& targets, QString& error) {
    // Only the exact word "national" chooses the national fields; any other word, or none, gives
    // the other layout.
    const bool national = step.args.value(1) == u"national";
    const QList<dbase::DbfField> fields = store::resultRecordFields(national);
    Result<dbase::DbfTable> table = dbase::DbfTable::create(workPath(targets, step.args.value(0)), fields);
    if (!table) {
        error = table.message();
        return false;
    }
    // toInt gives 0 for a missing or unreadable count, which leaves a table with its fields but no
    // records.
    for (int row = 0; row < step.args.value(2).toInt(); ++row) {
        QVariantList values;
        for (const dbase::DbfField& field : fields) {
            // The year goes only into the field ANNEE, and only when the fourth argument is given.
            // The memo test below comes first, so fields of type M get a null value in any case,
            // and the remaining ones get 0. With ROWS 2 and YEAR 1999, two equal records are
            // appended whose ANNEE is 1999.
            const bool year = field.name == u"ANNEE" && !step.args.value(3).isEmpty();
            values.append(field.type == 'M' ? QVariant()
                          : year            ? QVariant(step.args.value(3).toLongLong())
                                            : QVariant(0));
        }
        if (Status appended = table->appendRecord(values); !appended) {
            error = appended.message();
            return false;
        }
    }
    return true;
}

// The word in expected serves the message only; what decides is whether read(control) equals
// wanted. The opposite checks share one reader this way: "disabled" passes controlEnabled with
// wanted set to false.
bool stateCheck(const Step& step, QString& error, const char* expected, bool (*read)(QObject*), bool wanted) {
    return withControl(step, error, [&](QObject* control) {
        if (read(control) == wanted) {
            return true;
        }
        error = QStringLiteral("%1 is not %2").arg(control->objectName(), QLatin1String(expected));
        return false;
    });
}

const QMap<QString, Handler>& handlers() {
    // Built on the first call and kept for the whole run, so each call returns the same map.
    // runSetupOrCheckStep depends on that when it compares an iterator from one call with the end
    // from another.
    static const QMap<QString, Handler> table = {
        {"config",
         [](const Step& s, SetupTargets& t, QString& e) {
             const QString key = s.args.value(0);
             const QString value = s.args.value(1);
             if (key == u"access_code") {
                 // The stored salt and the salt given to hashAccessCode must stay the same text,
                 // since the hash fits only the salt it was made with.
                 t.settings.access_code_salt = QStringLiteral("scenario");
                 t.settings.access_code_hash = platform::InstallationSettings::hashAccessCode("scenario", value);
             } else if (key == u"exchange_folder") {
                 t.settings.exchange_folder = workPath(t, value);
             } else if (key == u"diskette_folder") {
                 t.settings.diskette_folder = workPath(t, value);
             } else if (key == u"ftp_tls") {
                 const QMap<QString, platform::FtpTls> modes{{"try", platform::FtpTls::Try},
                                                             {"require", platform::FtpTls::Require},
                                                             {"none", platform::FtpTls::None}};
                 // Tested before the lookup because value() gives a default-made FtpTls for an
                 // unknown word, which would set a mode without any message.
                 if (!modes.contains(value)) {
                     e = QStringLiteral("ftp_tls is try, require or none");
                     return false;
                 }
                 t.settings.ftp_tls = modes.value(value);
             } else {
                 e = QStringLiteral("unknown setting %1").arg(key);
                 return false;
             }
             return true;
         }},
        {"clock",
         [](const Step& s, SetupTargets& t, QString& e) {
             // The moment is written as in "2024-03-05T08:30:00". A text that does not parse gives
             // an invalid QDateTime, which is refused before it reaches the clock.
             const QDateTime moment = QDateTime::fromString(s.args.value(0), Qt::ISODate);
             if (!moment.isValid()) {
                 e = QStringLiteral("not an ISO date and time");
                 return false;
             }
             t.clock.setFixed(moment);
             return true;
         }},
        {"write",
         [](const Step& s, SetupTargets& t, QString& e) {
             QFile file(workPath(t, s.args.value(0)));
             // QFile does not create missing folders, so the parent folder is made before the file
             // is opened.
             QDir().mkpath(QFileInfo(file).absolutePath());
             // The text is stored in Windows-1252, not in the scenario's UTF-8, so "é" takes one
             // byte. Only a negative result of write is a failure; an empty text writes 0 bytes
             // and leaves an empty file.
             if (!file.open(QIODevice::WriteOnly) || file.write(platform::toWindows1252(s.args.value(1))) < 0) {
                 e = QStringLiteral("cannot write %1").arg(file.fileName());
                 return false;
             }
             return true;
         }},
        {"copy", [](const Step& s, SetupTargets& t,
                    QString& e) { return copyTree(sourcePath(t, s.args.value(0)), workPath(t, s.args.value(1)), e); }},
        {"school-sets", [](const Step& s, SetupTargets& t,
                           QString& e) { return writeSchoolSets(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"district-set", [](const Step& s, SetupTargets& t,
                            QString& e) { return writeDistrictSet(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"zip", [](const Step& s, SetupTargets& t,
                   QString& e) { return zipFolder(workPath(t, s.args.value(0)), workPath(t, s.args.value(1)), e); }},
        {"sql", runSql},
        {"expect-sql", expectSql},
        {"expect-dbf-rows", expectDbfRows},
        {"expect-file-bytes",
         [](const Step& s, SetupTargets& t, QString& e) {
             return expectFileBytes(workPath(t, s.args.value(0)), s.args.value(1), t.folders.work, e);
         }},
        {"expect-entries", [](const Step& s, SetupTargets& t,
                              QString& e) { return expectEntries(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"expect-dbfread",
         [](const Step& s, SetupTargets& t, QString& e) {
             return expectDbfread(workPath(t, s.args.value(0)), t.folders.work + QStringLiteral("BDD.MDB"),
                                  s.args.value(1), e);
         }},
        {"expect-pdf-text", [](const Step& s, SetupTargets& t,
                               QString& e) { return expectPdfText(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"expect-xls-text", [](const Step& s, SetupTargets& t,
                               QString& e) { return expectXlsText(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"expect-rtf-text", [](const Step& s, SetupTargets& t,
                               QString& e) { return expectRtfText(workPath(t, s.args.value(0)), s.args.mid(1), e); }},
        {"write-result-table", writeResultTable},
        {"ftp-server",
         [](const Step& s, SetupTargets& t, QString& e) { return startFtpServer(s.args, t.settings, e); }},
        {"expect-same-bytes",
         [](const Step& s, SetupTargets& t, QString& e) {
             QFile first(workPath(t, s.args.value(0)));
             QFile second(workPath(t, s.args.value(1)));
             // A file that cannot be opened fails the step with the same message as one whose
             // contents differ. Two empty files are equal.
             if (first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly) &&
                 first.readAll() == second.readAll()) {
                 return true;
             }
             e = QStringLiteral("%1 and %2 differ").arg(s.args.value(0), s.args.value(1));
             return false;
         }},
        {"expect-ftp-stored", [](const Step& s, SetupTargets&, QString& e) { return expectFtpStored(s.args, e); }},
        {"expect-ftp-never",
         [](const Step& s, SetupTargets&, QString& e) { return expectFtpNever(s.args.value(0), e); }},
        {"expect-ftp-secret-kept",
         [](const Step&, SetupTargets& t, QString& e) { return expectFtpSecretKept(t.folders.work, e); }},
        {"screenshot",
         [](const Step& s, SetupTargets& t, QString& e) {
             // The second argument names the window and may be left out for Form1. A name that is
             // not found or is no widget gives null here and fails below. The picture's format
             // follows the suffix of the file name.
             auto* window = qobject_cast<QWidget*>(findControl(s.args.value(1, QStringLiteral("Form1"))));
             if (window && window->grab().save(workPath(t, s.args.value(0)))) {
                 return true;
             }
             e = QStringLiteral("cannot save a picture of the window");
             return false;
         }},
        {"deliver",
         [](const Step&, SetupTargets& t, QString& e) { return copyTree(t.folders.delivered, t.folders.work, e); }},
        {"mkdir", [](const Step& s, SetupTargets& t, QString&) { return QDir().mkpath(workPath(t, s.args.value(0))); }},
        {"remove",
         [](const Step& s, SetupTargets& t, QString& e) {
             const QString path = workPath(t, s.args.value(0));
             const QFileInfo info(path);
             // A link is removed as a link: its target is never entered.
             const bool removed =
                 info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
             // A path that does not exist ends here too: it is no folder, and QFile::remove fails
             // on a missing file. A scenario can therefore only remove what is there.
             if (!removed) {
                 e = QStringLiteral("cannot remove %1").arg(path);
             }
             return removed;
         }},
        {"symlink",
         [](const Step& s, SetupTargets& t, QString& e) {
             const QString path = workPath(t, s.args.value(1));
             // The link's target is passed as written and is not put under the work folder as the
             // link itself is. A relative target counts from the folder that holds the link.
             if (QFile::link(s.args.value(0), path)) {
                 return true;
             }
             e = QStringLiteral("cannot make the link %1").arg(path);
             return false;
         }},
        {"file-size-limit",
         [](const Step& s, SetupTargets&, QString& e) {
             // Static, so that the limit outlives this step and still holds while later steps run.
             static std::optional<FileSizeLimit> limit;
             // The earlier limit is dropped before the argument is read. "none" has nothing more
             // to do after this, and a new limit never meets an old one.
             limit.reset();
             if (s.args.value(0) == QStringLiteral("none")) {
                 return true;
             }
             bool number = false;
             const qulonglong bytes = s.args.value(0).toULongLong(&number);
             // The order matters: emplace is reached only with a readable number, so a mistyped
             // argument sets no limit at all.
             if (!number || !limit.emplace(bytes).active()) {
                 e = QStringLiteral("cannot limit the size of files to %1").arg(s.args.value(0));
                 return false;
             }
             return true;
         }},
        {"rename",
         [](const Step& s, SetupTargets& t, QString& e) {
             const QString from = workPath(t, s.args.value(0));
             const QString to = workPath(t, s.args.value(1));
             // QFile::rename does not replace an existing file, so the step fails when the new
             // name is already taken.
             if (QFile::rename(from, to)) {
                 return true;
             }
             e = QStringLiteral("cannot rename %1 to %2").arg(from, to);
             return false;
         }},
        {"expect-file",
         [](const Step& s, SetupTargets& t, QString& e) {
             // A folder counts as existing as well. A link is judged by its target, so one that
             // points to nothing does not pass.
             if (QFileInfo::exists(workPath(t, s.args.value(0)))) {
                 return true;
             }
             e = QStringLiteral("no file %1").arg(s.args.value(0));
             return false;
         }},
        {"expect-no-file",
         [](const Step& s, SetupTargets& t, QString& e) {
             // The same rule as for expect-file holds in reverse: a link whose target is missing
             // counts as no file, although the link itself is there.
             if (!QFileInfo::exists(workPath(t, s.args.value(0)))) {
                 return true;
             }
             e = QStringLiteral("%1 exists").arg(s.args.value(0));
             return false;
         }},
        {"expect-text",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 const QString found = controlText(c);
                 // The whole text must match, letter case and blanks included. When the second
                 // argument is left out, the control is expected to be empty.
                 return found == s.args.value(1) || mismatch(e, c->objectName(), s.args.value(1), found);
             });
         }},
        {"expect-report-grids", [](const Step&, SetupTargets&, QString& e) { return expectReportShowsGrids(e); }},
        {"expect-note",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 const std::optional<QString> found = graphNote(c);
                 // No value means that the control is not a graph, while an empty text means a
                 // graph that shows no note. Keeping them apart lets an expected "" check that a
                 // graph shows none, without passing for other controls.
                 if (!found) {
                     e = QStringLiteral("%1 is no graph").arg(c->objectName());
                     return false;
                 }
                 return *found == s.args.value(1) || mismatch(e, c->objectName(), s.args.value(1), *found);
             });
         }},
        {"expect-clipboard",
         [](const Step& s, SetupTargets&, QString& e) {
             const QString found = QGuiApplication::clipboard()->text();
             return found == s.args.value(0) || mismatch(e, QStringLiteral("clipboard"), s.args.value(0), found);
         }},
        {"record-texts",
         [](const Step& s, SetupTargets&, QString& e) { return startRecordingTexts(s.args.value(0), e); }},
        {"expect-recorded", [](const Step& s, SetupTargets&,
                               QString& e) { return expectRecordedTexts(s.args.value(0), s.args.mid(1), e); }},
        {"expect-items",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 const QStringList found = controlItems(c);
                 // Number and order of the items must match too, and a step that names only the
                 // control expects no items. The separator closes and reopens quotes because
                 // mismatch adds the outer pair: the items A and B read "A", "B" in the message.
                 return found == s.args.mid(1) ||
                        mismatch(e, c->objectName(), s.args.mid(1).join("\", \""), found.join("\", \""));
             });
         }},
        {"expect-items-starting",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 const QStringList found = controlItems(c);
                 const QStringList starts = s.args.mid(1);
                 // Equal sizes are required first; the loop runs only while same holds, so
                 // starts[i] is never read past its end. An empty start matches any item at its
                 // place.
                 bool same = found.size() == starts.size();
                 for (qsizetype i = 0; same && i < found.size(); ++i) {
                     same = found[i].startsWith(starts[i]);
                 }
                 return same || mismatch(e, c->objectName(), starts.join("\", \""), found.join("\", \""));
             });
         }},
        {"expect-selected",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 const QStringList found = selectedItems(c);
                 // The selection is compared as a list, so its order counts, and a step with the
                 // control's name alone expects nothing to be selected.
                 return found == s.args.mid(1) ||
                        mismatch(e, c->objectName(), s.args.mid(1).join("\", \""), found.join("\", \""));
             });
         }},
        {"expect-enabled",
         [](const Step& s, SetupTargets&, QString& e) { return stateCheck(s, e, "enabled", controlEnabled, true); }},
        {"expect-disabled",
         [](const Step& s, SetupTargets&, QString& e) { return stateCheck(s, e, "disabled", controlEnabled, false); }},
        {"expect-visible",
         [](const Step& s, SetupTargets&, QString& e) { return stateCheck(s, e, "visible", controlVisible, true); }},
        {"expect-checked",
         [](const Step& s, SetupTargets&, QString& e) { return stateCheck(s, e, "checked", controlChecked, true); }},
        {"expect-unchecked",
         [](const Step& s, SetupTargets&, QString& e) { return stateCheck(s, e, "unchecked", controlChecked, false); }},
        {"expect-uncut",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 auto* widget = qobject_cast<QWidget*>(c);
                 const QStringList cut = widget ? cutTexts(widget) : QStringList();
                 if (cut.isEmpty()) {
                     return true;
                 }
                 e = QStringLiteral("cut texts: %1").arg(cut.join(QStringLiteral(", ")));
                 return false;
             });
         }},
        {"expect-hidden",
         [](const Step& s, SetupTargets&, QString& e) {
             return withControl(s, e, [&](QObject* c) {
                 // The control must still be found for this check to pass: a name that findControl
                 // does not know fails in withControl, whereas expect-absent passes on it.
                 if (!controlVisible(c)) {
                     return true;
                 }
                 e = QStringLiteral("%1 is visible").arg(s.args.value(0));
                 return false;
             });
         }},
        {"expect-absent",
         [](const Step& s, SetupTargets&, QString& e) {
             // Calls findControl itself because withControl treats a missing control as a failure,
             // which is the very result wanted here.
             if (!findControl(s.args.value(0))) {
                 return true;
             }
             e = QStringLiteral("%1 exists").arg(s.args.value(0));
             return false;
         }},
    };
    return table;
}

}  // namespace

// Tells whether a verb acts on a control. These verbs have no entry in the handlers table, so
// runSetupOrCheckStep would report them as unknown steps; a caller has to sort them out first. A
// new action verb must be added to this list.
bool isActionVerb(const QString& verb) {
    static const QStringList actions = {"click",      "click-item", "double-click", "select", "type",         "tab",
                                        "edit-label", "hover",      "close",        "choose", "choose-cancel"};
    return actions.contains(verb);
}

bool runSetupOrCheckStep(const Step& step, SetupTargets targets, QString& error) {
    const auto handler = handlers().constFind(step.verb);
    // The verb must match a table key exactly, letter case included. An unknown one fails the
    // step, so a misspelt check cannot pass unnoticed.
    if (handler == handlers().constEnd()) {
        error = QStringLiteral("unknown step %1").arg(step.verb);
        return false;
    }
    return (*handler)(step, targets, error);
}

}  // namespace kestrane::driver
