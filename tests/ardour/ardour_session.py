#!/usr/bin/env python3
"""Audio side of the headless Ardour session test (see ardour_session_test.sh).

  import SESSION_DIR NAME
      Writes 3 s of seeded stereo noise (16-bit, so every sample is exact in single precision) as
      two mono sources of the session, the way Ardour's own import stores a stereo file, and
      places them as one region at 1 s on the session's only track. ardour7-lua offers no import
      without the editor, so the saved session file is extended instead.
  check LEFT_WAV RIGHT_WAV LEFT_ADVANCE RIGHT_ADVANCE
      Checks that the rendered channels (mono float WAV files covering 0..5 s of the timeline)
      equal the noise at its place on the timeline, each ADVANCE samples earlier, with silence
      everywhere else.
"""
import array
import os
import random
import struct
import sys
import wave
import xml.etree.ElementTree as ET

RATE = 48000
REGION_START = RATE
REGION_FRAMES = 3 * RATE
RENDER_FRAMES = 5 * RATE
SEED = 5278
SOURCES = ("noise-L.wav", "noise-R.wav")


def noise_channels():
    rng = random.Random(SEED)
    return [[rng.randint(-16384, 16383) for _ in range(REGION_FRAMES)] for _ in SOURCES]


def write_mono_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def import_noise(session_dir, name):
    # Ardour names the interchange folder after the session folder, not the snapshot.
    audio_dir = os.path.join(session_dir, "interchange", os.path.basename(os.path.normpath(session_dir)),
                             "audiofiles")
    os.makedirs(audio_dir, exist_ok=True)
    for file_name, samples in zip(SOURCES, noise_channels()):
        write_mono_wav(os.path.join(audio_dir, file_name), samples)

    path = os.path.join(session_dir, name + ".ardour")
    tree = ET.parse(path)
    root = tree.getroot()
    ticks = int(root.find("TempoMap").get("superclocks-per-second")) // RATE
    playlists = root.find("Playlists").findall("Playlist")
    if len(playlists) != 1:
        sys.exit("FAIL: expected one playlist in the new session, found %d" % len(playlists))

    next_id = int(root.get("id-counter")) + 1

    def new_id():
        nonlocal next_id
        next_id += 1
        return str(next_id - 1)

    source_ids = []
    for file_name in SOURCES:
        source_ids.append(new_id())
        ET.SubElement(root.find("Sources"), "Source", {
            "name": file_name, "type": "audio", "flags": "", "id": source_ids[-1],
            "captured-for": "", "channel": "0", "origin": "", "gain": "1"})

    def add_region(parent, region_name, whole_file, start_frame):
        # Ardour 7 keeps a region's position in its length: "a<duration>@a<position>" in superclock ticks.
        attributes = {
            "name": region_name, "id": new_id(), "type": "audio", "channels": str(len(SOURCES)),
            "whole-file": "1" if whole_file else "0", "start": "a0",
            "length": "a%d@a%d" % (REGION_FRAMES * ticks, start_frame * ticks),
            "muted": "0", "opaque": "1", "locked": "0", "hidden": "0", "layering-index": "0",
            "scale-amplitude": "1", "envelope-active": "0",
            "fade-in-active": "0", "fade-out-active": "0", "default-fade-in": "0", "default-fade-out": "0"}
        for i, source_id in enumerate(source_ids):
            attributes["source-%d" % i] = source_id
            attributes["master-source-%d" % i] = source_id
        ET.SubElement(parent, "Region", attributes)

    add_region(root.find("Regions"), "noise", True, 0)
    add_region(playlists[0], "noise.1", False, REGION_START)
    ET.SubElement(root.find("Locations"), "Location", {
        "id": new_id(), "name": "session", "start": "a0", "end": "a%d" % (RENDER_FRAMES * ticks),
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    root.set("id-counter", str(next_id))
    tree.write(path, xml_declaration=True, encoding="UTF-8")


def read_mono_float_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit("FAIL: %s is not a WAV file" % path)
    position, samples = 12, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            if (tag, channels, rate, bits) != (3, 1, RATE, 32):
                sys.exit("FAIL: %s is not mono 32-bit float at %d Hz" % (path, RATE))
        elif chunk == b"data":
            samples = array.array("f")
            samples.frombytes(body)
        position += 8 + size + (size & 1)
    if samples is None:
        sys.exit("FAIL: %s holds no audio" % path)
    return samples


def check(paths, advances):
    failed = False
    for name, path, source, advance in zip("LR", paths, noise_channels(), advances):
        samples = read_mono_float_wav(path)
        if len(samples) != RENDER_FRAMES:
            sys.exit("FAIL: %s holds %d frames, expected %d" % (path, len(samples), RENDER_FRAMES))
        expected = [0.0] * RENDER_FRAMES
        begin = REGION_START - advance
        for i, value in enumerate(source):
            if 0 <= begin + i < RENDER_FRAMES:
                expected[begin + i] = value / 32768.0
        wrong = [t for t in range(RENDER_FRAMES) if samples[t] != expected[t]]
        if wrong:
            failed = True
            print("FAIL: channel %s (input %d samples earlier) differs at %d frames, first at %d: %r, expected %r"
                  % (name, advance, len(wrong), wrong[0], samples[wrong[0]], expected[wrong[0]]))
        else:
            print("channel %s equals the input %d samples earlier, silence elsewhere" % (name, advance))
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "import":
        import_noise(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == "check":
        check(sys.argv[2:4], (int(sys.argv[4]), int(sys.argv[5])))
    else:
        sys.exit(__doc__)
