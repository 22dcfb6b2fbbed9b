#!/usr/bin/env python3
"""Writes a large pool file of generated questions for the benchmark.

The same arguments always give the same file. Questions come in groups of ten (the last group
holds what is left), each group under its header, each question with its four answers, lines
ending in CR LF. Texts vary in length, so that some questions and answers wrap on the screen.
"""

import argparse
import sys

WORDS = (
    "antenna frequency station operator licence signal power band transmitter receiver "
    "amateur radio emergency repeater control current voltage resistance impedance filter "
    "modulation carrier sideband wavelength propagation ionosphere ground feed line coaxial "
    "dipole beam gain loss ohm watt meter circuit capacitor inductor resonance harmonic "
    "interference call sign identification message contact range digital mode packet "
    "satellite beacon test third party rules privileges examination element class"
).split()


class Lcg:
    """A small fixed generator, so the pools do not depend on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % bound


def sentence(rng, low, high):
    count = low + rng.next(high - low + 1)
    words = [WORDS[rng.next(len(WORDS))] for _ in range(count)]
    words[0] = words[0].capitalize()
    return " ".join(words)


def question_id(number):
    """Five characters: a letter, a digit, a letter and two digits, as in the real pools."""
    group, place = divmod(number, 100)
    return "T%d%s%02d" % (group // 26 % 10, chr(ord("A") + group % 26), place)


def pool_lines(questions, group_size=10, seed=1):
    rng = Lcg(seed)
    yield "ELEMENT 2 - GENERATED POOL OF %d QUESTIONS" % questions
    yield ""
    number = 0
    while number < questions:
        size = min(group_size, questions - number)
        yield "T%02d [%5d] Generated group %d" % (number // group_size % 100, size,
                                                 number // group_size + 1)
        for _ in range(size):
            key = "ABCD"[rng.next(4)]
            yield "%s|%s %s?" % (question_id(number), key, sentence(rng, 5, 22))
            for _ in range(4):
                yield sentence(rng, 1, 14)
            number += 1


def write_pool(path, questions, group_size=10, seed=1):
    with open(path, "wb") as out:
        chunk = []
        for line in pool_lines(questions, group_size, seed):
            chunk.append(line)
            if len(chunk) == 10000:
                out.write(("\r\n".join(chunk) + "\r\n").encode("ascii"))
                chunk = []
        if chunk:
            out.write(("\r\n".join(chunk) + "\r\n").encode("ascii"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("path")
    parser.add_argument("questions", type=int)
    parser.add_argument("--group-size", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    write_pool(args.path, args.questions, args.group_size, args.seed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
