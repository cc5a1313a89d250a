#pragma once

#include <QString>

namespace kestrane::program {

// The state that outlives one event handler, owned by the main window and
// handed to every window and procedure that reads or writes it.
struct ModuleVariables {
    QString rep_travail;             // work folder, trailing '/'
    QString rep_importe;             // rep_travail + "importe/"
    bool presence_national = false;  // the import folder holds NATIONAL.DBF
    int decalage_annee = 0;          // 1 when the current month is after August
    bool campagne_modifiee = false;  // the selected campaign or its data changed since "&Rapports" was entered
    bool dbf_remplace = false;       // the last open_dbf replaced the import files by their templates
    bool version_verifiee = false;   // the Internet version check already ran in this run

    // The last flat sort.
    QString niveau_tri;       // its level, "CE2", "CM1" or "CM2"; empty until a criterion was sorted
    int critere_courant = 0;  // List1's current item plus one after it; 0 when the list had none

    // The year folder of the district results to merge: the school year's
    // eight digits ("20052006") then "_1", "_2" or "_3"; empty until answered.
    QString annee_trimestre;
};

}  // namespace kestrane::program
