#!/usr/bin/env python3
"""Writes the game's sound clips under assets/sounds: the menu effects, the race effects, the
engines of the six sound blocks and the four pieces of music. Every clip is synthesised here
from sine, square, triangle and noise voices (16-bit mono WAV), so nothing is recorded or
borrowed; run it again after changing it (the output is the same on every run).

    tools/content/make_sounds.py [ASSETS_DIR]

Loops (the engines and three of the pieces of music) are whole numbers of cycles and beats long
and start and end at silence, so a looping source repeats them without a click.
"""
import math
import os
import random
import struct
import sys
import wave

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
OUT = os.path.join(ASSETS, 'sounds')
RATE = 22050


def write(name, samples, rate=RATE):
    """Every clip peaks at the same level: the sources' volumes, set with the scenes, balance
    them."""
    path = os.path.join(OUT, name + '.wav')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak
    frames = b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, start, part, gain=1.0):
    i0 = int(start * RATE)
    need = i0 + len(part)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, s in enumerate(part):
        buf[i0 + i] += s * gain


def wave_at(kind, phase, duty=0.5):
    p = phase % 1.0
    if kind == 'sine':
        return math.sin(2 * math.pi * p)
    if kind == 'square':
        return 1.0 if p < duty else -1.0
    if kind == 'triangle':
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == 'saw':
        return 2 * p - 1
    raise ValueError(kind)


def tone(freq, seconds, kind='sine', attack=0.005, decay=None, gain=1.0, slide=0.0, duty=0.5, vibrato=0.0):
    """A voice from freq (Hz) sliding by `slide` Hz over its length; exponential decay when
    given (seconds to fall to a third), else a flat note with short ends."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq + slide * (t / seconds) + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        tail = min(1.0, (seconds - t) / 0.01)
        out.append(wave_at(kind, phase, duty) * env * tail * gain)
    return out


def noise(seconds, rng, decay=None, gain=1.0, smooth=0.0, attack=0.002):
    """White noise, optionally low-passed (smooth 0..1 keeps that share of the last sample)."""
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        s = rng.uniform(-1, 1)
        last = last * smooth + s * (1 - smooth)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        tail = min(1.0, (seconds - t) / 0.01)
        out.append(last * env * tail * gain)
    return out


def sweep_noise(seconds, rng, smooth_from, smooth_to, gain=1.0):
    """Noise whose brightness moves from one smoothing to another, swelling and fading."""
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        x = i / n
        k = smooth_from + (smooth_to - smooth_from) * x
        last = last * k + rng.uniform(-1, 1) * (1 - k)
        out.append(last * math.sin(math.pi * x) * gain)
    return out


def sequence(notes, step):
    """notes: list of (note name or frequency or None, steps) played back to back as bell-like
    beeps."""
    buf = []
    t = 0.0
    for f, steps in notes:
        if isinstance(f, str):
            f = note(f)
        if f:
            mix_into(buf, t, tone(f, steps * step, 'sine', decay=0.18, gain=0.6))
            mix_into(buf, t, tone(f * 2, steps * step, 'sine', decay=0.08, gain=0.2))
        t += steps * step
    return buf


def note(name):
    """A note name such as 'C5' or 'F#3' as a frequency (A4 = 440 Hz)."""
    names = {'C': -9, 'C#': -8, 'D': -7, 'D#': -6, 'E': -5, 'F': -4, 'F#': -3, 'G': -2, 'G#': -1, 'A': 0,
             'A#': 1, 'B': 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------- menu effects

def menu_effects(rng):
    write('menu/click', tone(1800, 0.035, 'sine', decay=0.008, gain=0.8))
    write('menu/text_tick', tone(2400, 0.02, 'square', decay=0.005, gain=0.25))
    write('menu/coin_get', sequence([(note('B5'), 1), (note('E6'), 3)], 0.07))
    write('menu/coin_spend', sequence([(note('E6'), 1), (note('B5'), 3)], 0.06))
    write('menu/silver_get', sequence([(note('G5'), 1), (note('D6'), 3)], 0.06))
    write('menu/silver_spend', sequence([(note('D6'), 1), (note('G5'), 3)], 0.05))
    spend = noise(0.12, rng, decay=0.03, gain=0.5, smooth=0.5)
    mix_into(spend, 0.0, tone(300, 0.12, 'triangle', decay=0.05, gain=0.5))
    write('menu/currency_spend', spend)
    fuel = []
    for k in range(4):
        mix_into(fuel, k * 0.06, tone(220 + 60 * k, 0.08, 'sine', decay=0.03, gain=0.6, slide=120))
    write('menu/energy_get', fuel)
    fanfare = sequence([(note('C5'), 1), (note('E5'), 1), (note('G5'), 1), (note('C6'), 4)], 0.11)
    mix_into(fanfare, 0.33, tone(note('C4'), 0.5, 'triangle', decay=0.3, gain=0.35))
    write('menu/win_race', fanfare)
    lose = []
    for k, n in enumerate(['G4', 'E4', 'C4']):
        mix_into(lose, k * 0.22, tone(note(n), 0.3 if k < 2 else 0.6, 'triangle', decay=0.25, gain=0.6, vibrato=2))
    write('menu/lose_race', lose)
    write('menu/level_up', sequence([(note(n), 1) for n in ['C5', 'E5', 'G5', 'C6', 'E6']] + [(note('G6'), 3)], 0.06))
    write('menu/car_level_up', sequence([(note(n), 1) for n in ['G4', 'B4', 'D5']] + [(note('G5'), 3)], 0.07))
    star = sequence([(note(n), 1) for n in ['E6', 'G6', 'B6']] + [(note('E7'), 3)], 0.05)
    mix_into(star, 0.0, sweep_noise(0.5, rng, 0.2, 0.0, gain=0.06))
    write('menu/star_up', star)
    chest = noise(0.25, rng, decay=0.06, gain=0.5, smooth=0.7)
    mix_into(chest, 0.15, sequence([(note('A5'), 1), (note('C#6'), 1), (note('E6'), 3)], 0.06))
    write('menu/chest_open', chest)
    write('menu/chest_pop', noise(0.15, rng, decay=0.04, gain=0.6, smooth=0.85))
    write('menu/whoosh', sweep_noise(0.3, rng, 0.95, 0.6, gain=0.7))
    punch = tone(90, 0.2, 'sine', decay=0.05, gain=0.9, slide=-40)
    mix_into(punch, 0.0, noise(0.05, rng, decay=0.01, gain=0.4, smooth=0.6))
    write('menu/punch', punch)
    write('menu/zoom', tone(300, 0.35, 'triangle', decay=0.4, gain=0.4, slide=600))
    write('menu/timer_ready', sequence([(note('E6'), 2), (note('E6'), 3)], 0.07))
    write('menu/gift', sequence([(note(n), 1) for n in ['D6', 'A5', 'D6']] + [(note('F#6'), 3)], 0.06))
    new_car = sequence([(note('G4'), 1), (note('C5'), 1), (note('E5'), 1), (note('G5'), 2), (note('E5'), 1),
                        (note('G5'), 4)], 0.1)
    write('menu/new_car', new_car)
    build = tone(140, 0.18, 'square', decay=0.05, gain=0.25, duty=0.3)
    mix_into(build, 0.05, noise(0.1, rng, decay=0.03, gain=0.3, smooth=0.4))
    write('menu/build', build)
    write('menu/start_race', sequence([(note('C5'), 1), (note('G5'), 1), (note('C6'), 2)], 0.08))


# ---------------------------------------------------------------- race effects

def race_effects(rng):
    write('race/click', tone(1500, 0.04, 'sine', decay=0.01, gain=0.8))
    write('race/light_one', tone(note('A4'), 0.28, 'square', decay=0.3, gain=0.35, duty=0.5))
    write('race/light_go', tone(note('A5'), 0.6, 'square', decay=0.5, gain=0.35, duty=0.5))
    land = tone(70, 0.22, 'sine', decay=0.06, gain=0.9, slide=-30)
    mix_into(land, 0.0, noise(0.08, rng, decay=0.02, gain=0.35, smooth=0.8))
    write('race/landing', land)
    write('race/wheel_break', noise(0.3, rng, decay=0.06, gain=0.8, smooth=0.3))
    boom = noise(1.2, rng, decay=0.35, gain=0.9, smooth=0.92)
    mix_into(boom, 0.0, tone(55, 0.8, 'sine', decay=0.25, gain=0.7, slide=-25))
    write('race/explosion', boom)
    barrel = noise(0.7, rng, decay=0.2, gain=0.8, smooth=0.88)
    mix_into(barrel, 0.0, tone(80, 0.5, 'sine', decay=0.15, gain=0.6, slide=-30))
    write('race/barrels', barrel)
    write('race/finished', sequence([(note('G5'), 1), (note('C6'), 1), (note('E6'), 1), (note('G6'), 4)], 0.08))
    write('race/low_fuel', sequence([(note('F5'), 2), (None, 1), (note('F5'), 2)], 0.07))
    write('race/time_low', tone(1200, 0.05, 'square', decay=0.015, gain=0.3))
    write('race/coin', sequence([(note('E6'), 1), (note('A6'), 3)], 0.05))
    write('race/slice', sweep_noise(0.25, rng, 0.9, 0.5, gain=0.6))


# ---------------------------------------------------------------- engines

# Per sound block: firing rate at idle (Hz), harmonic weights (brightness) and roughness.
BLOCKS = {
    'ram': (27.0, [1.0, 0.8, 0.5, 0.35, 0.2, 0.12], 0.35),
    'snow': (31.5, [1.0, 0.55, 0.4, 0.2, 0.12, 0.06], 0.2),
    'hill': (35.0, [1.0, 0.7, 0.45, 0.3, 0.15, 0.1], 0.25),
    'sport': (42.0, [1.0, 0.5, 0.55, 0.4, 0.3, 0.2], 0.15),
    'sand': (30.0, [1.0, 0.9, 0.4, 0.3, 0.2, 0.1], 0.4),
    'swamp': (25.2, [1.0, 0.6, 0.6, 0.25, 0.15, 0.05], 0.45),
}


def engine_cycle(f0, weights, rough, rng, gain):
    """One firing: harmonics of f0 under a pulse that is silent at both ends, with some
    noise; a whole number of samples long."""
    n = max(8, round(RATE / f0))
    out = []
    jitter = 1.0 + rng.uniform(-0.06, 0.06)
    for i in range(n):
        x = i / n
        env = math.sin(math.pi * x) ** 2
        s = sum(w * math.sin(2 * math.pi * (k + 1) * x) for k, w in enumerate(weights))
        s += rough * rng.uniform(-1, 1)
        out.append(s * env * jitter * gain)
    return out


def engine_loop(f0, weights, rough, rng, seconds, gain=0.5):
    out = []
    while len(out) < seconds * RATE:
        out.extend(engine_cycle(f0, weights, rough, rng, gain))
    return out


def engine_start(f0, weights, rough, rng):
    """The starter turning over, then the engine catching and settling at idle."""
    out = []
    # Starter: slow chugs with a whine.
    t = 0.0
    while t < 0.45:
        part = engine_cycle(9.0, [1.0, 0.3], rough + 0.3, rng, 0.35)
        out.extend(part)
        t += len(part) / RATE
    whine = tone(380, len(out) / RATE, 'saw', gain=0.06, slide=60)
    for i, s in enumerate(whine):
        out[i] += s
    # Catching: the firing rate climbs past idle and falls back to it.
    for k in range(40):
        x = k / 39
        f = f0 * (1.0 + 0.9 * math.sin(math.pi * min(1.0, x * 1.4)))
        out.extend(engine_cycle(f, weights, rough, rng, 0.5))
    return out


def engine_nitro(rng):
    """A rushing hiss that swells and dies away."""
    out = sweep_noise(1.0, rng, 0.5, 0.05, gain=0.5)
    mix_into(out, 0.0, tone(500, 1.0, 'saw', attack=0.2, decay=0.6, gain=0.08, slide=900))
    return out


def engines(rng):
    for name, (f0, weights, rough) in BLOCKS.items():
        write(f'engine/{name}_idle', engine_loop(f0, weights, rough, rng, 0.5, 0.45))
        write(f'engine/{name}_pitch', engine_loop(f0 * 1.7, weights, rough * 0.8, rng, 0.5, 0.5))
        write(f'engine/{name}_high', engine_loop(f0 * 2.6, weights, rough * 0.6, rng, 0.5, 0.5))
        write(f'engine/{name}_start', engine_start(f0, weights, rough, rng))
    # The speed-up's rush is the same whatever the engine.
    write('engine/nitro', engine_nitro(rng))


# ---------------------------------------------------------------- music

def render_music(bpm, bars, lead, bass, hats=True, lead_kind='square', lead_duty=0.25, gain=0.3, rng=None):
    """lead and bass: lists of (note name or None, beats). The piece is bars x 4 beats long."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    buf = [0.0] * int(total * RATE)
    t = 0.0
    for n, beats in lead:
        if n:
            mix_into(buf, t, tone(note(n), beats * beat * 0.92, lead_kind, attack=0.01, decay=beat * 1.2,
                                  gain=gain, duty=lead_duty))
        t += beats * beat
    t = 0.0
    for n, beats in bass:
        if n:
            mix_into(buf, t, tone(note(n), beats * beat * 0.85, 'triangle', attack=0.01, gain=gain * 1.1))
        t += beats * beat
    if hats:
        for k in range(bars * 8):
            if k % 2 == 1:
                mix_into(buf, k * beat / 2, noise(0.05, rng, decay=0.012, gain=gain * 0.5, smooth=0.1))
    del buf[int(total * RATE):]
    # Start and end at silence so the loop joins cleanly.
    fade = int(0.004 * RATE)
    for i in range(fade):
        buf[i] *= i / fade
        buf[-1 - i] *= i / fade
    return buf


def music(rng):
    # The menu: a relaxed tune in C over a I-vi-IV-V bass.
    lead = [('E5', 1), ('G5', 1), ('C6', 1), ('G5', 1), ('A5', 1), ('E5', 1), ('C5', 2),
            ('F5', 1), ('A5', 1), ('C6', 1), ('A5', 1), ('G5', 1), ('D5', 1), ('B4', 2)]
    bass = [('C3', 2), ('G3', 2), ('A2', 2), ('E3', 2), ('F2', 2), ('C3', 2), ('G2', 2), ('D3', 2)]
    write('music/menu_theme', render_music(120, 4, lead, bass, rng=rng))
    # Before the start: a low, waiting ostinato.
    lead = [('A4', 2), (None, 2), ('C5', 2), (None, 2), ('B4', 2), (None, 2), ('E4', 2), (None, 2)]
    bass = [('A2', 1)] * 8 + [('E2', 1)] * 8
    write('music/race_start', render_music(100, 4, lead, bass, hats=False, lead_kind='triangle', rng=rng))
    # The race: a driving riff in E minor.
    riff = [('E5', 0.5), ('E5', 0.5), ('G5', 0.5), ('E5', 0.5), ('A5', 0.5), ('G5', 0.5), ('E5', 0.5), ('D5', 0.5)]
    lead = riff + riff + [('B5', 1), ('A5', 1), ('G5', 1), ('F#5', 1)] + riff
    bass = ([('E2', 0.5)] * 8) * 2 + [('C2', 0.5)] * 4 + [('D2', 0.5)] * 4 + [('E2', 0.5)] * 8
    write('music/race_theme', render_music(150, 4, lead, bass, rng=rng))
    # The finish: a short jingle, played once.
    jingle = sequence([('G5', 1), ('G5', 1), ('G5', 1), ('C6', 5)], 0.12)
    for n in ['C4', 'E4', 'G4']:
        mix_into(jingle, 0.36, tone(note(n), 0.7, 'triangle', decay=0.4, gain=0.25))
    write('music/race_finish', jingle)


def main():
    rng = random.Random(20)
    menu_effects(rng)
    race_effects(rng)
    engines(rng)
    music(rng)


if __name__ == '__main__':
    main()
