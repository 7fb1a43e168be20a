// Touch and mouse input as a player gives it, seen by the game from the next frame on.
#include "app/runner/ScenarioRun.hpp"

namespace tarmac {

namespace {

// The limit comes from Input, so the range checks and their messages below follow it; the help
// text in the table writes "0 to 9" by hand and needs its own edit when the limit changes.
constexpr int kMostTouches = Input::kMostFingers;

// touch begin|move X Y [finger N], touch end|cancel [finger N]
struct TouchArgs {
  Vec2 at;
  int finger = 0;
  // A tuple of references into this struct, in the order a script line gives the values, so it
  // must not outlive the struct.
  auto Fields() const { return std::tie(at.x, at.y, finger); }
};

// [finger N]: the finger of a touch command, 0 when the line names none.
void ParseFinger(LineReader& r, TouchArgs& a) {
  // A line that ends here keeps finger 0: `touch end` and `touch end finger 0` parse to the same
  // arguments.
  a.finger = 0;
  if (r.AtEnd()) return;
  // Peeking before reading lets the message show the word that was found: `touch end 2` fails
  // with: expected "finger N", found 2.
  if (!r.PeekWord("finger")) r.Fail(r.verb() + ": expected \"finger N\", found " + r.Peek().text);
  r.Next("finger");
  a.finger = r.Int("the finger");
  // Checked while parsing, so a bad finger stops the script before the game runs; the Touch
  // functions below pass the number on without a check of their own.
  if (a.finger < 0 || a.finger >= kMostTouches)
    r.Fail(r.verb() + ": the finger must be 0 to " + std::to_string(kMostTouches - 1));
}

// X Y [finger N]
void ParseTouchAt(LineReader& r, TouchArgs& a) {
  a.at.x = r.Number("X");
  a.at.y = r.Number("Y");
  // The finger comes last because it is optional: `touch begin 400 300 finger 1` gives at (400,
  // 300) and finger 1.
  ParseFinger(r, a);
}

void TouchBegin(ScenarioRun& run, const TouchArgs& a) {
  run.game().input().BeginTouch(a.finger, a.at);
}
void TouchMove(ScenarioRun& run, const TouchArgs& a) {
  run.game().input().MoveTouch(a.finger, a.at);
}
// The end and cancel lines are parsed by ParseFinger alone, so a.at still holds its default here
// and is left unused.
void TouchEnd(ScenarioRun& run, const TouchArgs& a) {
  run.game().input().EndTouch(a.finger);
}
void TouchCancel(ScenarioRun& run, const TouchArgs& a) {
  run.game().input().CancelTouch(a.finger);
}

// touch count N
struct TouchCountArgs {
  int count = 0;
  auto Fields() const { return std::tie(count); }
};

void TouchCount(ScenarioRun& run, const TouchCountArgs& a) {
  run.game().input().SetTouchCount(a.count);
}

// mouse down, mouse move DX DY, mouse up
void MouseDown(ScenarioRun& run, const NoArgs&) {
  run.game().input().SetMouseDown(true);
}
void MouseUp(ScenarioRun& run, const NoArgs&) {
  run.game().input().SetMouseDown(false);
}

// A movement relative to where the pointer is, not a position, so both values may be negative:
// `mouse move 5 -2` gives dx 5 and dy -2.
struct MouseMoveArgs {
  double dx = 0;
  double dy = 0;
  auto Fields() const { return std::tie(dx, dy); }
};

void MouseMove(ScenarioRun& run, const MouseMoveArgs& a) {
  run.game().input().MoveMouse(a.dx, a.dy);
}

}  // namespace

// Ties each two-word verb to its usage line, help, parse function and run function; ParseLine
// finds an entry by its verb and calls the parse function. The help of a family stands on its
// first entry, and the others leave theirs empty.
std::vector<CommandSpec> PointerCommands() {
  using G = CommandGroup;
  return {
      Act<TouchArgs>("touch begin", G::Acting, {"touch begin X Y [finger N]"},
                     "touch input, seen from the next frame on; each finger (0 to 9, 0 when not "
                     "named) has its own position and phase, and `touch count N` adds fingers "
                     "resting at the origin or takes the latest away: `touch begin 400 300`, "
                     "`touch move 420 300 finger 1`",
                     ParseTouchAt, TouchBegin),
      Act<TouchArgs>("touch move", G::Acting, {"touch move X Y [finger N]"}, "", ParseTouchAt,
                     TouchMove),
      Act<TouchArgs>("touch end", G::Acting, {"touch end [finger N]"}, "", ParseFinger, TouchEnd),
      Act<TouchArgs>("touch cancel", G::Acting, {"touch cancel [finger N]"}, "", ParseFinger,
                     TouchCancel),
      Act<TouchCountArgs>(
          "touch count", G::Acting, {"touch count N"}, "",
          [](LineReader& r, TouchCountArgs& a) {
            a.count = r.Int("the touch count");
            // Unlike a finger number, the count may equal the limit: with a limit of 10, fingers
            // run from 0 to 9 but counts from 0 to 10.
            if (a.count < 0 || a.count > kMostTouches)
              r.Fail("touch count: the count must be 0 to " + std::to_string(kMostTouches));
          },
          TouchCount),
      Act<NoArgs>("mouse down", G::Acting, {"mouse down"},
                  "mouse button 0 and one frame's pointer movement: `mouse move 5 -2`",
                  ParseNothing, MouseDown),
      Act<MouseMoveArgs>(
          "mouse move", G::Acting, {"mouse move DX DY"}, "",
          [](LineReader& r, MouseMoveArgs& a) {
            a.dx = r.Number("X");
            a.dy = r.Number("Y");
          },
          MouseMove),
      Act<NoArgs>("mouse up", G::Acting, {"mouse up"}, "", ParseNothing, MouseUp),
  };
}

}  // namespace tarmac
