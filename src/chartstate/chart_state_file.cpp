#include "chartstate/chart_state_file.h"

#include "chartstate/chart_state_format.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kestrane::chartstate {

namespace {

// Far above any chart's state: a larger file is no chart state.
constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;

}  // namespace

Status SerializeLoadFile(ChartModel& model, const QString& sFilename) {
    model.discardDataSets();
    // Checked before opening: a pipe or a device would block or never end.
    const QFileInfo info(sFilename);
    if (!info.isFile()) {
        return Status::failure(sFilename + QStringLiteral(": ce n'est pas un fichier ordinaire"));
    }
    if (info.size() > kMaxStateBytes) {
        return Status::failure(sFilename + QStringLiteral(": fichier trop grand pour un état de graphique"));
    }
    QFile file(sFilename);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::failure(sFilename + QStringLiteral(": ") + file.errorString());
    }
    const QByteArray bytes = file.read(kMaxStateBytes + 1);
    if (bytes.size() > kMaxStateBytes) {
        return Status::failure(sFilename + QStringLiteral(": fichier trop grand pour un état de graphique"));
    }
    if (Status read = ChartStateReader().read(bytes, model); !read) {
        return Status::failure(sFilename + QStringLiteral(": ") + read.message());
    }
    // Handles belong to the process that wrote the file.
    if (auto* handles = std::get_if<QList<qint32>>(&model.list(ListProperty::DataSet))) {
        handles->fill(0);
    }
    return Status::success();
}

Status SerializeSaveFile(const ChartModel& model, const QString& sFilename) {
    QSaveFile file(sFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(sFilename + QStringLiteral(": ") + file.errorString());
    }
    const QByteArray bytes = encodeChartState(model);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return Status::failure(sFilename + QStringLiteral(": ") + file.errorString());
    }
    return Status::success();
}

}  // namespace kestrane::chartstate
