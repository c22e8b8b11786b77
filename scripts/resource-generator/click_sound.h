#pragma once

#include <QString>

// Synthesises the login's lock sound - a soft latch click followed by the low knock of a bolt
// going home - and writes it as a 16-bit mono WAV file.
bool writeLockClickWav(const QString& path);
