/*
 * Pins the fixed tables behind the flat sorts: for each criterion its list text, query, graph
 * title and value labels, and for the graphs the colours, type captions and style names. The tests
 * build the tables with FlatSortTables::filled() and compare them with copies written out here, so
 * a change to a table has to be made in both places. Criteria and colours are numbered from 1,
 * graph types and styles from 0.
 */
#include "analyses/flat_sort_tables.h"

#include <gtest/gtest.h>

namespace kestrane::analyses {
namespace {

// The expected entries of one criterion. n is its index in every table, and nb_items counts its
// values including 0, "Non renseigné": 3 for criterion 10 means the values 0, 1 and 2.
struct CriterionRow {
    int n;
    const char* listText;
    const char* field;
    int nb_items;
    const char* title;
};

// Criteria 1 to 9 run through three kinds of result within each of three trimesters: the trimester
// is (n - 1) / 3 + 1 and the kind (n - 1) % 3, in the order N, D, A. For n = 5 that is trimester 2
// and kind 1, hence T2_EVALD. The texts are compared exactly, spacing and spelling included.
const CriterionRow kCriteria[] = {
    {1, "Résultats NARRATIFS Trimestre 1", "T1_EVALN", 5,
     "Répartition des élèves suivant : Les résultats en textes narratifs Trim.1"},
    {2, "Résultats DOCUMENTAIRESTrimestre 1", "T1_EVALD", 5,
     "Répartition des élèves suivant : Les résultats en textes documentaire Trim.1"},
    {3, "Résultats A.R.I. Trimestre 1", "T1_EVALA", 5,
     "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.1"},
    {4, "Résultats NARRATIFS Trimestre 2", "T2_EVALN", 5,
     "Répartition des élèves suivant : Les résultats en textes narratifs Trim.2"},
    {5, "Résultats DOCUMENTAIRESTrimestre 2", "T2_EVALD", 5,
     "Répartition des élèves suivant : Les résultats en textes documentaire Trim.2"},
    {6, "Résultats A.R.I. Trimestre 2", "T2_EVALA", 5,
     "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.2"},
    {7, "Résultats NARRATIFS Trimestre 3", "T3_EVALN", 5,
     "Répartition des élèves suivant : Les résultats en textes narratifs Trim.3"},
    {8, "Résultats DOCUMENTAIRESTrimestre 3", "T3_EVALD", 5,
     "Répartition des élèves suivant : Les résultats en textes documentaire Trim.3"},
    {9, "Résultats A.R.I. Trimestre 3", "T3_EVALA", 5,
     "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.3"},
    {10, "Zone Sensible", "ZEP", 3, "Répartition des écoles par : Zone sensible"},
    {11, "Existence d'une BCD", "BCD", 4, "Répartition des écoles suivant : Existence d'une BCD"},
    {12, "Existence d'un stage récent en lecture écriture", "STAGE", 3,
     "Répartition des écoles suivant : Mise en place de stage"},
    {13, "Utilisation de la BCD", "TEMP_UTIL", 5, "Répartition des classes suivant : Temps d'utlisation de la BCD"},
    {14, "Expérience du maître dans le niveau", "EXPER", 5, "Répartition des classes suivant : l'Expérience du maître"},
    {15, "Ancienneté de la formation du maître", "FORMAT", 4,
     "Répartition des classes suivant : La Formation du maître"},
    {16, "C.S.P de l'élève", "CSP", 8, "Répartition des élèves suivant : Leur C.S.P"},
    {17, "Langue maternelle", "FRANCO", 3, "Répartition des élèves suivant : Le type de francophonie"},
};

// Entry 0 of the tables is not looked at, since no criterion has that number.
TEST(FlatSortTables, CriteriaAsTabled) {
    const FlatSortTables tables = FlatSortTables::filled();
    for (const CriterionRow& row : kCriteria) {
        SCOPED_TRACE(row.n);
        const auto n = static_cast<std::size_t>(row.n);
        EXPECT_EQ(tables.listTexts[n], QString::fromUtf8(row.listText));
        EXPECT_EQ(tables.nb_items[n], row.nb_items);
        // The count and the label list are kept in separate tables, so they must be checked
        // against each other: a graph takes one label per value.
        EXPECT_EQ(tables.libelles_items[n].size(), row.nb_items);
        EXPECT_EQ(tables.libelles_items[n].value(0), QStringLiteral("Non renseigné"));
        EXPECT_EQ(tables.titres_graphe[n], QString::fromUtf8(row.title));
        const QString field = QString::fromLatin1(row.field);
        // Count of a column leaves out nulls, so the group of null values comes back as a row with
        // a null ITEM and a count of 0. The alias names ITEM and nb_item are part of what is
        // compared.
        EXPECT_EQ(tables.requetes_tri[n], QStringLiteral("SELECT DISTINCTROW VIEW_CAMP.") + field +
                                              " AS ITEM, Count(VIEW_CAMP." + field +
                                              ") AS nb_item From VIEW_CAMP GROUP BY VIEW_CAMP." + field);
    }
    // One query written out whole, so that a slip in the way the loop puts its strings together
    // cannot hide the same slip in the table.
    EXPECT_EQ(tables.requetes_tri[10],
              QStringLiteral("SELECT DISTINCTROW VIEW_CAMP.ZEP AS ITEM, Count(VIEW_CAMP.ZEP) AS "
                             "nb_item From VIEW_CAMP GROUP BY VIEW_CAMP.ZEP"));
}

// The place of a label in its list is the value stored in the database field: for criterion 16,
// value 3 is "Ouvrier / Employé". Inserting or reordering a label would therefore rename existing
// answers.
TEST(FlatSortTables, ValueLabels) {
    const QStringList categories = {"Non renseigné", "Cat. 1", "Cat. 2", "Cat. 3", "Cat. 4"};
    // first and last bound the criteria that share a list. Together the rows cover 1 to 17 without
    // a gap, and a new criterion needs a row here to be checked.
    const struct {
        int first;
        int last;
        QStringList labels;
    } rows[] = {
        {1, 9, categories},
        {10, 10, {"Non renseigné", "Non", "Oui"}},
        {11, 11, {"Non renseigné", "Non", "Sans personnel attaché", "Avec Personnel"}},
        {12, 12, {"Non renseigné", "Sans", "Avec"}},
        {13,
         13,
         {"Non renseigné", "Pas de BCD, ou pas d'utilisation", "Environ 1 heure par semaine",
          "De 2 à 5 heures par semaine", "Accès constant"}},
        {14,
         14,
         {"Non renseigné", "1ère année à ce niveau", "1 à 3 ans à ce niveau", "De 4 à 10 ans à ce niveau",
          "plus de 10 ans à ce niveau"}},
        {15,
         15,
         {"Non renseigné", "Pas de formation spécifique", "Formation antérieure aux 5 dernières années",
          "Formation dans les 5 dernières années"}},
        {16,
         16,
         {"Non renseigné", "Sans emploi", "Agriculteur / Pêcheur", "Ouvrier / Employé", "Cadre moyen",
          "Cadre supérieur", "Artisan / Commerçant", "Profession libérale"}},
        {17, 17, {"Non renseigné", "Non francophone", "Francophone"}},
    };
    const FlatSortTables tables = FlatSortTables::filled();
    for (const auto& row : rows) {
        for (int n = row.first; n <= row.last; ++n) {
            SCOPED_TRACE(n);
            // Comparing whole lists checks the order and the number of labels as well as their
            // texts.
            EXPECT_EQ(tables.libelles_items[static_cast<std::size_t>(n)], row.labels);
        }
    }
}

TEST(FlatSortTables, ColoursAndStyleNames) {
    const FlatSortTables tables = FlatSortTables::filled();
    // The comparison starts at entry 1 because the colours are numbered from there. The order
    // matters: a graph gives colour 1 to its first point, colour 2 to the second and so on.
    EXPECT_EQ(QList<int>(tables.couleurs_graphe.begin() + 1, tables.couleurs_graphe.end()),
              (QList<int>{13, 0, 10, 9, 15, 12, 11, 2, 6, 4, 5, 14}));
    // The captions follow the numbers of the type options, the same index that picks a row of
    // styles_graphe: option 4 is "Gantt" and offers the two styles of adjacent and spaced bars.
    EXPECT_EQ(QStringList(tables.typeCaptions.begin(), tables.typeCaptions.end()),
              (QStringList{"Secteur 2D", "Secteur 3D", "Barres 2D", "Barres 3D", "Gantt", "En courbe", "Log/Lin",
                           "Aires", "Nuages points", "Polaire", "Boursier"}));

    // The position of a name is the style number given to the graph. Here it adds up from 1 for no
    // lines, 2 for coloured and 4 for percentages: style 5 is 4 + 1, percentages without lines.
    const QStringList pies = {"Etiquettes avec traits",
                              "Etiquettes sans traits",
                              "Etiquettes colorées",
                              "Etiquettes colorées sans traits",
                              "Etiquettes de pourcentage",
                              "Etiquettes de pourcentage sans traits",
                              "Etiquettes de pourcentage colorées",
                              "Etiquettes de pourcentage colorée sans traits"};
    // Even positions are vertical and odd ones horizontal. Option 2 offers these six, and option 3
    // adds two of its own after them, which keeps the first six numbers the same for both.
    const QStringList bars = {"Barres verticales",
                              "Barres horizontales",
                              "Barres empilées",
                              "Barres empilées horizontalement",
                              "Barres de pourcentage empilées",
                              "Barres de pourcentage empilées horizontalement"};
    // Shared by options 5, 6 and 9. Positions add up from 1 for symbols, 2 for sticks and 4 for
    // curves, so 6 is curves with sticks; position 0 is named "Courbes" like position 4, so a name
    // alone does not identify a style.
    const QStringList lines = {"Courbes",
                               "Symboles",
                               "bâtons",
                               "Bâtons et symboles",
                               "Courbes",
                               "Courbes et symboles",
                               "Courbes et bâtons",
                               "Courbes, bâtons et symboles"};
    // The names each type option offers; a shorter list ends with "-" in every entry after it.
    const QStringList offered[kGraphTypeCount] = {
        pies,
        pies,
        bars,
        bars + QStringList{"Regroupées en  Z", "Regroupées en Z horizontal"},
        {"Barres adjacentes", "Barres espacées"},
        lines,
        lines,
        {"Empile les ensembles de données", "valeur absolue", "Pourcentage"},
        {"Symboles uniquement"},
        lines,
        {"Barres max., min.et clôture", "Pas de barres de clôture", "Pas de barres max. et min.", "Pas de barres"},
    };
    // An option without a list in offered would get an empty one and expect nothing but end marks,
    // so a new graph type needs its names added above.
    for (int option = 0; option < kGraphTypeCount; ++option) {
        SCOPED_TRACE(option);
        const auto& names = tables.styles_graphe[static_cast<std::size_t>(option)];
        QStringList expected = offered[option];
        // For option 8 this keeps the single name and fills every later place; a list already at
        // full length is left as it is.
        while (expected.size() < kStyleNameCount) {
            expected.append(kEndOfStyles);
        }
        // The end marks are compared too, so a stray name after the first mark would fail here.
        EXPECT_EQ(QStringList(names.begin(), names.end()), expected);
    }
}

}  // namespace
}  // namespace kestrane::analyses
