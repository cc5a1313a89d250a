#pragma once

#include "platform/status.h"
#include "store/data_sources.h"

#include <QString>

namespace kestrane::campaigns {

// Filters the views of the selected campaign numbered `number`: VIEW_OPER and
// VIEW_RAPPORT on the campaign, then VIEW_CAMP on the campaign and on a level
// at which it has pupils (that of the first pupil of VIEW_RAPPORT, or "CE2"
// when it has none). Stops at the first view that cannot be filtered and
// returns its failure.
Status filterCampaignViews(store::DataSources& sources, const QString& number);

}  // namespace kestrane::campaigns
