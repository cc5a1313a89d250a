#pragma once

#include "scenario.h"
#include "scenario_runner.h"

namespace kestrane::driver {

// True for the verbs that act on the program's controls.
bool isActionVerb(const QString& verb);

// What the set-up steps change before the program starts.
struct SetupTargets {
    const ScenarioFolders& folders;
    platform::InstallationSettings& settings;
    platform::Clock& clock;
};

// Runs a set-up step (files, settings, clock) or a check; false with `error`
// saying what was found instead.
bool runSetupOrCheckStep(const Step& step, SetupTargets targets, QString& error);

}  // namespace kestrane::driver
