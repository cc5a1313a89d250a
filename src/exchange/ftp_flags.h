#pragma once

#include <QString>

namespace kestrane::exchange {

// The state of the running FTP command, one set for the whole program (the
// main window owns it and hands it to each session), since one connection
// runs at a time.
struct FtpFlags {
    bool connexion_ftp = false;      // a connection is open: abandon and closing send QUIT
    bool liste_attendue = false;     // a listing command (DIR, CD, CDUP) awaits its text
    bool commande_en_cours = false;  // a transfer command (MKDIR, PUT, GET) awaits its end
    bool decoupe_liste = false;      // the next listing text is split into folder names
    bool echec_ftp = false;          // the connection ended in error, abandon or closing: waits stop
    QString rep_reception;           // the local folder, trailing '/', that GET writes into
    int phase_transfert = 0;         // step 1, 2 or 3 of the transfer pictogram; else idle
};

}  // namespace kestrane::exchange
