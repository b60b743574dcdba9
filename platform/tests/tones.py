"""The tones in what SDL's disk audio driver wrote: 16-bit samples at 48 kHz."""


def samples_of(data):
    """16-bit little-endian samples."""
    return [int.from_bytes(data[i:i + 2], "little", signed=True) for i in range(0, len(data) - 1, 2)]


def tones_in(samples, rate=48000):
    """Frequencies of the steady tones in `samples`, in order: rising zero
    crossings grouped into runs of about equal period."""
    rising = [i for i in range(1, len(samples)) if samples[i - 1] <= 0 < samples[i]]
    tones, first = [], 0
    for i in range(1, len(rising) + 1):
        if i < len(rising) and (i < first + 2 or abs((rising[i] - rising[i - 1]) - (rising[i - 1] - rising[i - 2]))
                                <= 0.2 * (rising[i - 1] - rising[i - 2])):
            continue
        if i - first >= 4:
            tones.append((i - first - 1) * rate / (rising[i - 1] - rising[first]))
        first = i
    return tones


def tones_in_file(path):
    with open(path, "rb") as file:
        return tones_in(samples_of(file.read()))
