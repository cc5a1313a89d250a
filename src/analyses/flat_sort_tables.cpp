/*
 * Builds the constant tables that describe the flat-sort criteria and the graph types. The
 * criteria are written once, as rows of a static table, and filled() spreads each row over
 * parallel arrays, deriving the count query, the label list and the number of values from it.
 * fillStyles then adds the style names and captions, whose two arrays share the graph type option
 * as index. The result is returned by value, so whoever calls filled() holds its own copy.
 */
#include "analyses/flat_sort_tables.h"

namespace kestrane::analyses {

namespace {

// One row of the criteria table. The position of a label is its meaning: the first belongs to
// value 1 of the field, the second to value 2, so inserting or reordering labels changes what
// stored values are shown as.
struct Criterion {
    const char* listText;
    const char* field;
    const char* title;
    QStringList labels;  // values 1 upwards; value 0 is "Non renseigné"
};

// Values 1 to 4 of the nine evaluation criteria; with value 0 added each of them has five values.
QStringList categories() { return {"Cat. 1", "Cat. 2", "Cat. 3", "Cat. 4"}; }

// "Non" is value 1 and "Oui" value 2, since 0 is kept for "Non renseigné".
QStringList noYes() { return {"Non", "Oui"}; }

// Gives the first of kCriterionCount rows, built at the first call and kept for the whole run.
// Criterion n is row n - 1, so the order of the rows fixes the criterion numbers.
const Criterion* criteria() {
    // A row beyond kCriterionCount does not compile, but a missing one does: the last entry would
    // then have null texts and no labels. Change the constant together with the rows.
    static const Criterion table[kCriterionCount] = {
        {"Résultats NARRATIFS Trimestre 1", "T1_EVALN",
         "Répartition des élèves suivant : Les résultats en textes narratifs Trim.1", categories()},
        {"Résultats DOCUMENTAIRESTrimestre 1", "T1_EVALD",
         "Répartition des élèves suivant : Les résultats en textes documentaire Trim.1", categories()},
        {"Résultats A.R.I. Trimestre 1", "T1_EVALA",
         "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.1", categories()},
        {"Résultats NARRATIFS Trimestre 2", "T2_EVALN",
         "Répartition des élèves suivant : Les résultats en textes narratifs Trim.2", categories()},
        {"Résultats DOCUMENTAIRESTrimestre 2", "T2_EVALD",
         "Répartition des élèves suivant : Les résultats en textes documentaire Trim.2", categories()},
        {"Résultats A.R.I. Trimestre 2", "T2_EVALA",
         "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.2", categories()},
        {"Résultats NARRATIFS Trimestre 3", "T3_EVALN",
         "Répartition des élèves suivant : Les résultats en textes narratifs Trim.3", categories()},
        {"Résultats DOCUMENTAIRESTrimestre 3", "T3_EVALD",
         "Répartition des élèves suivant : Les résultats en textes documentaire Trim.3", categories()},
        {"Résultats A.R.I. Trimestre 3", "T3_EVALA",
         "Répartition des élèves suivant : Les résultats en textes A.R.I. Trim.3", categories()},
        {"Zone Sensible", "ZEP", "Répartition des écoles par : Zone sensible", noYes()},
        {"Existence d'une BCD",
         "BCD",
         "Répartition des écoles suivant : Existence d'une BCD",
         {"Non", "Sans personnel attaché", "Avec Personnel"}},
        {"Existence d'un stage récent en lecture écriture",
         "STAGE",
         "Répartition des écoles suivant : Mise en place de stage",
         {"Sans", "Avec"}},
        {"Utilisation de la BCD",
         "TEMP_UTIL",
         "Répartition des classes suivant : Temps d'utlisation de la BCD",
         {"Pas de BCD, ou pas d'utilisation", "Environ 1 heure par semaine", "De 2 à 5 heures par semaine",
          "Accès constant"}},
        {"Expérience du maître dans le niveau",
         "EXPER",
         "Répartition des classes suivant : l'Expérience du maître",
         {"1ère année à ce niveau", "1 à 3 ans à ce niveau", "De 4 à 10 ans à ce niveau",
          "plus de 10 ans à ce niveau"}},
        {"Ancienneté de la formation du maître",
         "FORMAT",
         "Répartition des classes suivant : La Formation du maître",
         {"Pas de formation spécifique", "Formation antérieure aux 5 dernières années",
          "Formation dans les 5 dernières années"}},
        {"C.S.P de l'élève",
         "CSP",
         "Répartition des élèves suivant : Leur C.S.P",
         {"Sans emploi", "Agriculteur / Pêcheur", "Ouvrier / Employé", "Cadre moyen", "Cadre supérieur",
          "Artisan / Commerçant", "Profession libérale"}},
        {"Langue maternelle",
         "FRANCO",
         "Répartition des élèves suivant : Le type de francophonie",
         {"Non francophone", "Francophone"}},
    };
    return table;
}

// The count of one field of VIEW_CAMP, value by value.
QString countQuery(const QString& field) {
    // arg() replaces all the %1 marks at once, so ZEP gives VIEW_CAMP.ZEP in the selection, the
    // count and the grouping. The aliases ITEM and nb_item are the column names the graph's rows
    // are read by. Count of a field skips nulls, so a group of null values comes out with a count
    // of 0.
    return QStringLiteral(
               "SELECT DISTINCTROW VIEW_CAMP.%1 AS ITEM, Count(VIEW_CAMP.%1) AS nb_item From VIEW_CAMP "
               "GROUP BY VIEW_CAMP.%1")
        .arg(field);
}

// Fills styles_graphe and typeCaptions, which must stay in step: entry i of both describes graph
// type option i.
void fillStyles(FlatSortTables& tables) {
    // These eight names fill the list, so no "-" follows them: a reader must stop at
    // kStyleNameCount as well as at the end mark.
    const std::array<QString, kStyleNameCount> pies = {"Etiquettes avec traits",
                                                       "Etiquettes sans traits",
                                                       "Etiquettes colorées",
                                                       "Etiquettes colorées sans traits",
                                                       "Etiquettes de pourcentage",
                                                       "Etiquettes de pourcentage sans traits",
                                                       "Etiquettes de pourcentage colorées",
                                                       "Etiquettes de pourcentage colorée sans traits"};
    // Six styles, then the end mark in both places left, so that no entry is an empty string.
    const std::array<QString, kStyleNameCount> bars = {"Barres verticales",
                                                       "Barres horizontales",
                                                       "Barres empilées",
                                                       "Barres empilées horizontalement",
                                                       "Barres de pourcentage empilées",
                                                       "Barres de pourcentage empilées horizontalement",
                                                       kEndOfStyles,
                                                       kEndOfStyles};
    // The 3D bars share the six bar styles and put two more in the places of the end marks, at 6
    // and 7, which makes their list a full one.
    std::array<QString, kStyleNameCount> bars3d = bars;
    bars3d[6] = QStringLiteral("Regroupées en  Z");
    bars3d[7] = QStringLiteral("Regroupées en Z horizontal");
    // "Courbes" stands at 0 and at 4, so a style has to be told by its position and not by its
    // name.
    const std::array<QString, kStyleNameCount> lines = {"Courbes",
                                                        "Symboles",
                                                        "bâtons",
                                                        "Bâtons et symboles",
                                                        "Courbes",
                                                        "Courbes et symboles",
                                                        "Courbes et bâtons",
                                                        "Courbes, bâtons et symboles"};
    // Pads a list with end marks: two names give entries 0 and 1, then "-" from 2 to 7. It takes
    // at most kStyleNameCount names, as the copy does not check the bound.
    const auto shortList = [](QStringList names) {
        std::array<QString, kStyleNameCount> list;
        list.fill(kEndOfStyles);
        for (int i = 0; i < names.size(); ++i) {
            list[static_cast<std::size_t>(i)] = names.at(i);
        }
        return list;
    };
    // In option order: pies serve options 0 and 1, and the line styles serve 5, 6 and 9.
    tables.styles_graphe = {pies,
                            pies,
                            bars,
                            bars3d,
                            shortList({"Barres adjacentes", "Barres espacées"}),
                            lines,
                            lines,
                            shortList({"Empile les ensembles de données", "valeur absolue", "Pourcentage"}),
                            shortList({"Symboles uniquement"}),
                            lines,
                            shortList({"Barres max., min.et clôture", "Pas de barres de clôture",
                                       "Pas de barres max. et min.", "Pas de barres"})};
    tables.typeCaptions = {"Secteur 2D", "Secteur 3D", "Barres 2D",     "Barres 3D", "Gantt",   "En courbe",
                           "Log/Lin",    "Aires",      "Nuages points", "Polaire",   "Boursier"};
}

}  // namespace

FlatSortTables FlatSortTables::filled() {
    FlatSortTables tables;
    // Entry 0 is only a filler that lets the point colours be read from 1 to 12.
    tables.couleurs_graphe = {0, 13, 0, 10, 9, 15, 12, 11, 2, 6, 4, 5, 14};
    for (int n = 1; n <= kCriterionCount; ++n) {
        // The table counts from 0 and the criteria from 1, which leaves entry 0 of the criteria
        // arrays empty.
        const Criterion& criterion = criteria()[n - 1];
        const auto at = static_cast<std::size_t>(n);
        tables.listTexts[at] = QString::fromUtf8(criterion.listText);
        tables.fields[at] = QString::fromLatin1(criterion.field);
        tables.requetes_tri[at] = countQuery(tables.fields[at]);
        // Putting "Non renseigné" in front makes the index of a label equal to its value. The size
        // taken next therefore includes value 0: the seven C.S.P. labels give nb_items = 8.
        tables.libelles_items[at] = QStringList{QStringLiteral("Non renseigné")} + criterion.labels;
        tables.nb_items[at] = static_cast<int>(tables.libelles_items[at].size());
        tables.titres_graphe[at] = QString::fromUtf8(criterion.title);
    }
    fillStyles(tables);
    return tables;
}

}  // namespace kestrane::analyses
