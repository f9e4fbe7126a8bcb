/*
 * Gives the log declared extern in the header its single definition.
 */
#include "journal.h"

std::vector<std::string> Journal;
