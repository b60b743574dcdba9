"""The tutor's four-tone signal as the tone log shows it."""

SIGNAL = ((250, 20), (500, 23), (1000, 25), (2000, 30))   # hertz, length in ms at tempo 1
PAUSE_MS = 20                                             # after each figure of four tones


def signal_log(tempo, times=1, start=0):
    """The tone log of the signal played `times` times at `tempo` from `start`."""
    tones, at = [], start
    for _ in range(times):
        for hz, length in SIGNAL:
            tones += [(at, hz), (at + length * tempo, 0)]
            at += length * tempo
        at += PAUSE_MS
    return tones


def signal_ms(tempo):
    """How long one figure takes, its closing pause included."""
    return sum(length for _, length in SIGNAL) * tempo + PAUSE_MS
