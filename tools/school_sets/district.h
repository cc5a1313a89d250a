#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace kestrane::tools {

// What the generator writes; the same options and seed give the same district.
struct DistrictOptions {
    quint32 seed = 1;
    int schools = 40;
    int emptyNames = 0;      // the first schools with a blank NOM_ECOLE and NOM_COLL
    bool quotes = false;     // school names written with double quotes
    int namelessPupils = 0;  // pupils of each school with a blank NOM
    bool subfolder = false;  // archive entries inside a folder
    int itemsPerTest = 3;    // ITEM rows of a pupil per trimester and test
};

struct Pupil {
    int noeleve = 0;
    QString nom;
    QString prenom;
    QString sexe;
    QDate naissance;
    int csp = 0;
    int franco = 0;
    std::array<int, 9> evaluations{};  // T1_EVALN .. T3_EVALA
    std::array<int, 9> vitesses{};     // T1_VITN .. T3_VITA
    QByteArray reponses;               // per trimester, test and item: '0', '1' or '9'
};

struct SchoolClass {
    int noclasse = 0;
    QString niveau;
    QString maitre;
    int stage = 0;
    int tempUtil = 0;
    int exper = 0;
    int format = 0;
    QList<Pupil> pupils;
};

struct School {
    QString code;  // two characters: the NN of EcoleNN.zip and ECOLE.iNN
    QString nom;
    QString comm;
    QString coll;
    QString comc;
    int zep = 0;
    int bcd = 0;
    QDate dateExp;
    QList<SchoolClass> classes;
    QList<int> itemValues;  // VALEUR per trimester, test and item

    int pupilCount() const;
};

// The schools' two-character codes: "01".."99", then "A0".."Z9".
inline constexpr int kMaxSchools = 99 + 26 * 10;
QString schoolCode(int number);

// A district of `options.schools` schools (1..kMaxSchools) with 1 to 5 classes
// each and 15 to 30 pupils a class. No two schools have the same name, but for
// the blank names that `options.emptyNames` asks for.
QList<School> generateDistrict(const DistrictOptions& options);

}  // namespace kestrane::tools
