/*
 * Loads a chart model from a file and saves it to one, turning each failure into a message for the
 * user. Loading empties the data sets, checks the file, reads a bounded number of bytes and passes
 * them to ChartStateReader. Saving encodes the whole model in memory, then writes it through a
 * FileReplacement.
 */
#include "chartstate/chart_state_file.h"

#include "chartstate/chart_state_format.h"
#include "platform/file_replacement.h"

#include <QFile>
#include <QFileInfo>

namespace kestrane::chartstate {

namespace {

// Far above any chart's state: a larger file is no chart state.
constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;

// Both texts go into one arg() call, here and in the helpers below: with chained calls, a file
// name containing %2 would itself be filled in.
Status notAChartState(const QString& file, const QString& why) {
    return Status::failure(QStringLiteral("Le fichier %1 n'est pas un état de graphique : %2.").arg(file, why));
}

Status unreadable(const QString& file, const QString& detail) {
    return Status::failure(QStringLiteral("Le fichier %1 ne peut pas être lu : vérifiez qu'il existe et que vous avez "
                                          "le droit de le lire.\nDétail technique : %2")
                               .arg(file, detail));
}

Status damaged(const QString& file, const QString& detail) {
    return Status::failure(QStringLiteral("Le fichier %1 est endommagé : remplacez-le par une copie en bon état.\n"
                                          "Détail technique : %2")
                               .arg(file, detail));
}

Status unwritable(const QString& file, const QString& detail) {
    return Status::failure(QStringLiteral("Le fichier %1 n'a pas pu être écrit : vérifiez que son dossier existe, que "
                                          "vous avez le droit d'y écrire et que le disque n'est pas plein.\n"
                                          "Détail technique : %2")
                               .arg(file, detail));
}

}  // namespace

Status SerializeLoadFile(ChartModel& model, const QString& sFilename) {
    // Done before any check, so even a missing file leaves the chart without its former points.
    model.discardDataSets();
    // Checked before opening: a pipe or a device would block or never end.
    const QFileInfo info(sFilename);
    if (!info.isFile()) {
        return notAChartState(sFilename, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    if (info.size() > kMaxStateBytes) {
        return notAChartState(sFilename, QStringLiteral("il est bien trop grand"));
    }
    QFile file(sFilename);
    if (!file.open(QIODevice::ReadOnly)) {
        return unreadable(sFilename, file.errorString());
    }
    // The file may have grown since size() was asked. Reading one byte past the limit tells a file
    // of exactly 16777216 bytes, which is accepted, from a larger one.
    const QByteArray bytes = file.read(kMaxStateBytes + 1);
    if (bytes.size() > kMaxStateBytes) {
        return notAChartState(sFilename, QStringLiteral("il est bien trop grand"));
    }
    if (Status read = ChartStateReader().read(bytes, model); !read) {
        return damaged(sFilename, read.message());
    }
    // Handles belong to the process that wrote the file.
    if (auto* handles = std::get_if<QList<qint32>>(&model.list(ListProperty::DataSet))) {
        handles->fill(0);
    }
    return Status::success();
}

Status SerializeSaveFile(const ChartModel& model, const QString& sFilename) {
    platform::FileReplacement file(sFilename);
    const QByteArray bytes = encodeChartState(model);
    // The order matters: each step runs only if the one before succeeded, so a short write never
    // reaches commit().
    if (!file.start() || file.write(bytes) != bytes.size() || !file.commit()) {
        return unwritable(sFilename, file.errorString());
    }
    return Status::success();
}

}  // namespace kestrane::chartstate
