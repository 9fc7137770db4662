#pragma once

// Entries, races, teams and race types named in a refusal as the windows show them, with the number
// an import file names them by. Each is read from the data file at the call, so that an entry an
// import brought a few lines before is named too.

#include <QString>

// "car 42 (entry number 501)", a driver by name; "car/driver 501" for one that has neither.
QString carAsKnown(int carNmbr);
// "race Spring 200 (race number 301)"; "race 301" for one without a name.
QString raceAsKnown(int raceNmbr);
// "team Comets (team number 3)"; "team 3" for one without a name.
QString teamAsKnown(int teamNmbr);
// The name System > Race Types shows; the number for one without a name.
QString raceTypeAsKnown(int raceTypeNmbr);

// An entry named with a race or a team (`other`, as named above) of another race type: "car 42 (entry
// number 501) is of race type Cup, team Comets (team number 3) of race type Trucks."
QString otherRaceTypeText(int carNmbr, int carRaceTypeNmbr, const QString& other, int otherRaceTypeNmbr);
