#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

namespace kestrane::import {

// The four descriptor tables: entry n (1 to kDescriptorEntries) describes the
// n-th export set read. Entry 0 is never used, so that entries keep the
// numbers the user sees in the school list.
inline constexpr int kDescriptorEntries = 50;
using DescriptorTable = std::array<QString, kDescriptorEntries + 1>;

struct DescriptorTables {
    DescriptorTable desc_nom;   // school name, or campaign label (or number)
    DescriptorTable desc_coll;  // collège name, or district name
    DescriptorTable desc_date;  // export date as written
    DescriptorTable desc_rep;   // folder of the set's files

    static bool validIndex(int indice) { return indice >= 1 && indice <= kDescriptorEntries; }
};

// The four fields of the third line of a descriptor.
struct DescriptorFields {
    QString nom;
    QString coll;
    QString date;
    QString rep;
};

// The three readers load the descriptor into entry `indice` of `tables`. Each
// fails with the cause (and leaves every entry unchanged) when `indice` is
// outside 1..50, the file cannot be read, it has fewer than three lines or its
// third line has fewer than three TABs.

// Reads `Lecteur`/`fichier`; double quotes become apostrophes; desc_rep is
// `Lecteur` followed by field 4 without its drive letter and colon, trimmed.
Status lit_ecole(DescriptorTables& tables, const QString& fichier, int indice, const QString& Lecteur);

// Reads the path `fichier`; double quotes are kept; desc_rep is field 4, trimmed.
Status lit_ecole2(DescriptorTables& tables, const QString& fichier, int indice);

// Reads `Lecteur`/`fichier`; double quotes become apostrophes; desc_rep is
// `Lecteur` itself (the folder where the descriptor was found).
Status lit_ecole3(DescriptorTables& tables, const QString& fichier, int indice, const QString& Lecteur);

// The bytes of a descriptor: the header line, a line of three TABs and the
// fields, Windows-1252 (a character it cannot hold becomes '?'), CR LF endings.
QByteArray descriptorBytes(const DescriptorFields& fields);

// The descriptor of a campaign export set, "expcamp.txt".
inline constexpr char kCampaignDescriptorName[] = "expcamp.txt";

// Writes `folder`/expcamp.txt with the campaign label, the district name, the
// day of the export (dd/MM/yyyy) and the exporting work folder through a
// temporary file renamed over it, then removes every other case variant of
// that name. A symbolic link bearing the name is replaced, never written
// through; a failed write leaves the former file as it was and says why.
Status writeCampaignDescriptor(const QString& folder, const QString& label, const QString& district, const QDate& day,
                               const QString& rep_travail);

}  // namespace kestrane::import
