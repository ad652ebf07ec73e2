/*
 * Holds one process-wide quit flag, exit code and ends-itself flag, for a scene to set and the
 * program running it to read.
 */
#include "platform/engine/Application.h"

namespace engine {

namespace {
bool quitRequested = false;
int exitCode = 0;
bool endsItself = false;
}  // namespace

void Application::Quit(int code) {
    if (quitRequested) return;  // the first verdict stands
    quitRequested = true;
    exitCode = code;
}
bool Application::QuitRequested() { return quitRequested; }
int Application::ExitCode() { return exitCode; }
void Application::SetEndsItself(bool on) { endsItself = on; }
bool Application::EndsItself() { return endsItself; }
// Needed between runs, since a quit left standing makes later Quit calls do nothing.
void Application::Reset() {
    quitRequested = false;
    exitCode = 0;
    endsItself = false;
}

}  // namespace engine
