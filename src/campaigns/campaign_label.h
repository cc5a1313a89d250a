#pragma once

#include <QString>

namespace kestrane::campaigns {

enum class LabelFault { None, Empty, ForbiddenCharacter };

// Checks a campaign label typed by the user: not empty once its blanks are
// removed, and none of \ : / " ' | . in it. Uniqueness is the caller's check.
LabelFault checkCampaignLabel(const QString& label);

// The message that refuses a label with a forbidden character (it names six
// of the seven characters, as the users know it).
QString forbiddenCharacterMessage();

// The warning that refuses a label another campaign already bears.
QString labelTakenMessage();

}  // namespace kestrane::campaigns
