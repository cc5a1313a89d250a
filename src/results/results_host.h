#pragma once

#include <QString>

namespace kestrane::results {

// What the results pane reads from the main window that holds it. The main
// window implements it over its module variables and data sources.
class ResultsHost {
public:
    virtual ~ResultsHost() = default;

    // The selected campaign's number as its hidden field Text1(0) holds it;
    // empty when no campaign is selected.
    virtual QString selectedCampaign() const = 0;
    // The work folder rep_travail, with its trailing '/': the chart templates
    // are read there.
    virtual QString rep_travail() const = 0;
    // The import folder rep_importe, with its trailing '/': the national
    // trimesters are read from its national.dbf.
    virtual QString rep_importe() const = 0;
};

}  // namespace kestrane::results
