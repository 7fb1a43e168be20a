# Writes state/CheckpointRanges.hpp into the build tree from the career's checkpoint ranges in
# scenes/tools/shared_values.json, the file the scene generators read them from. The game's code
# reads plain constants and never the file; an edit of the file configures the build again, and
# the header is rewritten (and its users rebuilt) only when the ranges changed.
set(TARMAC_SHARED_VALUES ${CMAKE_SOURCE_DIR}/scenes/tools/shared_values.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARMAC_SHARED_VALUES})
file(READ ${TARMAC_SHARED_VALUES} shared_values)
string(JSON range_count LENGTH "${shared_values}" careerCheckpointRanges)
math(EXPR last_range "${range_count} - 1")
set(TARMAC_CAREER_CHECKPOINT_RANGES "")
foreach(i RANGE ${last_range})
  string(JSON first GET "${shared_values}" careerCheckpointRanges ${i} 0)
  string(JSON last GET "${shared_values}" careerCheckpointRanges ${i} 1)
  math(EXPR level "${i} + 1")
  string(APPEND TARMAC_CAREER_CHECKPOINT_RANGES "    {${first}, ${last}},  // level ${level}\n")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/state/CheckpointRanges.hpp.in
               ${CMAKE_BINARY_DIR}/generated/state/CheckpointRanges.hpp @ONLY)
