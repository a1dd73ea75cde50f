// The reader process of the Access import (see LegacyReader): reads one Access file into a
// new Velorina database and reports on its standard output.
#include "data/legacy/legacy_reading.h"

int main(int argc, char* argv[]) {
    return velorina::runLegacyReader(argc, argv);
}
