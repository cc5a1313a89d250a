/*
 * Builds an invented school district out of fixed word lists and a single seeded random generator.
 * The generator is handed by reference from the district down to schools, classes and pupils, so
 * every value depends on the draws made before it, and adding, removing or reordering a draw
 * changes everything generated afterwards. The set of names already used travels beside it and
 * keeps school names apart. Names are blanked only after they have been drawn, so asking for
 * blanks leaves the rest of the district as it was.
 */
#include "school_sets/district.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <tuple>
#include <utility>

namespace kestrane::tools {

namespace {

const QStringList kSchoolNames = {
    "Ecole du Centre",   "Ecole Jules Ferry", "Ecole des Lilas",     "Ecole Jean Moulin",
    "Ecole Pasteur",     "Ecole du Parc",     "Ecole Victor Hugo",   "Ecole des Tilleuls",
    "Ecole Paul Bert",   "Ecole de la Gare",  "Ecole Marie Curie",   "Ecole du Moulin",
    "Ecole Jean Jaurès", "Ecole des Acacias", "Ecole Louise Michel", "Ecole Saint-Exupéry"};
const QStringList kCommunes = {"Bréval",    "Saint-Aubin", "Montfort", "Longueville", "Les Essarts", "Villiers-le-Bel",
                               "Champagné", "Fontenay",    "Beaumont", "Rosny",       "Courcelles",  "Maillé"};
const QStringList kColleges = {"Collège Albert Camus",  "Collège Jean Rostand",    "Collège des Tilleuls",
                               "Collège Mendès France", "Collège Jacques Prévert", "Collège Pierre Mendès"};
const QStringList kSurnames = {"MARTIN",   "BERNARD",  "DUBOIS",   "THOMAS",  "ROBERT",  "RICHARD",  "PETIT",
                               "DURAND",   "LEROY",    "MOREAU",   "SIMON",   "LAURENT", "LEFEBVRE", "MICHEL",
                               "GARCIA",   "DAVID",    "BERTRAND", "ROUX",    "VINCENT", "FOURNIER", "MOREL",
                               "GIRARD",   "ANDRÉ",    "LEFÈVRE",  "MERCIER", "DUPONT",  "LAMBERT",  "BONNET",
                               "FRANÇOIS", "MARTINEZ", "N'DIAYE",  "LE GALL"};
const QStringList kGirls = {"Léa",    "Manon", "Camille", "Chloé", "Inès",  "Sarah", "Emma",
                            "Océane", "Marie", "Anaïs",   "Julie", "Lucie", "Zoé",   "Clémence"};
const QStringList kBoys = {"Thomas",    "Lucas",   "Hugo",   "Théo", "Maxime", "Nicolas", "Kévin",
                           "Alexandre", "Quentin", "Mathis", "Enzo", "Jérémy", "Noé",     "Yanis"};
// Ordered from the youngest level to the oldest: makePupil subtracts the index from the birth
// year.
const QStringList kLevels = {"CE2", "CM1", "CM2"};

constexpr int kTrimesters = 3;
constexpr int kTests = 3;

// The list must not be empty, since index 0 is read at the least.
QString pick(QRandomGenerator& random, const QStringList& list) {
    return list[static_cast<int>(random.bounded(static_cast<quint32>(list.size())))];
}

// Both ends are included: bounded() leaves out its upper limit, hence the + 1.
int between(QRandomGenerator& random, int low, int high) { return random.bounded(low, high + 1); }

Pupil makePupil(QRandomGenerator& random, int number, int levelIndex, int itemsPerTest) {
    Pupil pupil;
    pupil.noeleve = number;
    pupil.sexe = random.bounded(2) ? "F" : "G";
    pupil.nom = pick(random, kSurnames);
    pupil.prenom = pick(random, pupil.sexe == "F" ? kGirls : kBoys);
    // Index 0 (CE2) gives 1996 and index 2 (CM2) gives 1994. Days stop at 28 so that the date is
    // valid in every month, February included.
    pupil.naissance = QDate(1996 - levelIndex, between(random, 1, 12), between(random, 1, 28));
    pupil.csp = between(random, 0, 7);
    pupil.franco = between(random, 0, 2);
    for (int i = 0; i < 9; ++i) {
        pupil.evaluations[i] = between(random, 0, 4);
        pupil.vitesses[i] = between(random, 0, 2);
    }
    for (int i = 0; i < kTrimesters * kTests * itemsPerTest; ++i) {
        const int draw = between(random, 0, 9);
        // Of the ten equally likely draws, 0 gives '9', 1 to 6 give '1' and 7 to 9 give '0': about
        // 10, 60 and 30 percent.
        pupil.reponses.append(draw == 0 ? '9' : draw < 7 ? '1' : '0');
    }
    return pupil;
}

SchoolClass makeClass(QRandomGenerator& random, int number, int levelIndex, const DistrictOptions& options) {
    SchoolClass schoolClass;
    schoolClass.noclasse = number;
    schoolClass.niveau = kLevels[levelIndex];
    schoolClass.maitre = (random.bounded(2) ? "Mme " : "M. ") + pick(random, kSurnames);
    schoolClass.stage = between(random, 0, 2);
    schoolClass.tempUtil = between(random, 0, 4);
    schoolClass.exper = between(random, 0, 4);
    schoolClass.format = between(random, 0, 3);
    const int pupils = between(random, 15, 30);
    for (int p = 1; p <= pupils; ++p) {
        schoolClass.pupils.append(makePupil(random, p, levelIndex, options.itemsPerTest));
    }
    return schoolClass;
}

// The school's name (`nom`) and commune, the name being one that no earlier
// school of the district has (`taken`), as the program refuses a second
// school of the same name. Once every pair of the lists is taken, the
// school's code sets the name apart.
std::pair<QString, QString> distinctNameAndCommune(QRandomGenerator& random, const QString& code,
                                                   const DistrictOptions& options, QSet<QString>& taken) {
    const qsizetype pairs = kSchoolNames.size() * kCommunes.size();
    for (;;) {
        QString name = pick(random, kSchoolNames);
        const QString commune = pick(random, kCommunes);
        // With 16 names and 12 communes there are 192 pairs, fewer than kMaxSchools. From the
        // 193rd school on, each plain pair is taken and the loop would never end without the code,
        // which is unique to the school: number 193 gives for instance "Ecole Pasteur J3 Rosny".
        if (taken.size() >= pairs) {
            name += u' ' + code;
        }
        const QString nom = options.quotes ? QStringLiteral("%1 \"%2\"").arg(name, commune) : name + " " + commune;
        if (!taken.contains(nom)) {
            taken.insert(nom);
            return {nom, commune};
        }
    }
}

School makeSchool(QRandomGenerator& random, int number, const DistrictOptions& options, QSet<QString>& taken) {
    School school;
    school.code = schoolCode(number);
    std::tie(school.nom, school.comm) = distinctNameAndCommune(random, school.code, options, taken);
    school.coll = pick(random, kColleges);
    school.comc = pick(random, kCommunes);
    // Cleared after the draw, so the hidden name still counts as taken.
    if (number <= options.emptyNames) {
        school.nom.clear();
        school.coll.clear();
    }
    school.zep = between(random, 0, 2);
    school.bcd = between(random, 0, 3);
    school.dateExp = QDate(2005, 6, 1).addDays(between(random, 0, 25));
    const int classes = between(random, 1, 5);
    const int firstLevel = between(random, 0, 2);
    for (int c = 1; c <= classes; ++c) {
        // Levels follow one another and wrap around: starting at 2, three classes are CM2, CE2 and
        // CM1, and a fourth is CM2 again.
        school.classes.append(makeClass(random, c, (firstLevel + c - 1) % kLevels.size(), options));
    }
    // Same length and order as each pupil's reponses, so one index means the same item in both; 3
    // items per test give 27 entries.
    for (int i = 0; i < kTrimesters * kTests * options.itemsPerTest; ++i) {
        school.itemValues.append(between(random, 1, 3));
    }
    return school;
}

// The first pupils of the school, class after class, lose their name.
void blankPupilNames(School& school, int count) {
    for (SchoolClass& schoolClass : school.classes) {
        for (Pupil& pupil : schoolClass.pupils) {
            // The count runs on across classes: 20 blanks a first class of 15 and five pupils of
            // the next. Zero changes nothing, and a count above the school's size blanks everyone.
            if (count-- <= 0) {
                return;
            }
            pupil.nom.clear();
        }
    }
}

}  // namespace

int School::pupilCount() const {
    int count = 0;
    for (const SchoolClass& schoolClass : classes) {
        count += static_cast<int>(schoolClass.pupils.size());
    }
    return count;
}

// Expects 1 to kMaxSchools: 7 gives "07", 100 gives "A0" and 359, with a rest of 259, gives "Z9".
// Beyond that the letter would run past Z.
QString schoolCode(int number) {
    if (number <= 99) {
        return QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
    }
    const int rest = number - 100;
    return QString(QChar(u'A' + rest / 10)) + QChar(u'0' + rest % 10);
}

// Schools are made in number order, so raising only `options.schools` keeps the earlier ones
// unchanged and adds more at the end.
QList<School> generateDistrict(const DistrictOptions& options) {
    QRandomGenerator random(options.seed);
    QList<School> schools;
    QSet<QString> taken;
    for (int number = 1; number <= options.schools; ++number) {
        School school = makeSchool(random, number, options, taken);
        blankPupilNames(school, options.namelessPupils);
        schools.append(school);
    }
    return schools;
}

}  // namespace kestrane::tools
