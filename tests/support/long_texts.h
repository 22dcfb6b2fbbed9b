#pragma once
// Two questions of our own too long for the old three and four line limits: a question of four
// lines with an answer of five, and a question of five lines. Each expected line is as the wrap
// writes it, the blank at its break included; answer continuations begin with the advance to
// column 4.

#include <string>
#include <vector>

namespace pellora::testing {

inline const std::string kFourLineQuestion =
    "T1W01|A When a portable station is set up on a hill for a field day, which of the following "
    "should the operators check before their first contact is made, given that the generator and "
    "the feed line were carried up the trail that morning and left in the rain?";
inline const std::vector<std::string> kFourLineQuestionLines{
    "When a portable station is set up on a hill for a field day, which ",
    "of the following should the operators check before their first contact ",
    "is made, given that the generator and the feed line were carried ",
    "up the trail that morning and left in the rain?",
};
// Answer A of the four-line question, without its "A) ".
inline const std::string kFiveLineAnswer =
    "Check that every connector is dry and tight and that the guy lines of the mast are staked "
    "at the angles shown in the manual, then measure the standing wave ratio on every band in "
    "turn and write it down in the log beside the date, the time and the name of the operator "
    "who made the test";
inline const std::vector<std::string> kFiveLineAnswerLines{
    "A) Check that every connector is dry and tight and that the ",
    "   guy lines of the mast are staked at the angles shown in the ",
    "   manual, then measure the standing wave ratio on every band in ",
    "   turn and write it down in the log beside the date, the time ",
    "   and the name of the operator who made the test",
};

inline const std::string kFiveLineQuestion =
    "T1W02|C A club builds a wire antenna for a low band and hangs it from two tall trees at the "
    "edge of a meadow; the far end is tied to a rope over a pulley so that it can be lowered for "
    "any repair, and the feed point sits above a path that children use on their way to school. "
    "What is the safest way to keep the path clear of the rope?";
inline const std::vector<std::string> kFiveLineQuestionLines{
    "A club builds a wire antenna for a low band and hangs it from ",
    "two tall trees at the edge of a meadow; the far end is tied to a ",
    "rope over a pulley so that it can be lowered for any repair, and ",
    "the feed point sits above a path that children use on their way to ",
    "school. What is the safest way to keep the path clear of the rope?",
};

// The two records, each in a group of its own.
inline std::vector<std::string> longTextPoolLines() {
  return {"T1W [    1] Long texts",
          kFourLineQuestion,
          kFiveLineAnswer,
          "Stay on the trail",
          "Call home",
          "Check the weather",
          "T1X [    1] Longer still",
          kFiveLineQuestion,
          "Cut the rope",
          "Paint the pulley",
          "Raise the feed point above reach",
          "Close the path"};
}

}  // namespace pellora::testing
