#pragma once

// On a machine with no sound server and no sound card libVLC retries ALSA
// for the whole programme, and alsa-lib writes its own errors ("ALSA lib
// ...") straight to standard error, past libVLC's quiet log: tens of
// thousands of lines an hour. Without --verbose they go nowhere. The handler
// is alsa-lib's process-wide one, so it holds for libVLC's ALSA plugin too.
void SilenceAlsaErrors();
