// Indexed-colour PNG files of the screen, for snapshots and screenshots.
#pragma once

#include <string>

#include "boundary/pc/screen.h"

namespace pc {

// Writes img as an indexed PNG whose pixel values are its palette entries; false on failure.
bool WritePng(const std::string& path, const Image& img);
// Reads an indexed PNG back (pixel values and palette), for tests and tools; false on failure.
bool ReadPng(const std::string& path, Image& img);

}  // namespace pc
