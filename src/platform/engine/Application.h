#pragma once
// What a scene may ask of the program running it: to end the run with an exit status (a developer
// scene that checks something), and to run until it does so instead of for a fixed time.
namespace engine {

class Application {
public:
    // The run ends after the current frame, with `exitCode` as the program's status.
    static void Quit(int exitCode);
    static bool QuitRequested();
    static int ExitCode();
    // The scene ends the run itself: a headless run does not stop at its default time limit.
    static void SetEndsItself(bool on);
    static bool EndsItself();
    // Forgets both (a new run, a test).
    static void Reset();
};

}  // namespace engine
