#include "quiet_alsa.h"

#include <alsa/asoundlib.h>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaErrors() { snd_lib_error_set_handler(IgnoreAlsaError); }
