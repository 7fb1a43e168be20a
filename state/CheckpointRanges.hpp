#pragma once
// The career's checkpoint chain: one contiguous range of marker indices per level, by levelNo.
// scenes/tools/make_gameplay.py reads this table to place the markers, so the scene and the rule
// checker cannot disagree; keep it one {first, last} pair per line.
namespace tarmac {

struct CheckpointRange {
  int first;  // the marker shown when the level starts, and `check` at start
  int last;   // the marker that stays current once passed
};

inline constexpr CheckpointRange kCareerCheckpointRanges[] = {
    {0, 4},    // level 1
    {5, 8},    // level 2
    {9, 13},   // level 3
    {14, 17},  // level 4
    {18, 21},  // level 5
    {22, 25},  // level 6
    {26, 29},  // level 7
    {30, 33},  // level 8
};

}  // namespace tarmac
