#!/usr/bin/env python3
"""Judges the pass chance of `pellora-pool progress --json` on simulated students.

Each student of a world answers the questions of a generated pool over some weeks, in practice
exams (half of them followed at once by a drill of their misses), runs over part of the pool and
drills of what was missed; the answers go to an answer
history of the student's own in a temporary directory (PELLORA_HISTORY). The real tool then
reads it, and its readiness is set against the student's true chance to pass an exam taken now:
per group the mean of the true chances of its questions to be missed, and the chance that the
misses stay within those that pass, worked out exactly.

The worlds differ in structure, and none is the estimate's own model:
  chance   feedback teaches an answer only with some chance; questions differ in how often a
           guess hits; memories fade by half-lives that grow with each right recall.
  traces   every exposure leaves a trace that fades on a power curve and the traces add up
           (an activation), against a threshold set by the question's difficulty.
  bursts   ability grows as some students study elsewhere; feedback is taken in in bursts, some
           sessions well and others hardly; slips are more frequent.
  markov   a question is known or not: feedback teaches it with a chance set by its difficulty,
           knowledge is lost at a rate per day that halves with each right answer, and some
           sessions are tired ones with more slips.
  forgetful as the chance world, but the shown answer seldom sticks and memories last hours.
  guessy   as the chance world, but a guess hits up to half the time and feedback sticks less.
  session  a hidden-Markov learner (learn, forget, guess, slip of its own; difficulty on a logit
           scale): a shown answer is held for minutes, so that a drill right after an exam goes
           well, but it is learned only with a small chance and what was learned is lost at a
           rate per day.
  logit    a right answer by a logistic curve of ability less difficulty plus what practice
           added, which grows a little with each answer, spaced or not, and fades away.
The last two are the harsh ones: their students are farther from the average, their subelements
differ more, their histories are shorter or longer, most drill an exam's misses at once, and
two in five take the exam up to 30 days after their last answer.

Usage: bench/simulated_students.py --tool build/pellora-pool [--students 200] [--world chance]
[--lag DAYS] [--long]
With --check MAE BIAS it ends with status 1 when a world's mean absolute error or bias is above
the bounds on either element.
"""

import argparse
import datetime
import math
import os
import random
import subprocess
import sys
import tempfile
import json

ELEMENTS = {
    # letter, pool file, groups, subelements
    "Technician": ("T", "tech.txt", 35, 10),
    "Extra": ("E", "extra.txt", 50, 10),
}


def most_misses_to_pass(length):
    # The grade is the integer part of 100 - misses * 100 / length; 74 passes.
    misses = 0
    while misses < length and math.floor(100 - (misses + 1) * 100 / length) >= 74:
        misses += 1
    return misses


def chance_of_at_most(miss_rates, most):
    chance = [1.0] + [0.0] * most
    for rate in miss_rates:
        for k in range(most, -1, -1):
            chance[k] = chance[k] * (1 - rate) + (chance[k - 1] * rate if k > 0 else 0)
    return sum(chance)


def fingerprint(lines):
    value = 0x811C9DC5
    for line in lines:
        for byte in line.encode("latin-1") + b"\n":
            value = ((value ^ byte) * 0x01000193) & 0xFFFFFFFF
    return value


class Pool:
    """A pool of invented questions: groups of 10 to 14 under subelements."""

    def __init__(self, element, rng):
        letter, self.file, groups, subelements = ELEMENTS[element]
        self.groups = []
        self.subelement_of = []
        self.ids = []
        self.keys = []
        self.fingerprints = []
        lines = ["ELEMENT - SIMULATED POOL", ""]
        within = {}
        for g in range(groups):
            s = g * subelements // groups
            within[s] = within.get(s, -1) + 1
            group_id = "%s%d%s" % (letter, s, chr(ord("A") + within[s]))
            if within[s] == 0:
                lines.append("SUBELEMENT %s%d - SUBJECT %d [3 Exam Questions - 3 Groups]"
                             % (letter, s, s))
            size = 10 + rng.randrange(5)
            lines.append("%s [%5d] Group of subject %d" % (group_id, size, s))
            members = []
            for i in range(size):
                qid = "%s%02d" % (group_id, i + 1)
                key = "ABCD"[rng.randrange(4)]
                record = ["%s|%s Invented question %d of group %s?" % (qid, key, i + 1, group_id)]
                record += ["Answer %s of %s" % (letter_, qid) for letter_ in "ABCD"]
                lines += record
                members.append(len(self.ids))
                self.ids.append(qid)
                self.keys.append(key)
                self.subelement_of.append(s)
                self.fingerprints.append("%08x" % fingerprint(record))
            self.groups.append(members)
        self.text = "\r\n".join(lines) + "\r\n"


def logistic(x):
    return 1 / (1 + math.exp(-x))


# --- the worlds ------------------------------------------------------------------------------


class ChanceWorld:
    """Feedback teaches with a chance; guesses hit at a rate of the question's own."""

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        ability = rng.gauss(0.6, 1.0)
        weakness = [rng.gauss(0, 0.8) for _ in range(20)]
        self.known = [rng.random() < logistic(ability - weakness[pool.subelement_of[q]] +
                                              rng.gauss(0, 1)) for q in range(n)]
        self.guess = [rng.choice((0.25, 0.25, 0.25, 0.2, 0.33, 0.5)) for _ in range(n)]
        self.teaches = rng.uniform(0.15, 0.9)
        self.half_life = math.exp(rng.uniform(math.log(0.3), math.log(6)))
        self.growth = rng.uniform(1.5, 4)
        self.slip = rng.uniform(0, 0.08)
        self.memory = [None] * n  # (half-life, last seen)

    def chance(self, q, day):
        if self.known[q]:
            return 1 - self.slip
        recall = 0
        if self.memory[q]:
            half_life, seen = self.memory[q]
            recall = 2 ** (-(day - seen) / half_life)
        return recall * (1 - self.slip) + (1 - recall) * self.guess[q]

    def answer(self, q, day):
        memory = self.memory[q]
        recall = 2 ** (-(day - memory[1]) / memory[0]) if memory else 0
        recalled = not self.known[q] and self.rng.random() < recall
        right = self.rng.random() < self.chance(q, day)
        if self.known[q]:
            return right
        if not right:
            if self.rng.random() < self.teaches:
                self.memory[q] = (max(self.half_life, memory[0] / 2 if memory else 0), day)
            elif memory:
                self.memory[q] = (memory[0], memory[1])
        elif recalled:
            self.memory[q] = (memory[0] * self.growth, day)
        elif self.rng.random() < 0.3:
            self.memory[q] = (self.half_life, day)
        return right


class ForgetfulWorld(ChanceWorld):
    """As the chance world, but the shown answer seldom sticks and memories last hours."""

    def __init__(self, pool, rng):
        super().__init__(pool, rng)
        self.teaches = rng.uniform(0.02, 0.3)
        self.half_life = math.exp(rng.uniform(math.log(0.05), math.log(1)))
        self.growth = rng.uniform(1.2, 2)


class GuessyWorld(ChanceWorld):
    """As the chance world, but many questions have answers that give themselves away, so that a
    guess hits up to half the time, and the shown answer sticks less often."""

    def __init__(self, pool, rng):
        super().__init__(pool, rng)
        self.guess = [rng.choice((0.25, 0.33, 0.5, 0.5)) for _ in range(len(pool.ids))]
        self.teaches = rng.uniform(0.1, 0.5)


class TraceWorld:
    """Each exposure leaves a trace that fades on a power curve; traces add up."""

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        ability = rng.gauss(0.3, 0.8)
        self.difficulty = [rng.gauss(0, 1) for _ in range(n)]
        self.known = [ability - self.difficulty[q] + rng.gauss(0, 0.7) > 0.3 for q in range(n)]
        self.decay = rng.uniform(0.3, 0.7)
        self.from_miss = rng.uniform(0.2, 1.5)
        self.from_right = rng.uniform(0.3, 1.0)
        self.threshold = rng.uniform(-1.5, 0)
        self.slip = rng.uniform(0, 0.06)
        self.traces = [[] for _ in range(n)]

    def chance(self, q, day):
        if self.known[q]:
            return 1 - self.slip
        recall = 0
        if self.traces[q]:
            activation = math.log(sum(weight * (day - at + 0.01) ** -self.decay
                                      for weight, at in self.traces[q]))
            recall = logistic((activation - self.threshold - 0.5 * self.difficulty[q]) / 0.4)
        return recall * (1 - self.slip) + (1 - recall) * 0.25

    def answer(self, q, day):
        right = self.rng.random() < self.chance(q, day)
        self.traces[q].append((self.from_right if right else self.from_miss, day))
        return right


class BurstWorld:
    """Ability grows with study elsewhere; feedback is taken in well in some sessions only."""

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        self.ability = rng.gauss(0.3, 1)
        self.growth = rng.uniform(0, 0.04) if rng.random() < 0.5 else 0
        weakness = [rng.gauss(0, 0.8) for _ in range(20)]
        self.threshold = [weakness[pool.subelement_of[q]] + rng.gauss(0, 1.2) for q in range(n)]
        self.slip = rng.uniform(0, 0.12)
        self.focus = rng.uniform(0.2, 0.8)  # share of sessions in which feedback is taken in
        self.power = rng.random() < 0.4
        self.memory = [None] * n  # (half-life, last seen)
        self.session_day = None
        self.focused = False

    def knows_before(self, q, day):
        return self.ability + self.growth * day > self.threshold[q]

    def chance(self, q, day):
        if self.knows_before(q, day):
            return 1 - self.slip
        recall = 0
        if self.memory[q]:
            half_life, seen = self.memory[q]
            since = day - seen
            recall = 1 / (1 + since / half_life) if self.power else 2 ** (-since / half_life)
        return recall * (1 - self.slip) + (1 - recall) * 0.25

    def answer(self, q, day):
        if self.session_day is None or day - self.session_day > 0.2:
            self.focused = self.rng.random() < self.focus
        self.session_day = day
        right = self.rng.random() < self.chance(q, day)
        memory = self.memory[q]
        if not right:
            if self.rng.random() < (0.9 if self.focused else 0.15):
                self.memory[q] = (math.exp(self.rng.gauss(math.log(3), 0.5)), day)
        elif memory:
            self.memory[q] = (memory[0] * (2 + min((day - memory[1]) / memory[0], 3)), day)
        elif self.rng.random() < 0.4:
            self.memory[q] = (1, day)
        return right


class MarkovWorld:
    """Each question is known or not: feedback teaches it with a chance set by the question's
    difficulty, knowledge is lost at a rate per day that halves with each right answer, and in
    tired sessions the student slips more."""

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        ability = rng.gauss(0.4, 1)
        difficulty = [rng.gauss(0, 1) for _ in range(n)]
        self.state = [rng.random() < logistic(ability - difficulty[q]) for q in range(n)]
        self.durable = list(self.state)  # known before: never lost
        self.learn = [logistic(rng.gauss(0, 0.8) - difficulty[q]) for q in range(n)]
        self.hazard = [0.0] * n
        self.loss = rng.uniform(0.05, 0.5)  # per day, at first
        self.seen = [0.0] * n
        self.slip = rng.uniform(0.01, 0.05)
        self.tired = rng.uniform(0, 0.4)
        self.session_day = None
        self.slip_now = self.slip

    def known_at(self, q, day):
        if self.durable[q] or not self.state[q]:
            return 1.0 if self.state[q] else 0.0
        return math.exp(-self.hazard[q] * (day - self.seen[q]))

    def chance(self, q, day, slip=None):
        known = self.known_at(q, day)
        slip = self.slip if slip is None else slip
        return known * (1 - slip) + (1 - known) * 0.25

    def answer(self, q, day):
        if self.session_day is None or day - self.session_day > 0.2:
            self.slip_now = self.slip + (0.1 if self.rng.random() < self.tired else 0)
        self.session_day = day
        known = self.rng.random() < self.known_at(q, day)
        right = self.rng.random() < ((1 - self.slip_now) if known else 0.25)
        if not self.durable[q]:
            if known:
                self.state[q] = True
                if right:
                    self.hazard[q] *= 0.5
            elif self.rng.random() < (self.learn[q] if not right else self.learn[q] / 3):
                self.state[q] = True
                self.hazard[q] = self.loss
            else:
                self.state[q] = False
            self.seen[q] = day
        return right


class SessionWorld:
    """A hidden-Markov learner whose shown answers are held for minutes only: a drill right after
    an exam goes well, but the answer is learned for good only with a small chance, and a right
    answer from that short hold teaches nothing lasting. What was learned here is lost at a rate
    per day; questions differ in difficulty on a logit scale, in subelements of very different
    difficulty, and in how often a guess hits."""

    harsh = True

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        ability = rng.gauss(0.9, 1.3)
        weakness = [rng.gauss(0, 1.0) for _ in range(20)]
        difficulty = [weakness[pool.subelement_of[q]] + rng.gauss(0, 0.8) for q in range(n)]
        self.durable = [rng.random() < logistic(ability - difficulty[q]) for q in range(n)]
        self.learned = [False] * n
        self.seen = [0.0] * n
        learn = rng.uniform(0.02, 0.2)
        self.learn = [min(0.9, learn * 2 * logistic(-0.7 * difficulty[q])) for q in range(n)]
        self.forget = rng.uniform(0, 0.15)  # per day
        self.guess = [rng.choice((0.25, 0.25, 0.3, 0.4, 0.5)) for _ in range(n)]
        self.slip = rng.uniform(0.02, 0.15)
        self.hold = rng.uniform(10, 60) / 1440  # how long a shown answer is held, in days
        self.held = [None] * n

    def known_at(self, q, day):
        if self.durable[q]:
            return 1.0
        return math.exp(-self.forget * (day - self.seen[q])) if self.learned[q] else 0.0

    def held_at(self, q, day):
        return math.exp(-(day - self.held[q]) / self.hold) if self.held[q] is not None else 0.0

    def chance(self, q, day):
        known = self.known_at(q, day)
        held = self.held_at(q, day)
        return ((known + (1 - known) * held) * (1 - self.slip) +
                (1 - known) * (1 - held) * self.guess[q])

    def answer(self, q, day):
        known = self.rng.random() < self.known_at(q, day)
        held = not known and self.rng.random() < self.held_at(q, day)
        right = self.rng.random() < ((1 - self.slip) if known or held else self.guess[q])
        if not self.durable[q]:
            if known:
                self.seen[q] = day
            else:
                self.learned[q] = False
                if not held and self.rng.random() < (self.learn[q] / 4 if right else
                                                     self.learn[q]):
                    self.learned[q] = True
                    self.seen[q] = day
        self.held[q] = day
        return right


class LogitWorld:
    """Each answer is right by a logistic curve of the student's ability less the question's
    difficulty plus what practice added; each miss with its feedback adds a little and a right
    answer a little more, however close together, and what practice added fades away on a time
    scale of the student's own. A guess hits at the question's own rate."""

    harsh = True

    def __init__(self, pool, rng):
        self.rng = rng
        n = len(pool.ids)
        self.ability = rng.gauss(0.6, 1.3)
        weakness = [rng.gauss(0, 1.2) for _ in range(20)]
        self.difficulty = [weakness[pool.subelement_of[q]] + rng.gauss(0, 0.7) for q in range(n)]
        self.from_miss = rng.uniform(0.02, 0.4)
        self.from_right = rng.uniform(0.1, 0.8)
        self.fade = math.exp(rng.uniform(math.log(1), math.log(30)))  # days
        self.guess = [rng.choice((0.25, 0.25, 0.3, 0.4, 0.5)) for _ in range(n)]
        self.slip = rng.uniform(0.01, 0.1)
        self.strength = [(0.0, 0.0)] * n  # (what practice added, when)

    def added(self, q, day):
        value, at = self.strength[q]
        return value * math.exp(-(day - at) / self.fade)

    def chance(self, q, day):
        knows = logistic(self.ability - self.difficulty[q] + self.added(q, day))
        return knows * (1 - self.slip) + (1 - knows) * self.guess[q]

    def answer(self, q, day):
        right = self.rng.random() < self.chance(q, day)
        self.strength[q] = (self.added(q, day) + (self.from_right if right else self.from_miss),
                            day)
        return right


WORLDS = {"chance": ChanceWorld, "traces": TraceWorld, "bursts": BurstWorld,
          "markov": MarkovWorld, "forgetful": ForgetfulWorld, "guessy": GuessyWorld,
          "session": SessionWorld, "logit": LogitWorld}


# --- the students' sessions ------------------------------------------------------------------


def simulate(pool, world, rng, now, longest_lag=5, long_only=False):
    """The history lines of one student, the last a little before `now` (local days since
    1970), and the time of the student's own days that is `now`."""
    answers = []  # (day, q, right, kind)
    # The harsh worlds' students keep histories of more lengths, drill an exam's misses at once
    # more or less often, and some take the exam weeks after their last answer.
    harsh = getattr(world, "harsh", False)
    sessions = 1 + rng.randrange(rng.choice((2, 8, 16, 40, 80) if harsh else (8, 16, 40)))
    if long_only:
        sessions = 30 + rng.randrange(90)
        harsh = True
    drill_after_exam = rng.uniform(0.5, 1) if harsh else 0.5
    day = 0.0
    resume = 0
    missed = []
    for session in range(sessions):
        day += rng.uniform(0.3, 6) if rng.random() < 0.8 else rng.uniform(0.02, 0.2)
        kind = rng.random()
        if session == 0 or kind < 0.5:
            misses = []
            for members in pool.groups:
                q = members[rng.randrange(len(members))]
                right = world.answer(q, day)
                answers.append((day, q, right, "exam"))
                if not right:
                    misses.append(q)
                day += 1 / 1440
            missed += misses
            if rng.random() < drill_after_exam:
                # The exam's misses drilled at once, while the shown answers are fresh.
                day += 2 / 1440
                for q in misses:
                    answers.append((day, q, world.answer(q, day), "all"))
                    day += 0.5 / 1440
        elif kind < 0.8:
            for _ in range(20 + rng.randrange(150)):
                if resume >= len(pool.ids):
                    resume = 0
                right = world.answer(resume, day)
                answers.append((day, resume, right, "all"))
                if not right:
                    missed.append(resume)
                resume += 1
                day += 0.5 / 1440
        else:
            drill = sorted(set(missed[-60:]))
            for q in drill:
                right = world.answer(q, day)
                answers.append((day, q, right, "all"))
                day += 0.5 / 1440
    lag = rng.uniform(0.04, longest_lag if not harsh or rng.random() < 0.6 else 30)
    shift = now - lag - day
    lines = []
    for at, q, right, kind in answers:
        moment = datetime.datetime(1970, 1, 1) + datetime.timedelta(days=at + shift)
        key = pool.keys[q]
        given = key if right else "ABCD"[("ABCD".index(key) + 1 + rng.randrange(3)) % 4]
        lines.append("%s\t%s\t%s\t%s\t%s\t%s\n" % (moment.strftime("%Y-%m-%dT%H:%M:%S"),
                                                   pool.ids[q], given, key,
                                                   pool.fingerprints[q], kind))
    return lines, day + lag


def five_years(pool, rng, answers):
    """The history of a student who answers every day: an exam or a run over part of the pool,
    and now and then a drill of what was missed, until `answers` answers; the last yesterday."""
    world = ChanceWorld(pool, rng)
    lines = []
    day = 0.0
    resume = 0
    start = datetime.datetime.now() - datetime.timedelta(days=1 + answers // 110)
    missed = []
    while len(lines) < answers:
        kind = rng.random()
        if kind < 0.4:
            asked = [(members[rng.randrange(len(members))], "exam") for members in pool.groups]
        elif kind < 0.9:
            asked = []
            for _ in range(60):
                asked.append((resume, "all"))
                resume = (resume + 1) % len(pool.ids)
        else:
            asked = [(q, "all") for q in sorted(set(missed[-40:]))]
        for q, run in asked[:answers - len(lines)]:
            right = world.answer(q, day)
            if not right:
                missed.append(q)
            key = pool.keys[q]
            given = key if right else "ABCD"[("ABCD".index(key) + 1) % 4]
            moment = start + datetime.timedelta(days=day)
            lines.append("%s\t%s\t%s\t%s\t%s\t%s\n" % (moment.strftime("%Y-%m-%dT%H:%M:%S"),
                                                       pool.ids[q], given, key,
                                                       pool.fingerprints[q], run))
            day += 0.5 / 1440
        day = math.floor(day) + 1 + rng.uniform(0.3, 0.6)
    return lines


def true_pass_chance(pool, world, now):
    misses = [sum(1 - world.chance(q, now) for q in members) / len(members)
              for members in pool.groups]
    return chance_of_at_most(misses, most_misses_to_pass(len(pool.groups)))


def local_now_days():
    moment = datetime.datetime.now()
    return (moment - datetime.datetime(1970, 1, 1)).total_seconds() / 86400


def judge(tool, world_name, element, students, seed, work, longest_lag=5, long_only=False):
    rng = random.Random("%s %s %d" % (world_name, element, seed))
    pool = Pool(element, rng)
    directory = os.path.join(work, element)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, pool.file), "w", encoding="latin-1", newline="") as f:
        f.write(pool.text)
    history = os.path.join(work, "history.tsv")
    env = dict(os.environ, PELLORA_HISTORY=history)
    errors = []
    truths = []
    inside = 0
    for _ in range(students):
        world = WORLDS[world_name](pool, rng)
        # The time of the run, a few seconds on, is when the true chance is taken.
        lines, now = simulate(pool, world, rng, local_now_days() + 2 / 86400, longest_lag,
                              long_only)
        truth = true_pass_chance(pool, world, now)
        with open(history, "w") as f:
            f.writelines(lines)
        result = subprocess.run([tool, "progress", "--json", directory], env=env,
                                capture_output=True, text=True, check=True)
        figures = [e for e in json.loads(result.stdout)["elements"]
                   if e["pool"] and e["pool"].endswith(pool.file)][0]
        estimate = figures["readiness"]
        # A tool without a range counts as one whose range is the point.
        low = figures.get("readiness_low", estimate)
        high = figures.get("readiness_high", estimate)
        inside += low - 0.005 <= truth <= high + 0.005
        errors.append(estimate - truth)
        truths.append(truth)
    mae = sum(abs(e) for e in errors) / len(errors)
    bias = sum(errors) / len(errors)
    middling = sum(1 for t in truths if 0.1 < t < 0.9) / len(truths)
    return mae, bias, sum(truths) / len(truths), middling, inside / len(truths)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the pellora-pool to judge")
    parser.add_argument("--students", type=int, default=200, help="students per world and element")
    parser.add_argument("--world", action="append", choices=sorted(WORLDS),
                        help="a world to simulate (default: every one)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--lag", type=float, default=5,
                        help="the most days from the last answer to the exam judged")
    parser.add_argument("--long", action="store_true",
                        help="only long histories (30 to 119 sessions), drilled and lagged "
                        "as in the harsh worlds")
    parser.add_argument("--check", nargs=2, type=float, metavar=("MAE", "BIAS"),
                        help="fail when a figure is above these bounds")
    args = parser.parse_args()
    failed = False
    with tempfile.TemporaryDirectory(prefix="pellora-students-") as work:
        for world in args.world or sorted(WORLDS):
            for element in ELEMENTS:
                mae, bias, truth, middling, inside = judge(os.path.abspath(args.tool), world, element,
                                                   args.students, args.seed, work, args.lag,
                                                   args.long)
                print("%-7s %-11s %4d students: mean absolute error %.3f, bias %+.3f "
                      "(true chance %.2f on average, %.0f%% of them within 0.1 to 0.9; "
                      "%.0f%% within the range)"
                      % (world, element, args.students, mae, bias, truth, 100 * middling,
                         100 * inside),
                      flush=True)
                if args.check and (mae > args.check[0] or bias > args.check[1]):
                    failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
