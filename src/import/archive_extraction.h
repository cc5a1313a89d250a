#pragma once

#include "import/descriptor.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kestrane::import {

// The largest total size of the entries of a school archive, once extracted.
// A school's dBase files take a few megabytes; 100 MiB leaves ample room while
// keeping an archive that would fill the disk from ever being extracted.
inline constexpr qint64 kMaxExtractedBytes = qint64{100} * 1024 * 1024;

// How the archive program is run; tests point `program` elsewhere and lower
// the size limit.
struct UnzipOptions {
    QString program = QStringLiteral("/usr/bin/unzip");
    int timeoutMs = 120'000;
    qint64 maxExtractedBytes = kMaxExtractedBytes;
};

// Outcome of an extraction: the names of the regular files now in the folder,
// sorted without regard to case, or the failure with a message for the user.
struct ExtractionResult {
    Result<QStringList> files;
    bool archiveUnreadable = false;  // the failure: the program ran but refused the archive (not a zip, damaged)
    QString reason;                  // for an unreadable archive, the failure told without the program's own words
};

// Removes every entry of `folder` (files, links, sub-folders), ignoring those
// that cannot be removed. Links are removed, never followed: when `folder`
// itself is a link, the link alone goes.
void clearFolder(const QString& folder);

// Extracts every entry of the zip archive `zipPath` into `folder` under its bare
// file name (folder names inside the archive are dropped), replacing files of
// the same name. The unzip program runs without a shell, without standard
// input or terminal, and is stopped after `options.timeoutMs`; the caller's
// events are processed while it runs. Afterwards only regular files stay:
// links and special entries are removed. The total size the archive declares
// for its entries is read first: above `options.maxExtractedBytes` nothing is
// extracted; since an archive may lie, the program is also stopped as soon as
// what it wrote passes that size. Fails with a clear message when the program
// is missing, the archive cannot be read, is too large once extracted, or the
// time limit is reached; in the last two cases `folder` is left empty.
ExtractionResult extractArchive(const QString& zipPath, const QString& folder, const UnzipOptions& options = {});

// The descriptor names of a school export set: "ECOLE.i*" in any case.
inline constexpr char kSchoolDescriptorPattern[] = "ECOLE.i*";

// The school descriptors of `folder`, in listing order (sorted without regard
// to case).
QStringList findSchoolDescriptors(const QString& folder);

// Outcome of reading the school descriptors of a folder.
struct DescriptorScan {
    int count = 0;       // entries 1..count of the tables were filled
    QStringList errors;  // one line per descriptor skipped as unreadable
    int ignored = 0;     // descriptors beyond the 50 entries of the tables
};

// Reads each descriptor of `names` in `folder` with lit_ecole3 into the next
// entry, from 1; an unreadable descriptor is skipped (its error kept) and
// takes no entry; descriptors beyond the 50th are counted as ignored.
DescriptorScan readSchoolDescriptors(DescriptorTables& tables, const QString& folder, const QStringList& names);

}  // namespace kestrane::import
