// Why an aircraft folder given on the command line holds no config.ini the
// checker can read, when the folder itself is the likely mistake: it does
// not exist, it is the Config folder rather than the aircraft folder above
// it, or it holds no Config folder at all.
#pragma once

#include <string>

// A clause for the "no readable config.ini" finding, in parentheses with a
// leading blank, or empty when the folder looks like an aircraft folder (the
// file itself is then missing or unreadable). `folder` as the author typed it.
std::string AircraftFolderHint(const std::string& folder);
