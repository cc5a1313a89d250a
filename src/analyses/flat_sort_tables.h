#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kestrane::analyses {

// The number of flat-sort criteria, numbered 1 to 17.
constexpr int kCriterionCount = 17;
// The number of graph types, options 0 to 10, and of style names a type has at most.
constexpr int kGraphTypeCount = 11;
constexpr int kStyleNameCount = 8;
// The style name that ends a type's list.
inline const QString kEndOfStyles = QStringLiteral("-");

// The fixed tables of the flat sorts, filled once at start-up. The criteria
// tables are indexed by the criterion number n (entry 0 unused):
// libelles_items(n) lists the labels of the values 0, 1, 2 ... in order.
struct FlatSortTables {
    std::array<QString, kCriterionCount + 1> listTexts;     // the items of List1
    std::array<QString, kCriterionCount + 1> fields;        // the field of VIEW_CAMP counted
    std::array<QString, kCriterionCount + 1> requetes_tri;  // the count query
    std::array<int, kCriterionCount + 1> nb_items{};        // the number of values, 0 included
    std::array<QStringList, kCriterionCount + 1> libelles_items;
    std::array<QString, kCriterionCount + 1> titres_graphe;  // the title of the print page
    // The point colours, entries 1 to 12 (entry 0 unused).
    std::array<int, 13> couleurs_graphe{};
    // The style names of each graph type option, "-" ending a shorter list.
    std::array<std::array<QString, kStyleNameCount>, kGraphTypeCount> styles_graphe;
    // The captions of the graph type options Option1(0) to Option1(10).
    std::array<QString, kGraphTypeCount> typeCaptions;

    // The tables filled.
    static FlatSortTables filled();
};

}  // namespace kestrane::analyses
