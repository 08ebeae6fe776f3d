// ALSA's own diagnostics ("ALSA lib pcm.c:...: Unknown PCM ...") go to standard error from
// inside the library whenever SDL probes a device that is missing, which on a machine without
// sound is every start. They are turned off before SDL's audio starts, unless the environment
// variable VELORIN_ALSA_MESSAGES is set to a non-empty value other than "0". Without ALSA on
// the machine nothing happens.
#pragma once

// Idempotent; call before every SDL audio start.
void QuietAlsaMessages();
