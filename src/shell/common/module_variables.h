#pragma once

#include <QString>

namespace kestrane::shell {

// The state that outlives one event handler, owned by the main window and
// handed to every window and procedure that reads or writes it.
struct ModuleVariables {
    QString rep_travail;             // work folder, trailing '/'
    QString rep_importe;             // rep_travail + "importe/"
    bool presence_national = false;  // the import folder holds NATIONAL.DBF
    bool saute_activation = false;   // the next activation only clears this flag
    int decalage_annee = 0;          // 1 when the current month is after August
};

}  // namespace kestrane::shell
