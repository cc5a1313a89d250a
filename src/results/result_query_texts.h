#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::results {

// The fixed query texts of the trimester results, written in the Jet dialect
// for trimester 1 (trimester 3 for the means) and rewritten for the trimester
// computed by transRqu3 / transRqu2. Every text reads the stored views
// VIEW_RAPPORT (parameter NUM_CAMP) or VIEW_CAMP (NUM_CAMP and X_NIV).
class ResultQueryTexts {
public:
    ResultQueryTexts();

    // Speed count text n, 1 to 27: 6l + 3(c - 1) + t + 1 counts the pupils of
    // level l whose speed class for test t is c; 19 + 3l + t counts those of
    // level l having a class for test t. Column nb_vit.
    const QString& requetes_vitesse(int n) const { return vitesse_.at(n - 1); }
    // Report text n, 1 to 12: l + 1 is the mean of level l (column moyenne,
    // for trimester 3 and the narrative test); 4 + 3l + t the categories of
    // level l and test t (columns ITEM, nb_item, NIVEAU).
    const QString& requetes_rapport(int n) const { return rapport_.at(n - 1); }
    // Weak results per pupil of one level (VIEW_CAMP), grouped: columns
    // compte and NB_FAIBLES.
    const QString& requete_faibles() const { return faibles_; }

    static constexpr int kSpeedTexts = 27;
    static constexpr int kReportTexts = 12;

private:
    QStringList vitesse_;
    QStringList rapport_;
    QString faibles_;
};

// Returns t_requete with every "T1_" replaced by t_trimestre.
QString transRqu3(const QString& t_requete, const QString& t_trimestre);

// Returns t_requete with the character after each "T3_EVAL" replaced by
// t_eval (appended when "T3_EVAL" ends the text), then every "T3_" replaced by
// t_trimestre.
QString transRqu2(const QString& t_requete, const QString& t_trimestre, const QString& t_eval);

}  // namespace kestrane::results
